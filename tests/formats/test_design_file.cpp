// Design files: written and read back exactly, by our reader and by Python's
// JSON reader; every kind of bad file refused with a message that names it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <span>
#include <sstream>
#include <string>

#include "FileContents.h"
#include "PythonDesignReader.h"
#include "ScratchFolder.h"
#include "uDesignFile.h"
#include "uErrors.h"
#include "WheelCases.h"

using namespace pulsedisc;
using pulsedisc::testing::PythonDump;
using pulsedisc::testing::ReadWithPython;
using pulsedisc::testing::WheelCase;
using pulsedisc::testing::WheelCases;
namespace fs = std::filesystem;

namespace {

// Texts no entry box would refuse: JSON's own characters, controls, other scripts.
TWheelInputs AwkwardInputs() {
    // Each field below differs from the default inputs in a way the writer must escape or keep: a
    // leading space, quotes, a backslash and slash, control bytes, multibyte UTF-8, and rows 1 and
    // 8 so both ends of TrackTexts are written.
    TWheelInputs I;
    // A direction index of -1 is written as "direction": "none", as the Earlier text in
    // FilesOfTheEarlierWriterRead shows.
    I.WheelTypeIndex = wtNone;
    I.DirectionIndex = -1;
    I.NumTracksText = " 3";
    I.ODText = "\"2.0\"";
    I.IDText = "a\\b/c";
    // The length is given so the string holds exactly these six bytes; each must come back from
    // the file unchanged, escaped or not.
    I.PixInText = std::string("\t\r\n\x01\x1f\x7f", 6);
    I.TrackTexts[1] = "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";  // é € 😀
    I.TrackTexts[8] = "last row";
    // Rows 1 and 8 are the ones that appear with "no_code": true in the Earlier text.
    I.NoCode[1] = I.NoCode[8] = true;
    return I;
}

// Each test gets a fresh fixture, so its TScratchFolder and the Good text are made anew; WriteRaw,
// Refusal, Spoiled and ExpectRefused together turn a byte string into a file, read it, and compare
// the whole refusal message.
class DesignFileTest : public ::testing::Test {
protected:
    // Writes the bytes unchanged into the scratch folder; a repeated Name overwrites the earlier
    // file, which ExpectRefused relies on by reusing "bad.json" for every case.
    fs::path WriteRaw(const std::string& Name, const std::string& Bytes) const {
        const fs::path Path = Folder / Name;
        pulsedisc::testing::WriteFile(Path, Bytes);
        return Path;
    }
    // The message ReadDesignFile gives for the file, or "" when it reads.
    static std::string Refusal(const fs::path& Path) {
        // A TError of another kind still returns its message but records a failure; any other
        // exception leaves the function and fails the test.
        try {
            ReadDesignFile(Path);
        } catch (const TError& Error) {
            EXPECT_EQ(Error.Kind(), TErrorKind::File);
            return Error.what();
        }
        return "";
    }

    // The good file to spoil one field or line at a time; "rows" is on line 11.
    const std::string Good = DesignText(TWheelInputs(), "x");
    // Replaces only the first occurrence of From in a copy of Good, so Good itself stays
    // untouched; a From that is not in Good fails the test with From in the message.
    std::string Spoiled(const std::string& From, const std::string& To) const {
        std::string Text = Good;
        const size_t At = Text.find(From);
        EXPECT_NE(At, std::string::npos) << From;
        return Text.replace(At, From.size(), To);
    }

    // Bad files, each refused with Expected after the file's path.
    struct TBadFile {
        const char* Name;
        std::string Bytes;
        const char* Expected;
    };
    // Cases run in order, each overwriting bad.json, and a case passes only when the whole message
    // equals the path followed by Expected.
    void ExpectRefused(std::span<const TBadFile> Cases) const {
        for (const TBadFile& Case : Cases) {
            const fs::path Path = WriteRaw("bad.json", Case.Bytes);
            EXPECT_EQ(Refusal(Path), Path.string() + Case.Expected) << Case.Name;
        }
    }

    // Declared after Good; Good does not use it, so the order of member initialisation does not
    // matter here.
    const pulsedisc::testing::TScratchFolder Folder;
};

TEST_F(DesignFileTest, EveryDesignComesBackExactlyAndPythonReadsTheSame) {
    // Every design that must survive a write and a read, by both readers.
    std::vector<TWheelInputs> All;
    for (const auto& Case : WheelCases())
        All.push_back(Case.Inputs);
    // The awkward texts and then the all-default inputs.
    All.push_back(AwkwardInputs());
    All.push_back(TWheelInputs());
    // The artwork options, each alone and together; 0.1 has no exact double.
    for (const TArtworkOptions& Artwork : {TArtworkOptions{TExportStyle::Exact, 0, 0},
                                          TArtworkOptions{TExportStyle::Exact, -12.5, 0},
                                          TArtworkOptions{TExportStyle::Exact, 0.1, 150},
                                          TArtworkOptions{TExportStyle::Artwork, 0, 1000}}) {
        // Each option set goes on the same gray_ccw design, so only Artwork differs between these
        // four files.
        TWheelInputs Inputs = WheelCase("gray_ccw").Inputs;
        Inputs.Artwork = Artwork;
        All.push_back(Inputs);
    }
    // The slotted disc: its material as set, and a minimum feature alone.
    TWheelInputs Slotted = WheelCase("quadrature_negative").Inputs;
    Slotted.Artwork = {TExportStyle::Exact, 0, 150};
    Slotted.Artwork.Slotted = true;
    Slotted.Artwork.RimMm = 3.5;
    Slotted.Artwork.BridgeMm = 0.1;
    All.push_back(Slotted);
    // Only the minimum feature differs from the index case, to check that this field round-trips
    // on its own.
    TWheelInputs Fine = WheelCase("index").Inputs;
    Fine.Artwork.MinFeatureMm = 0.05;
    All.push_back(Fine);

    // Files and Expected are built in the same order, so one Python run over all files must print
    // the dumps concatenated in that order.
    std::vector<fs::path> Files;
    std::string Expected;
    for (size_t i = 0; i < All.size(); ++i) {
        // The index in the name keeps every file on disk until Python reads them all at the end.
        const fs::path Path = Folder / ("design" + std::to_string(i) + ".json");
        WriteDesignFile(All[i], Path);
        // Our own reader is checked right after each write; the message names the failing design
        // by its index.
        EXPECT_EQ(ReadDesignFile(Path), All[i]) << "design " << i;
        Files.push_back(Path);
        // PythonDump gives the text the Python reader is expected to print for this design.
        Expected += PythonDump(All[i]);
    }
    // One Python process reads every file, rather than one process per design.
    EXPECT_EQ(ReadWithPython(Files), Expected);
}

// Pins the layout a person sees: two-space indent, fields in a fixed order starting with format
// and version, one row per line at four spaces, and a final newline.
TEST_F(DesignFileTest, TheFileIsReadableText) {
    TWheelInputs Inputs = WheelCase("unencoded_large_blank_track").Inputs;
    const std::string Text = DesignText(Inputs, "a.json");
    EXPECT_TRUE(
        Text.starts_with("{\n"
                         "  \"format\": \"Pulsedisc design\",\n"
                         "  \"version\": 1,\n"
                         "  \"wheel_type\": \"unencoded\",\n"
                         "  \"tracks\": \"3\",\n"))
        << Text;
    // The blank track's row: an empty entry with no_code true, following a row whose entry is
    // "360".
    EXPECT_NE(Text.find("\n    {\"entry\": \"360\", \"no_code\": false},\n"
                        "    {\"entry\": \"\", \"no_code\": true},\n"),
              std::string::npos)
        << Text;
    EXPECT_EQ(Text.back(), '\n');
}

// Hand-written files: fields in any order, fewer rows, a byte order mark.
TEST_F(DesignFileTest, HandWrittenDesignsRead) {
    const std::string Text =
        "\xEF\xBB\xBF{\"rows\": [{\"no_code\": false, \"entry\": \"1\\u0030\"}],\r\n"
        " \"negative\": false, \"direction\": \"ccw\", \"pixels_per_inch\": \"600\",\r\n"
        " \"inner_diameter\": \"0.5\", \"outer_diameter\": \"2\", \"tracks\": \"1\",\r\n"
        " \"wheel_type\": \"custom\", \"version\": 1, \"format\": \"Pulsedisc design\"}\r\n";
    // Read through ReadDesignFile, so the mark and the CR bytes pass through the file path as well
    // as the parser.
    const TWheelInputs Read = ReadDesignFile(WriteRaw("hand.json", Text));
    // The inner diameter, the track count and negative are left at their defaults because the file
    // gives exactly the default values; rows 2 to 8 are absent and stay default.
    TWheelInputs Expected;
    Expected.WheelTypeIndex = wtCustom;
    Expected.DirectionIndex = drIncrCCW;
    Expected.PixInText = "600";
    Expected.ODText = "2";
    Expected.TrackTexts[1] = "10";
    EXPECT_EQ(Read, Expected);
}

TEST_F(DesignFileTest, BadFilesAreRefusedByName) {
    const TBadFile Cases[] = {
        {"empty", "", " is not a Pulsedisc design file."},
        {"plain text", "Pulsedisc design\n", " is not a Pulsedisc design file."},
        {"a JSON list", "[1, 2]", " is not a Pulsedisc design file."},
        {"another program's JSON", "{\"format\": \"Other\", \"version\": 1}",
         " is not a Pulsedisc design file."},
        {"no format", Spoiled("\"format\"", "\"formats\""), " is not a Pulsedisc design file."},
        {"binary junk", std::string("BM\x36\x00\x00\x00", 6),
         " is not a Pulsedisc design file: "
         "line 1 holds bytes that are not text."},
        {"not UTF-8", Spoiled("\"tracks\": \"1\"", "\"tracks\": \"\xE9\""),
         " is not a Pulsedisc design file: line 5 holds bytes that are not text."},
        {"newer version", Spoiled("\"version\": 1", "\"version\": 3"),
         " was written by a newer Pulsedisc (design version 3); this one reads version 2."},
        {"far newer version", Spoiled("\"version\": 1", "\"version\": 123456789012"),
         " was written by a newer Pulsedisc (design version 123456789012); this one reads "
         "version 2."},
        {"version 0", Spoiled("\"version\": 1", "\"version\": 0"),
         ", line 3: \"version\" must be 1 or more."},
        {"version as text", Spoiled("\"version\": 1", "\"version\": \"1\""),
         ", line 3: \"version\" must be a whole number such as 1."},
        {"missing field", Spoiled("  \"outer_diameter\": \"2.0\",\n", ""),
         ": the field \"outer_diameter\" is missing."},
        {"a number for a text", Spoiled("\"tracks\": \"1\"", "\"tracks\": 1"),
         ", line 5: \"tracks\" must be text in quotes."},
        {"a text for a tick", Spoiled("\"negative\": false", "\"negative\": \"yes\""),
         ", line 10: \"negative\" must be true or false."},
        {"unknown wheel type", Spoiled("\"unencoded\"", "\"triangle\""),
         ", line 4: \"wheel_type\" must be one of \"unencoded\", \"index\", \"quadrature\", "
         "\"gray\", \"binary\", \"custom\", or \"none\"."},
        {"unknown direction", Spoiled("\"cw\"", "\"left\""),
         ", line 9: \"direction\" must be one of \"cw\", \"ccw\", or \"none\"."},
        {"unknown field", Spoiled("  \"negative\"", "  \"colour\": \"red\",\n  \"negative\""),
         ", line 10: unknown field \"colour\"."},
        {"field twice", Spoiled("  \"negative\"", "  \"tracks\": \"2\",\n  \"negative\""),
         ", line 10: the field \"tracks\" is given twice."},
        {"nine rows", Spoiled("\"rows\": [", "\"rows\": [{\"entry\": \"\", \"no_code\": false},"),
         ", line 11: \"rows\" lists 9 rows; a wheel has at most 8."},
        {"rows not a list", Good.substr(0, Good.find("  \"rows\"")) + "  \"rows\": \"none\"\n}\n",
         ", line 11: \"rows\" must be a list of track rows in [ ]."},
        {"row without its tick",
         Spoiled("\"entry\": \"\", \"no_code\": false}", "\"entry\": \"\"}"),
         ", line 12: row 1 has no \"no_code\"."},
        {"row with a number", Spoiled("{\"entry\": \"\", \"no_code\": false}", "7"),
         ", line 12: row 1 must be {\"entry\": ..., \"no_code\": ...}."},
        {"missing comma", Spoiled("\"tracks\": \"1\",", "\"tracks\": \"1\""),
         ", line 6: expected ',' or '}'."},
        {"cut short", Good.substr(0, Good.size() - 2),
         ", line 21: the file ends before the closing '}'."},
        {"cut inside a string", Good.substr(0, Good.find("\"no_code\"") + 3),
         ", line 12: the file ends inside a string."},
        {"string across lines", Spoiled("\"tracks\": \"1\"", "\"tracks\": \"1\n\""),
         ", line 5: a string runs past the end of its line."},
        {"bad escape", Spoiled("\"tracks\": \"1\"", "\"tracks\": \"\\x41\""),
         ", line 5: unknown escape '\\x' in a string."},
        {"half a character", Spoiled("\"tracks\": \"1\"", "\"tracks\": \"\\ud83d\""),
         ", line 5: a \\u escape is half a character."},
        {"nested too deeply", Spoiled("\"rows\": [", "\"x\": [[[[[[[[[]]]]]]]]],\n  \"rows\": ["),
         ", line 11: the values are nested too deeply."},
        {"text after the end", Good + "{}", ", line 22: nothing may follow the closing '}'."},
    };
    // Every case must match exactly; one mismatch does not stop the rest.
    ExpectRefused(Cases);
}

// The sensor count is a field of version 2: a design without sensors is
// written as version 1, which the earlier program reads; one with them as
// version 2, and a version-1 file cannot hold them.
TEST_F(DesignFileTest, SensorsMakeAVersionTwoFile) {
    // Good has no sensors, so it stays version 1.
    EXPECT_EQ(Good.find("sensors"), std::string::npos);
    EXPECT_NE(Good.find("\"version\": 1,"), std::string::npos);
    TWheelInputs WithSensors;
    // Any sensor count other than the default forces version 2.
    WithSensors.Sensors = 5;
    const std::string Two = DesignText(WithSensors, "x");
    EXPECT_NE(Two.find("\"version\": 2,"), std::string::npos);
    EXPECT_NE(Two.find("\n  \"sensors\": 5,\n"), std::string::npos) << Two;
    // ParseDesignText reads the text without a file, with "x" as the name.
    EXPECT_EQ(ParseDesignText(Two, "x"), WithSensors);
    auto SpoiledTwo = [&](const std::string& To) {
        std::string Text = Two;
        // Replaces exactly the 12 characters of "sensors": 5 (9 for the quoted name, then the
        // colon, the space and the digit).
        return Text.replace(Text.find("\"sensors\": 5"), 12, To);
    };
    // One message covers a count out of range, a count in quotes and a fraction; the c_str
    // pointers stay valid because Range lives until the end of the test.
    const std::string Range = ", line 21: \"sensors\" must be a whole number from 0 to 9.";
    const TBadFile Cases[] = {
        {"ten sensors", SpoiledTwo("\"sensors\": 10"), Range.c_str()},
        {"sensors as text", SpoiledTwo("\"sensors\": \"5\""), Range.c_str()},
        {"a fraction of a sensor", SpoiledTwo("\"sensors\": 5.5"), Range.c_str()},
        {"sensors in a version 1 file", Spoiled("\"rows\": [", "\"sensors\": 5,\n  \"rows\": ["),
         ", line 11: unknown field \"sensors\"."},
    };
    ExpectRefused(Cases);
}

// The artwork options are fields of version 2: a design that uses them is
// written as version 2, one that does not stays version 1 and opens as the
// artwork style with no offset; values out of range or of the wrong kind are
// refused with the line.
TEST_F(DesignFileTest, ArtworkOptionsMakeAVersionTwoFile) {
    // A version-1 design carries no artwork fields, and reading it gives the default
    // TArtworkOptions.
    EXPECT_EQ(Good.find("style"), std::string::npos);
    EXPECT_EQ(ParseDesignText(Good, "x").Artwork, TArtworkOptions());
    TWheelInputs Exact;
    // The exact style, an offset of -12.5 micrometres and a kerf of 150; the kerf is written as
    // 150.0, whole numbers keeping a decimal point.
    Exact.Artwork = {TExportStyle::Exact, -12.5, 150};
    const std::string Two = DesignText(Exact, "x");
    EXPECT_NE(Two.find("\"version\": 2,"), std::string::npos);
    EXPECT_NE(Two.find("\n  \"style\": \"exact\",\n  \"edge_offset_microns\": -12.5,\n"
                       "  \"kerf_microns\": 150.0\n}"),
              std::string::npos)
        << Two;
    EXPECT_EQ(ParseDesignText(Two, "x"), Exact);
    // Replaces the first occurrence in the version-2 text; each From used below appears only once
    // there.
    auto SpoiledTwo = [&](const std::string& From, const std::string& To) {
        std::string Text = Two;
        return Text.replace(Text.find(From), From.size(), To);
    };
    // The offset must lie within ±1000 micrometres and the kerf from 0 to 1000; an offset written
    // in quotes gets the same range message rather than a type message.
    const TBadFile Cases[] = {
        {"a style of no name", SpoiledTwo("\"exact\"", "\"fine\""),
         ", line 22: \"style\" must be \"artwork\" or \"exact\"."},
        {"an offset beyond a millimetre", SpoiledTwo("-12.5", "-1000.5"),
         ", line 23: \"edge_offset_microns\" must be micrometres from -1000 to 1000."},
        {"an offset as text", SpoiledTwo("-12.5", "\"-12.5\""),
         ", line 23: \"edge_offset_microns\" must be micrometres from -1000 to 1000."},
        {"a negative kerf", SpoiledTwo("150.0", "-1"),
         ", line 24: \"kerf_microns\" must be micrometres from 0 to 1000."},
        {"a style in a version 1 file",
         Spoiled("\"rows\": [", "\"style\": \"exact\",\n  \"rows\": ["),
         ", line 11: unknown field \"style\"."},
    };
    ExpectRefused(Cases);
}

// The mirror and the label are written only when set, so that a version 2
// file without them stays readable where they are unknown; set, they come
// back as written, and a label no vector file can engrave is refused.
TEST_F(DesignFileTest, MirrorAndLabelWrittenOnlyWhenSet) {
    TWheelInputs Exact;
    // Only the style is set, and that alone makes a version-2 file; mirror and label stay at their
    // defaults and must not appear.
    Exact.Artwork = {TExportStyle::Exact};
    const std::string Plain = DesignText(Exact, "x");
    EXPECT_EQ(Plain.find("\"mirror\""), std::string::npos);
    EXPECT_EQ(Plain.find("\"label\""), std::string::npos);

    TWheelInputs Film;
    Film.Artwork.Mirror = true;
    // Angle brackets and an ampersand pass into JSON as they are; only the quotes are escaped, as
    // the expected text shows.
    Film.Artwork.Label = "<A&B> \"2\"";
    const std::string Text = DesignText(Film, "x");
    EXPECT_NE(Text.find("\"version\": 2,"), std::string::npos);
    // Mirror and label come last, and the label closes the object.
    EXPECT_NE(Text.find("\n  \"mirror\": true,\n  \"label\": \"<A&B> \\\"2\\\"\"\n}"),
              std::string::npos)
        << Text;
    EXPECT_EQ(ParseDesignText(Text, "x"), Film);

    std::string Bad = Text;
    // Replaces the five characters of <A&B> with a label holding %%, which the reader refuses.
    Bad.replace(Bad.find("<A&B>"), 5, "50%%d");
    const fs::path Path = WriteRaw("bad.json", Bad);
    // Only the start of the message is pinned, so find is used; the second Refusal call runs only
    // when the check fails, to show the message.
    EXPECT_NE(Refusal(Path).find("\"label\": the label cannot hold %%"), std::string::npos)
        << Refusal(Path);
}

// The slotted disc's fields are written only where they differ from their
// defaults, and a version-2 file without them takes the defaults.
TEST_F(DesignFileTest, SlottedFieldsOnlyWhereSet) {
    TWheelInputs Exact;
    // Exact with no offset and no kerf: the version-2 text has no slotted field and no field
    // ending in _mm.
    Exact.Artwork = {TExportStyle::Exact, 0, 0};
    const std::string Plain = DesignText(Exact, "x");
    EXPECT_EQ(Plain.find("slotted"), std::string::npos);
    EXPECT_EQ(Plain.find("_mm"), std::string::npos);
    EXPECT_EQ(ParseDesignText(Plain, "x"), Exact);

    TWheelInputs Slotted = Exact;
    Slotted.Artwork.Slotted = true;
    // A slotted disc with only the hub ring changed, written as 4.0 after "slotted": true.
    Slotted.Artwork.HubRingMm = 4;
    const std::string Text = DesignText(Slotted, "x");
    EXPECT_NE(Text.find("  \"kerf_microns\": 0.0,\n  \"slotted\": true,\n"
                        "  \"hub_ring_mm\": 4.0\n}"),
              std::string::npos)
        << Text;
    EXPECT_EQ(ParseDesignText(Text, "x"), Slotted);
    // Shadows the fixture's Spoiled for this test and works on the slotted Text instead of Good;
    // the first "true" in Text is the slotted field, since rows and negative are false.
    auto Spoiled = [&](const std::string& From, const std::string& To) {
        std::string Bad = Text;
        return Bad.replace(Bad.find(From), From.size(), To);
    };
    const TBadFile Cases[] = {
        {"a ring beyond the wheel", Spoiled("4.0", "100.5"),
         ", line 26: \"hub_ring_mm\" must be millimetres from 0 to 100."},
        {"slotted as text", Spoiled("true", "\"yes\""),
         ", line 25: \"slotted\" must be true or false."},
    };
    ExpectRefused(Cases);
}

// The old writer's bytes of a design, word for word, still read; the writer now
// gives the same bytes but for backspace, form feed and DEL, which it writes as
// \b, \f and the byte itself.
TEST_F(DesignFileTest, FilesOfTheEarlierWriterRead) {
    const std::string Earlier =
        "{\n"
        "  \"format\": \"Pulsedisc design\",\n"
        "  \"version\": 1,\n"
        "  \"wheel_type\": \"none\",\n"
        "  \"tracks\": \" 3\",\n"
        "  \"outer_diameter\": \"\\\"2.0\\\"\",\n"
        "  \"inner_diameter\": \"a\\\\b/c\",\n"
        "  \"pixels_per_inch\": \"\\t\\r\\n\\u0001\\u001f\\u007f\\u0008\\u000c\",\n"
        "  \"direction\": \"none\",\n"
        "  \"negative\": false,\n"
        "  \"rows\": [\n"
        "    {\"entry\": \"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\", \"no_code\": true},\n"
        "    {\"entry\": \"\", \"no_code\": false},\n"
        "    {\"entry\": \"\", \"no_code\": false},\n"
        "    {\"entry\": \"\", \"no_code\": false},\n"
        "    {\"entry\": \"\", \"no_code\": false},\n"
        "    {\"entry\": \"\", \"no_code\": false},\n"
        "    {\"entry\": \"\", \"no_code\": false},\n"
        "    {\"entry\": \"last row\", \"no_code\": true}\n"
        "  ]\n"
        "}\n";
    // The awkward inputs plus the backspace and form feed escaped at the end of the
    // pixels-per-inch text.
    TWheelInputs Inputs = AwkwardInputs();
    Inputs.PixInText += "\b\f";
    EXPECT_EQ(ParseDesignText(Earlier, "a.json"), Inputs);

    // Now differs from Earlier only where DesignText writes DEL as the raw byte and backspace and
    // form feed as \b and \f; every other byte, the row layout included, must match.
    std::string Now = Earlier;
    const std::string Escapes = "\\u007f\\u0008\\u000c";
    Now.replace(Now.find(Escapes), Escapes.size(), "\x7f\\b\\f");
    EXPECT_EQ(DesignText(Inputs, "a.json"), Now);
}

// Faults of the JSON text and of its limits, each named by its line; a message
// shows a byte it cannot use, or a control character in a name, as an escape.
TEST_F(DesignFileTest, JsonFaultsAndLimitsAreNamed) {
    // Inserts Line, with a comma, on its own line before Field, so the inserted line takes Field's
    // line number: 11 before rows, 10 before negative.
    auto Before = [&](const std::string& Field, const std::string& Line) {
        return Spoiled("  \"" + Field + "\"", "  " + Line + ",\n  \"" + Field + "\"");
    };
    const std::string Version = "\"version\": 1";
    const TBadFile Cases[] = {
        {"nested to the limit", Before("rows", "\"x\": [[[[[[[[]]]]]]]]"),
         ", line 11: unknown field \"x\"."},
        {"nested a million deep", Before("rows", "\"x\": " + std::string(1000000, '[')),
         ", line 11: the values are nested too deeply."},
        {"a row's field twice",
         Spoiled("{\"entry\": \"\", \"no_code\": false}", "{\"entry\": \"\", \"entry\": \"\"}"),
         ", line 12: the field \"entry\" is given twice."},
        {"a field twice deep inside another", Before("negative", "\"x\": [{\"a\": 1, \"a\": 2}]"),
         ", line 10: the field \"a\" is given twice."},
        {"a field twice, once escaped", Before("negative", "\"tr\\u0061cks\": \"2\""),
         ", line 10: the field \"tracks\" is given twice."},
        {"a NUL in a field's name", Before("negative", "\"a\\u0000b\": 1"),
         ", line 10: unknown field \"a\\u0000b\"."},
        {"ends after a backslash", Good.substr(0, Good.find("\"1\"") + 2) + "\\",
         ", line 5: the file ends inside a string."},
        {"a tab escaped", Spoiled("\"tracks\": \"1\"", "\"tracks\": \"\\\t\""),
         ", line 5: unknown escape '\\' followed by byte 0x09 in a string."},
        {"a letter of another script escaped",
         Spoiled("\"tracks\": \"1\"", "\"tracks\": \"\\\xC3\xA9\""),
         ", line 5: unknown escape '\\' followed by byte 0xC3 in a string."},
        {"a number too large", Spoiled(Version, "\"version\": 1e999"),
         ", line 3: a number is too large to read."},
        {"a version of thirty digits",
         Spoiled(Version, "\"version\": 123456789012345678901234567890"),
         " was written by a newer Pulsedisc (design version 123456789012345678901234567890); "
         "this one reads version 2."},
        {"version -0", Spoiled(Version, "\"version\": -0"),
         ", line 3: \"version\" must be a whole number such as 1."},
        {"no space anywhere", "{\"format\":\"Pulsedisc design\",\"version\":3}",
         " was written by a newer Pulsedisc (design version 3); this one reads version 2."},
        {"ends after a number", "{\"format\": \"Pulsedisc design\", \"version\": 1",
         ", line 1: the file ends before the closing '}'."},
        {"another program's fields before its format",
         "{\"name\": \"x\", \"size\": 3, \"format\": \"Other\"}",
         " is not a Pulsedisc design file."},
        {"a byte order mark alone", "\xEF\xBB\xBF", " is not a Pulsedisc design file."},
        {"no colon", Spoiled("\"tracks\": ", "\"tracks\" "),
         ", line 5: expected ':' after \"tracks\"."},
        {"ends after a colon", Good.substr(0, Good.find("\"tracks\": ") + 10),
         ", line 5: the file ends where a value should be."},
        {"a name not in quotes", Spoiled("\"tracks\":", "tracks:"),
         ", line 5: expected a field name in quotes."},
        {"a comma before the close", Spoiled("  ]\n}", "  ],\n}"),
         ", line 21: expected a field name in quotes."},
        {"a comma before the list's close", Spoiled("false}\n  ]", "false},\n  ]"),
         ", line 20: expected a value."},
        {"the list cut short", Good.substr(0, Good.find("  ]")),
         ", line 20: the file ends before the closing ']'."},
        {"a word misspelt", Spoiled("\"negative\": false", "\"negative\": fals"),
         ", line 10: expected a value."},
        {"a minus alone", Spoiled(Version, "\"version\": -"), ", line 3: expected a value."},
        {"a number ending in '.'", Spoiled(Version, "\"version\": 1."),
         ", line 3: a number needs digits after '.'."},
        {"an exponent without digits", Spoiled(Version, "\"version\": 1e+"),
         ", line 3: a number needs digits in its exponent."},
        {"a tab in a string", Spoiled("\"tracks\": \"1\"", "\"tracks\": \"1\t\""),
         ", line 5: a control character in a string must be written as an escape."},
        {"a \\u escape cut short", Spoiled("\"tracks\": \"1\"", "\"tracks\": \"\\u12\""),
         ", line 5: a \\u escape needs four hexadecimal digits."},
        {"the second half of a character alone",
         Spoiled("\"tracks\": \"1\"", "\"tracks\": \"\\udc00\""),
         ", line 5: a \\u escape is half a character."},
        {"not UTF-8 outside a string", Spoiled(Version, "\"version\": \xE9"),
         " is not a Pulsedisc design file: line 3 holds bytes that are not text."},
        {"UTF-8 outside a string", Spoiled(Version, "\"version\": \xC3\xA9"),
         ", line 3: expected a value."},
    };
    // Each message is the path plus the expected text, with no other wording allowed.
    ExpectRefused(Cases);
}

TEST_F(DesignFileTest, FilesThatCannotBeReadOrAreTooLargeAreRefused) {
    // The message carries the system's reason, both for a missing path and for the scratch folder
    // itself, which is a directory.
    const fs::path Missing = Folder / "missing.json";
    EXPECT_EQ(Refusal(Missing), "Cannot read " + Missing.string() + ": No such file or directory");
    EXPECT_EQ(Refusal(Folder), "Cannot read " + Folder.string() + ": Is a directory");

    // Ten megabytes, refused by its size before it is read.
    const fs::path Large = WriteRaw("large.json", "{");
    // Extends the one-byte file to 10u << 20 = 10,485,760 bytes; the size check comes before
    // reading, so the zero bytes that pad it are never parsed.
    fs::resize_file(Large, 10u << 20);
    EXPECT_EQ(Refusal(Large), Large.string() +
                                  " is too large for a design file (10485760 bytes; a design "
                                  "takes at most 4 MB).");

    // Entries the reader would refuse are not written.
    TWheelInputs Huge;
    // 600,000 bytes per track across every track make a text past the reader's 4 MB limit, so the
    // writer refuses it.
    for (int k = 1; k <= MaxTracks; ++k)
        Huge.TrackTexts[k] = std::string(600000, '1');
    const fs::path Target = Folder / "huge.json";
    // The refusal leaves no file at Target, not even an empty or partial one.
    EXPECT_THROW(WriteDesignFile(Huge, Target), TError);
    EXPECT_FALSE(fs::exists(Target));
    TWheelInputs NotText;
    // 0xFF never appears in UTF-8, so this entry cannot be written.
    NotText.ODText = "\xFF";
    try {
        WriteDesignFile(NotText, Target);
        // Reached only when no exception was thrown.
        ADD_FAILURE() << "written";
    } catch (const TError& Error) {
        // The message names the entry by its label rather than by its field in the file.
        EXPECT_EQ(std::string(Error.what()),
                  "Cannot write " + Target.string() + ": the Outer Dia entry is not UTF-8 text.");
    }
    // Still no file after the second refusal.
    EXPECT_FALSE(fs::exists(Target));
}

}  // namespace
