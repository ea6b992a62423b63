/*
 * Tests how ParseCliOptions turns a command line into a TCliRequest, and how RequestedInputs turns
 * that request into the TWheelInputs the run draws from. The request covers the action, outputs,
 * preview, check and design settings. The helpers prepend an output file so a case can test wheel
 * entries alone, and they flatten the 1-based track arrays so a whole set of rows compares in one
 * expectation. Table-driven cases cover defaults, values kept as typed, repeated options and row
 * setup per wheel type against the shared TrackRowCases table. They also cover output formats,
 * every usage message, and the command-line order of options around design files that a fixture
 * writes to a scratch folder.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include <filesystem>

#include "ScratchFolder.h"
#include "TrackRowCases.h"
#include "uCliEntries.h"
#include "uCliOptions.h"
#include "uDesignFile.h"
#include "uErrors.h"
#include "WheelCases.h"

using namespace pulsedisc;
using namespace pulsedisc::test;
using pulsedisc::testing::InputsFor;
using Args = std::vector<std::string>;

namespace {

// The entries a command line asks for, as the run finds them.
TWheelInputs InputsOf(const Args& Arguments) {
    // Any TError from parsing passes straight through to the caller, so the usage-error and
    // design-file tests call this and catch the error themselves.
    return RequestedInputs(ParseCliOptions(Arguments));
}

// The output is prepended because a line with no -o fails with "no output file". Taking the
// arguments by value lets the insert leave the caller's list untouched.
TWheelInputs Parse(Args Arguments) {
    Arguments.insert(Arguments.begin(), {"-o", "wheel.bmp"});
    return InputsOf(Arguments);
}

// TrackTexts is read from 1 to MaxTracks, and index 0 is never read. Copying it into a 0-based
// array lets a case write only its leading rows: {"4", "2"} means rows 1 and 2, and every later
// row is an empty string.
std::array<std::string, MaxTracks> Rows(const TWheelInputs& Inputs) {
    std::array<std::string, MaxTracks> Texts;
    for (int k = 1; k <= MaxTracks; ++k)
        Texts[size_t(k - 1)] = Inputs.TrackTexts[k];
    return Texts;
}

// Writes one mark per track: 'x' when the track is ticked No Code, '-' when it is not. So
// "--x-----" means only track 3 is blank.
std::string NoCodeRows(const TWheelInputs& Inputs) {
    std::string Marks;
    for (int k = 1; k <= MaxTracks; ++k)
        Marks += Inputs.NoCode[k] ? 'x' : '-';
    return Marks;
}

}  // namespace

// With only -o given, the format comes from the .bmp ending, the page defaults to Fit and the
// artwork options are empty. Every wheel entry then holds the text the window starts with.
TEST(CliOptions, DefaultsAreTheWindowsStartUpEntries) {
    const TCliRequest Options = ParseCliOptions({"-o", "out/wheel.bmp"});
    EXPECT_EQ(Options.Action, TCliAction::Render);
    EXPECT_EQ(Options.Outputs,
              (std::vector<TExport>{{"out/wheel.bmp", TExportFormat::Bmp, {}, TPdfPage::Fit}}));
    EXPECT_TRUE(Options.PreviewPath.empty());
    const TWheelInputs Inputs = RequestedInputs(Options);
    EXPECT_EQ(Inputs.WheelTypeIndex, wtUnencoded);
    EXPECT_EQ(Inputs.NumTracksText, "1");
    EXPECT_EQ(Inputs.ODText, "2.0");
    EXPECT_EQ(Inputs.IDText, "0.5");
    EXPECT_EQ(Inputs.PixInText, "1200");
    EXPECT_EQ(Inputs.DirectionIndex, drIncrCW);
    EXPECT_FALSE(Inputs.Negative);
    EXPECT_EQ(Rows(Inputs), (std::array<std::string, MaxTracks>{}));
    EXPECT_EQ(NoCodeRows(Inputs), "--------");
}

// Parsing converts nothing. "-1", "  0.25" with its spaces and "$4B0" reach the inputs unchanged,
// and "--track 1=" is accepted with empty text. "-owheel.bmp" shows the value attached straight to
// the short option.
TEST(CliOptions, ValuesAreTakenAsTyped) {
    const TCliRequest Options =
        ParseCliOptions({"-owheel.bmp", "--od", "-1", "--id=  0.25", "--ppi", "$4B0", "--type=5",
                         "--direction", "1", "--negative", "--track", "1=", "--preview", "p.bmp"});
    EXPECT_EQ(Options.Outputs,
              (std::vector<TExport>{{"wheel.bmp", TExportFormat::Bmp, {}, TPdfPage::Fit}}));
    EXPECT_EQ(Options.PreviewPath, "p.bmp");
    const TWheelInputs Inputs = RequestedInputs(Options);
    EXPECT_EQ(Inputs.ODText, "-1");
    EXPECT_EQ(Inputs.IDText, "  0.25");
    EXPECT_EQ(Inputs.PixInText, "$4B0");
    EXPECT_EQ(Inputs.WheelTypeIndex, wtCustom);
    EXPECT_EQ(Inputs.DirectionIndex, drIncrCCW);
    EXPECT_TRUE(Inputs.Negative);

    // Help wins over everything else on the line, including an unknown option such as --bogus that
    // would otherwise be a usage error, and including --version. Version is chosen only when help
    // is absent.
    EXPECT_EQ(ParseCliOptions({"--help", "--bogus"}).Action, TCliAction::Help);
    EXPECT_EQ(ParseCliOptions({"--version", "-h"}).Action, TCliAction::Help);
    EXPECT_EQ(ParseCliOptions({"--version"}).Action, TCliAction::Version);
}

// Each option takes the next argument whatever it looks like, "--name=" is an
// empty value, and of an option given twice the last counts, the earlier one
// not even judged (-o, --track and --no-code add up instead).
TEST(CliOptions, ValuesThatLookLikeOptionsAndOptionsGivenTwice) {
    // Trace: "-o" takes "--od" as its file, and the next "--od" takes "--id=" as its value. "--id"
    // takes "--ppi=", and the two "--ppi=" leave an empty value. Preview b.bmp replaces a.bmp, and
    // --style exact replaces artwork. --output takes "-o" as a file name, then "-o" takes w.svg.
    // "--type 9" and "--direction 2" are out of range but are replaced before anything judges
    // them.
    const TCliRequest Options =
        ParseCliOptions({"-o",          "--od",      "--od",          "--id=",
                         "--id",        "--ppi=",    "--ppi=",        "--tracks",
                         "2",           "--preview", "a.bmp",         "--preview=b.bmp",
                         "--style",     "artwork",   "--style=exact", "--output",
                         "-o",          "-o",        "w.svg",         "--type",
                         "9",           "--type=5",  "--direction",   "2",
                         "--direction", "0"});
    // The two numbers are zero because neither --edge-offset nor --kerf is given.
    const TArtworkOptions Exact{TExportStyle::Exact, 0, 0};
    // The style given once applies to every output, even the one named before it. Names without a
    // dot ending, such as "--od" and "-o", become Bmp, while an unknown ending such as .gif is an
    // error.
    EXPECT_EQ(Options.Outputs, (std::vector<TExport>{{"--od", TExportFormat::Bmp, Exact},
                                                     {"-o", TExportFormat::Bmp, Exact},
                                                     {"w.svg", TExportFormat::Svg, Exact}}));
    EXPECT_EQ(Options.PreviewPath, "b.bmp");
    const TWheelInputs Inputs = RequestedInputs(Options);
    EXPECT_EQ(Inputs.ODText, "--id=");
    EXPECT_EQ(Inputs.IDText, "--ppi=");
    EXPECT_EQ(Inputs.PixInText, "");
    EXPECT_EQ(Inputs.NumTracksText, "2");
    EXPECT_EQ(Inputs.WheelTypeIndex, wtCustom);
    // Direction 0 is the last value given, so the invalid 2 before it never raises an error.
    EXPECT_EQ(Inputs.DirectionIndex, drIncrCW);
}

TEST(CliOptions, CheckOptions) {
    // --check alone asks for the text report. No report or image path is set, and a PrinterDpi of
    // 0 means no printer resolution was given.
    const TCliRequest Drawn = ParseCliOptions({"-o", "w.bmp", "--check"});
    EXPECT_TRUE(Drawn.CheckText);
    EXPECT_TRUE(Drawn.CheckJsonPath.empty());
    EXPECT_TRUE(Drawn.CheckImagePath.empty());
    EXPECT_EQ(Drawn.PrinterDpi, 0);
    // Checks() is false when no check option appears.
    EXPECT_FALSE(ParseCliOptions({"-o", "w.bmp"}).Checks());

    const TCliRequest Json =
        ParseCliOptions({"-o", "w.bmp", "--check-json", "r.json", "--printer-dpi", "600"});
    EXPECT_FALSE(Json.CheckText);
    EXPECT_TRUE(Json.Checks());
    EXPECT_EQ(Json.CheckJsonPath, "r.json");
    EXPECT_EQ(Json.PrinterDpi, 600);

    // An image checked instead of drawn needs no -o, and is reported.
    const TCliRequest Read = ParseCliOptions({"--check-image", "w.png", "--type", "gray"});
    EXPECT_TRUE(Read.Outputs.empty());
    EXPECT_EQ(Read.CheckImagePath, "w.png");
    EXPECT_TRUE(Read.CheckText);
    // --type also accepts a name, so "gray" selects the same wheel as its number.
    EXPECT_EQ(RequestedInputs(Read).WheelTypeIndex, wtGray);
}

// Each case is parsed behind "-o wheel.bmp" and compared on the count text, all eight rows and the
// No Code marks. For Gray with 8 tracks, row k holds 2 to the power 9-k: 256 for row 1 down to 2
// for row 8. A count that is out of range or not a number leaves every row empty, and parsing
// still succeeds, even with --track and --no-code present.
TEST(CliOptions, RowsAreSetUpAsTheWindowSetsThemUp) {
    struct {
        const char* Name;
        Args Arguments;
        std::string Tracks;
        std::array<std::string, MaxTracks> Rows;
        std::string NoCode;
    } const Cases[] = {
        {"binary raises one track to two and fills the rows",
         {"--type", "4", "--tracks", "1"},
         "2",
         {"4", "2"},
         "--------"},
        {"Gray with eight tracks",
         {"--type", "3", "--tracks", "8"},
         "8",
         {"256", "128", "64", "32", "16", "8", "4", "2"},
         "--------"},
        {"index takes its count from row 1",
         {"--type", "1", "--track", "1=100"},
         "2",
         {"100"},
         "--------"},
        {"quadrature with blank tracks beyond the second",
         {"--type", "2", "--tracks", "4", "--track", "1=50"},
         "4",
         {"50"},
         "--------"},
        {"unencoded with a blank track, the last entry for a row wins",
         {"--tracks", "3", "--track", "1=64", "--track", "2=x", "--track", "2=32", "--no-code",
          "3"},
         "3",
         {"64", "32"},
         "--x-----"},
        {"custom strings as typed",
         {"--type", "5", "--tracks", "2", "--track", "1=1100", "--track", "2= 10"},
         "2",
         {"1100", " 10"},
         "--------"},
        {"a count the window cannot use leaves the rows empty",
         {"--tracks", "9", "--track", "5=3", "--no-code", "2"},
         "9",
         {},
         "--------"},
        {"so does a count that is not a number",
         {"--type", "3", "--tracks", "two"},
         "two",
         {},
         "--------"},
    };
    // Case.Name is streamed into each expectation so a failure tells which case broke.
    for (const auto& Case : Cases) {
        const TWheelInputs Inputs = Parse(Case.Arguments);
        EXPECT_EQ(Inputs.NumTracksText, Case.Tracks) << Case.Name;
        EXPECT_EQ(Rows(Inputs), Case.Rows) << Case.Name;
        EXPECT_EQ(NoCodeRows(Inputs), Case.NoCode) << Case.Name;
    }
}

// The options a row takes, by the same table of row rules the window is checked
// against: a track entry where the window has a box to type into, a No Code
// tick where the window lets it be ticked, the fixed counts filled in.
TEST(CliOptions, RowOptionsFollowTheSharedTable) {
    // Each case of the shared table is set up with its type and count. The count text must equal
    // Case.Rows when that is nonzero, because a type can change the count: binary raises 1 to 2.
    // Otherwise it must equal the count as given.
    for (const TTrackRowCase& Case : TrackRowCases()) {
        if (Case.Type < 0) continue;  // the command line always has a wheel type
        const Args Base = {"--type", std::to_string(Case.Type), "--tracks",
                           std::to_string(Case.Count)};
        const TWheelInputs Inputs = Parse(Base);
        EXPECT_EQ(Inputs.NumTracksText, std::to_string(Case.Rows ? Case.Rows : Case.Count))
            << Case.Name;
        // FixedTexts is indexed by row number, so element 0 goes unused and rows 1 to MaxTracks
        // compare directly with TrackTexts.
        const std::vector<std::string> Fixed = FixedTexts(Case);
        for (int k = 1; k <= MaxTracks; ++k) {
            EXPECT_EQ(Inputs.TrackTexts[k], Fixed[size_t(k)]) << Case.Name << " row " << k;
            // Rebuilds Base plus the extra option and reports whether parsing got through without
            // a TError. Only TError is caught, so any other exception fails the test.
            auto Accepted = [&](Args Extra) {
                Extra.insert(Extra.begin(), Base.begin(), Base.end());
                try {
                    Parse(Extra);
                    return true;
                } catch (const TError&) {
                    return false;
                }
            };
            // The characters the table holds for row k decide the outcome: a --track entry must
            // pass only for 'c' or 's', and a --no-code tick only for 'o'.
            const char Entry = RowChar(Case.Entries, k), NoCode = RowChar(Case.NoCodes, k);
            // Without rows nothing is checked: validation names the count.
            const bool NoRows = Case.Rows == 0;
            // When the table gives no rows, both options are accepted at parse time for every k.
            EXPECT_EQ(Accepted({"--track", std::to_string(k) + "=1"}),
                      NoRows || Entry == 'c' || Entry == 's')
                << Case.Name << " --track " << k;
            EXPECT_EQ(Accepted({"--no-code", std::to_string(k)}), NoRows || NoCode == 'o')
                << Case.Name << " --no-code " << k;
        }
    }
}

// Each -o or --output adds a file in command-line order, and the ending picks the format without
// regard to case, so w.PNG is Png. "-ow" names a file "w" with no ending, so it and /dev/stdout
// become Bmp.
TEST(CliOptions, SeveralOutputsInTheirOrderEachInItsFormat) {
    const TCliRequest Options =
        ParseCliOptions({"-o", "w.PNG", "--style", "exact", "--output=w.pdf", "-ow", "--page", "a4",
                         "--output", "/dev/stdout", "-o", "w.dxf"});
    const TArtworkOptions Exact{TExportStyle::Exact, 0, 0};
    // Only the PDF carries A4; --page touches the PDF output alone, and every other file keeps the
    // default page.
    const std::vector<TExport> Expected = {
        {"w.PNG", TExportFormat::Png, Exact}, {"w.pdf", TExportFormat::Pdf, Exact, TPdfPage::A4},
        {"w", TExportFormat::Bmp, Exact},     {"/dev/stdout", TExportFormat::Bmp, Exact},
        {"w.dxf", TExportFormat::Dxf, Exact},
    };
    EXPECT_EQ(Options.Outputs, Expected);
}

// The mirror reaches every file, the label the vector files only.
TEST(CliOptions, MirrorAndLabelGoToTheFilesThatTakeThem) {
    const TCliRequest Request =
        ParseCliOptions({"-o", "w.svg", "-o", "w.png", "--mirror", "--label", "<Rev 2>"});
    // ASSERT stops the test here so that the indexing below never runs past the vector.
    ASSERT_EQ(Request.Outputs.size(), 2u);
    EXPECT_TRUE(Request.Outputs[0].Artwork.Mirror && Request.Outputs[1].Artwork.Mirror);
    EXPECT_EQ(Request.Outputs[0].Artwork.Label, "<Rev 2>");
    EXPECT_EQ(Request.Outputs[1].Artwork.Label, "");
}

// Each case must fail with TErrorKind::Usage and exactly this message. The cases show several
// rules. An option given bare needs a value, while an empty value needs a file name. Words are
// matched by case, so "Exact" is rejected. Flags refuse "=yes". --type refuses " 1" even though
// the OD text keeps its spaces. Options that depend on another, such as --kerf on --style exact
// and --rim on --slotted, name the option they need.
TEST(CliOptions, UsageErrorsSayWhy) {
    struct {
        Args Arguments;
        // The text compared against Error.what(); for the long label it is built from the same
        // 41-character string as the argument.
        std::string Message;
    } const Cases[] = {
        {{}, "no output file: give -o FILE.bmp"},
        {{"-o"}, "-o needs a value"},
        {{"-o", ""}, "-o needs a file name"},
        {{"-o", "w.png", "--output", ""}, "--output needs a file name"},
        {{"-o", "w.gif"},
         "cannot tell the format of w.gif: the name must end in .bmp, .png, .svg, .pdf or .dxf"},
        {{"-o", "w.svg", "--style", "Exact"}, "--style must be artwork or exact, not 'Exact'"},
        {{"-o", "w.pdf", "--page", "a5"}, "--page must be fit, a4 or letter, not 'a5'"},
        {{"-o", "w.bmp", "--edge-offset", "3"},
         "--edge-offset is for the exact style: give --style exact"},
        {{"-o", "w.bmp", "--style", "exact", "--edge-offset", "1e9"},
         "--edge-offset must be micrometres from -1000 to 1000, not '1e9'"},
        {{"-o", "w.bmp", "--style", "exact", "--edge-offset", "nan"},
         "--edge-offset must be micrometres from -1000 to 1000, not 'nan'"},
        {{"-o", "w.svg", "--kerf", "100"}, "--kerf is for the exact style: give --style exact"},
        {{"-o", "w.png", "--style", "exact", "--kerf", "100"},
         "--kerf is for SVG, PDF and DXF files, not for w.png"},
        {{"-o", "w.png", "-o", "w.bmp", "--style", "exact", "--kerf", "100"},
         "--kerf is for SVG, PDF and DXF files, and no file given is one"},
        {{"-o", "w.svg", "--style", "exact", "--kerf", "-1"},
         "--kerf must be micrometres from 0 to 1000, not '-1'"},
        {{"-o", "w.svg", "--min-feature", "-0.1"},
         "--min-feature must be millimetres from 0 to 100, not '-0.1'"},
        {{"-o", "w.svg", "--min-feature", "0.2mm"},
         "--min-feature must be millimetres from 0 to 100, not '0.2mm'"},
        {{"-o", "w.svg", "--label", std::string(41, 'A')},
         "--label: the label has 41 characters; at most 40 fit on the wheel, not '" +
             std::string(41, 'A') + "'"},
        {{"-o", "w.svg", "--label", "tab\there"},
         "--label: the label must be letters, digits, punctuation and spaces (printable "
         "ASCII), not 'tab\there'"},
        {{"-o", "w.svg", "--label", "50%%d"},
         "--label: the label cannot hold %% (a control code in DXF text), not '50%%d'"},
        {{"-o", "w.png", "--label", "A1"}, "--label is for SVG, PDF and DXF files, not for w.png"},
        {{"-o", "w.bmp", "--mirror=yes"}, "--mirror takes no value"},
        {{"-o", "w.svg", "--slotted"}, "--slotted is for the exact style: give --style exact"},
        {{"-o", "w.svg", "--style", "exact", "--rim", "3"},
         "--rim is for a slotted disc: give --slotted"},
        {{"-o", "w.svg", "--style", "exact", "--bridge", "0.5"},
         "--bridge is for a slotted disc: give --slotted"},
        {{"-o", "w.svg", "--style", "exact", "--slotted", "--hub-ring", "-1"},
         "--hub-ring must be millimetres from 0 to 100, not '-1'"},
        {{"-o", "w.svg", "--style", "exact", "--slotted=yes"}, "--slotted takes no value"},
        {{"-o", "w.svg", "--page=fit"}, "--page is for PDF files, not for w.svg"},
        {{"-o", "w.svg", "--style"}, "--style needs a value"},
        {{"-o", "w.bmp", "--bogus"}, "unknown option --bogus"},
        {{"-o", "w.bmp", "extra"}, "unexpected argument 'extra'"},
        {{"-o", "w.bmp", "--negative=yes"}, "--negative takes no value"},
        {{"-o", "w.bmp", "--type", "6"}, "--type must be 0 to 5, not '6'"},
        {{"-o", "w.bmp", "--type", " 1"}, "--type must be 0 to 5, not ' 1'"},
        {{"-o", "w.bmp", "--direction", "2"}, "--direction must be 0 to 1, not '2'"},
        {{"-o", "w.bmp", "--track", "5"}, "--track needs K=TEXT, not '5'"},
        {{"-o", "w.bmp", "--track", "9=5"}, "--track: the track must be 1 to 8, not '9'"},
        {{"-o", "w.bmp", "--no-code", "0"}, "--no-code: the track must be 1 to 8, not '0'"},
        {{"-o", "w.bmp", "--tracks", "2", "--track", "3=5"}, "--track 3: the wheel has 2 tracks"},
        {{"-o", "w.bmp", "--type", "1", "--track", "3=5"}, "--track 3: the wheel has 2 tracks"},
        {{"-o", "w.bmp", "--type", "1", "--tracks", "3", "--track", "2=5"},
         "--track 2: index and quadrature wheels take their cell count from track 1"},
        {{"-o", "w.bmp", "--type", "3", "--track", "1=5"},
         "--track 1: the cell counts of Gray and binary wheels are fixed"},
        {{"-o", "w.bmp", "--tracks", "3", "--no-code", "1"},
         "--no-code 1: the outer track is always coded"},
        {{"-o", "w.bmp", "--no-code", "2"}, "--no-code 2: the wheel has 1 track"},
        {{"-o", "w.bmp", "--type", "2", "--tracks", "3", "--no-code", "3"},
         "--no-code 3: only unencoded and custom wheels have tracks that can be blank"},
        {{"-o", "w.bmp", "--type", "5", "--tracks", "2", "--no-code", "2", "--track", "2=1"},
         "--track 2: the track is also given --no-code"},
        {{"-o", "w.bmp", "--check=yes"}, "--check takes no value"},
        {{"-o", "w.bmp", "--check-json", ""}, "--check-json needs a file name"},
        {{"--check-image="}, "--check-image needs a file name"},
        {{"--check-image", "w.png", "-o", "w.bmp"},
         "--check-image checks a file instead of drawing one: give no -o or --preview"},
        {{"--check-image", "w.png", "--preview", "p.bmp"},
         "--check-image checks a file instead of drawing one: give no -o or --preview"},
        {{"-o", "w.bmp", "--printer-dpi", "600"},
         "--printer-dpi is for the check: give --check, --check-json or --check-image"},
        {{"-o", "w.bmp", "--check", "--printer-dpi", "0"},
         "--printer-dpi must be 1 to 100000, not '0'"},
        {{"-o", "w.bmp", "--check", "--printer-dpi", "6OO"},
         "--printer-dpi must be 1 to 100000, not '6OO'"},
        {{"-o", "w.bmp", "--design", ""}, "--design needs a file name"},
        {{"-o", "w.bmp", "--design"}, "--design needs a value"},
        {{"--save-design="}, "--save-design needs a file name"},
        {{"--save-design", "d.pdesign", "--preview", "p.bmp"}, "no output file: give -o FILE.bmp"},
        // Options a design replaces are checked all the same.
        {{"-o", "w.bmp", "--type", "9", "--design", "d.pdesign"}, "--type must be 0 to 5, not '9'"},
    };
    // If no exception is thrown the case is reported as accepted and the loop moves on. An
    // exception other than TError escapes and fails the whole test.
    for (const auto& Case : Cases) {
        try {
            InputsOf(Case.Arguments);
            ADD_FAILURE() << "accepted: " << Case.Message;
        } catch (const TError& Error) {
            EXPECT_EQ(Error.Kind(), TErrorKind::Usage);
            EXPECT_EQ(std::string(Error.what()), Case.Message);
        }
    }
}

// A design file and the options around it, taken in command-line order: the
// design replaces what comes before it, what comes after it changes the design.
class CliDesignOptions : public ::testing::Test {
protected:
    // Writes two files. Design is a 3-track custom wheel with row 2 blank, a changed OD, a
    // negative and exact artwork of -12.5 and 150. Other is a 6-track Gray wheel. The cases
    // compare parsed inputs against these same in-memory values.
    void SetUp() override {
        Design = InputsFor(wtCustom, 3);
        Design.TrackTexts[1] = "1100";
        Design.NoCode[2] = true;
        Design.TrackTexts[3] = "10";
        Design.ODText = "2.5";
        Design.Negative = true;
        Design.Artwork = {TExportStyle::Exact, -12.5, 150};
        WriteDesignFile(Design, Path());
        Other = InputsFor(wtGray, 6);
        WriteDesignFile(Other, Folder / "other.pdesign");
    }
    // Rebuilds the path each time from the scratch folder that the fixture owns.
    std::string Path() const { return (Folder / "design.pdesign").string(); }

    const pulsedisc::testing::TScratchFolder Folder;
    TWheelInputs Design, Other;
};

// Each case shows the design acting at its place on the line. Options before it are replaced and
// options after it edit it. "--tracks 03" keeps the rows because it is the same count as the
// design's 3. A different count or type clears every row and tick before later --track entries
// apply. With "--od --design", the word is the OD's value, so no design is read and every other
// entry stays at its default.
TEST_F(CliDesignOptions, OptionsAreTakenInCommandLineOrder) {
    const std::string Gray = (Folder / "other.pdesign").string();
    // Copies the design and applies one edit, so each expected value differs from Design only
    // where its case says.
    auto With = [&](auto Change) {
        TWheelInputs Inputs = Design;
        Change(Inputs);
        return Inputs;
    };
    const struct {
        const char* Name;
        Args Arguments;
        TWheelInputs Expected;
    } Cases[] = {
        {"the design alone", {"--design", Path()}, Design},
        {"options before it are replaced",
         {"--od", "3", "--type", "0", "--track", "1=8", "--design", Path()},
         Design},
        {"options after it change it",
         {"--design", Path(), "--od", "3", "--ppi", "600", "--direction", "1"},
         With([](TWheelInputs& I) {
             I.ODText = "3";
             I.PixInText = "600";
             I.DirectionIndex = drIncrCCW;
         })},
        {"attached value", {"--design=" + Path(), "--id=0.75"}, With([](TWheelInputs& I) {
             I.IDText = "0.75";
         })},
        {"a track replaced, the others kept",
         {"--design", Path(), "--track", "1=0110"},
         With([](TWheelInputs& I) { I.TrackTexts[1] = "0110"; })},
        {"an entry for a blank track unticks it",
         {"--design", Path(), "--track", "2=11"},
         With([](TWheelInputs& I) {
             I.NoCode[2] = false;
             I.TrackTexts[2] = "11";
         })},
        {"a tick empties its row",
         {"--design", Path(), "--no-code", "3"},
         With([](TWheelInputs& I) {
             I.NoCode[3] = true;
             I.TrackTexts[3] = "";
         })},
        {"the same count keeps the rows", {"--design", Path(), "--tracks", "03"}, Design},
        {"another count starts the rows afresh",
         {"--design", Path(), "--tracks", "2", "--track", "1=1"},
         With([](TWheelInputs& I) {
             I.NumTracksText = "2";
             // Both the texts and the ticks are cleared, so the design's blank row 2 is untied as
             // well before row 1 is set.
             I.TrackTexts = {};
             I.NoCode = {};
             I.TrackTexts[1] = "1";
         })},
        {"another type starts the rows afresh",
         {"--design", Path(), "--type", "unencoded", "--track", "3=40"},
         With([](TWheelInputs& I) {
             I.WheelTypeIndex = wtUnencoded;
             I.TrackTexts = {};
             I.NoCode = {};
             I.TrackTexts[3] = "40";
         })},
        {"the last design counts", {"--design", Path(), "--od", "9", "--design", Gray}, Other},
        {"artwork options before it are replaced",
         {"--style", "artwork", "--kerf", "0", "--design", Path()},
         Design},
        {"an offset after it changes the design's, its kerf kept",
         {"--design", Path(), "--edge-offset", "20"},
         With([](TWheelInputs& I) { I.Artwork.EdgeOffsetMicrons = 20; })},
        {"the artwork style drops the design's offset and kerf",
         {"--design", Path(), "--style", "artwork"},
         With([](TWheelInputs& I) { I.Artwork = {}; })},
        {"a design's options over a design's", {"--design", Gray, "--design", Path()}, Design},
        {"a value that looks like the option is none",
         {"--od", "--design"},
         With([](TWheelInputs& I) {
             // Starting from default inputs shows that no design file was read.
             I = TWheelInputs();
             I.ODText = "--design";
         })},
    };
    // The case data is const, so the arguments are copied before the output file is put in front.
    for (const auto& Case : Cases) {
        Args Arguments = Case.Arguments;
        Arguments.insert(Arguments.begin(), {"-o", "wheel.bmp"});
        EXPECT_EQ(InputsOf(Arguments), Case.Expected) << Case.Name;
    }
    // The flag adds a negative; a design's negative stays.
    Design.Negative = false;
    WriteDesignFile(Design, Path());
    // --negative after the design adds a negative to it. Given before the design, it is replaced
    // by the design's own false.
    EXPECT_TRUE(Parse({"--design", Path(), "--negative"}).Negative);
    EXPECT_FALSE(Parse({"--negative", "--design", Path()}).Negative);
}

TEST_F(CliDesignOptions, ADesignAloneNeedsNoImageAndABadOneIsAFileError) {
    // A design with --save-design needs no -o. Leaving out -o still fails when only --preview is
    // given, as the usage cases show.
    const TCliRequest Options = ParseCliOptions({"--design", Path(), "--save-design", "b.pdesign"});
    EXPECT_TRUE(Options.Outputs.empty());
    EXPECT_EQ(Options.SaveDesignPath, "b.pdesign");
    EXPECT_EQ(RequestedInputs(Options), Design);
    // A design path that cannot be read is a file error, not a usage error, so the two kinds can
    // be told apart.
    try {
        Parse({"--design", (Folder / "missing.pdesign").string()});
        ADD_FAILURE() << "read";
    } catch (const TError& Error) {
        EXPECT_EQ(Error.Kind(), TErrorKind::File);
    }
}
