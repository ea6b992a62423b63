// Design files: written and read back exactly, by our reader and by Python's
// JSON reader; every kind of bad file refused with a message that names it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>

#include "DesignCases.h"
#include "PythonDesignReader.h"
#include "uDesignFile.h"
#include "uErrors.h"

using namespace pulsedisc;
using pulsedisc::testing::DesignCases;
using pulsedisc::testing::PythonDump;
using pulsedisc::testing::ReadWithPython;
namespace fs = std::filesystem;

namespace {

// Texts no entry box would refuse: JSON's own characters, controls, other scripts.
TWheelInputs AwkwardInputs() {
    TWheelInputs I;
    I.WheelTypeIndex = wtNone;
    I.DirectionIndex = -1;
    I.NumTracksText = " 3";
    I.ODText = "\"2.0\"";
    I.IDText = "a\\b/c";
    I.PixInText = std::string("\t\r\n\x01\x1f\x7f", 6);
    I.TrackTexts[1] = "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";  // é € 😀
    I.TrackTexts[8] = "last row";
    I.NoCode[1] = I.NoCode[8] = true;
    return I;
}

class DesignFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        Folder = fs::temp_directory_path() /
                 ("pulsedisc-design-" + std::to_string(std::random_device()()));
        fs::create_directory(Folder);
    }
    void TearDown() override { fs::remove_all(Folder); }

    fs::path WriteRaw(const std::string& Name, const std::string& Bytes) const {
        const fs::path Path = Folder / Name;
        std::ofstream(Path, std::ios::binary) << Bytes;
        return Path;
    }
    // The message ReadDesignFile gives for the file, or "" when it reads.
    static std::string Refusal(const fs::path& Path) {
        try {
            ReadDesignFile(Path);
        } catch (const TError& Error) {
            EXPECT_EQ(Error.Kind(), TErrorKind::File);
            return Error.what();
        }
        return "";
    }

    fs::path Folder;
};

TEST_F(DesignFileTest, EveryDesignComesBackExactlyAndPythonReadsTheSame) {
    std::vector<TWheelInputs> All;
    for (const auto& Case : DesignCases())
        All.push_back(Case.Inputs);
    All.push_back(AwkwardInputs());
    All.push_back(TWheelInputs());

    std::vector<fs::path> Files;
    std::string Expected;
    for (size_t i = 0; i < All.size(); ++i) {
        const fs::path Path = Folder / ("design" + std::to_string(i) + ".json");
        WriteDesignFile(All[i], Path);
        EXPECT_EQ(ReadDesignFile(Path), All[i]) << "design " << i;
        Files.push_back(Path);
        Expected += PythonDump(All[i]);
    }
    EXPECT_EQ(ReadWithPython(Files), Expected);
}

TEST_F(DesignFileTest, TheFileIsReadableText) {
    TWheelInputs Inputs = DesignCases()[0].Inputs;
    const std::string Text = DesignText(Inputs, "a.json");
    EXPECT_TRUE(
        Text.starts_with("{\n"
                         "  \"format\": \"Pulsedisc design\",\n"
                         "  \"version\": 1,\n"
                         "  \"wheel_type\": \"unencoded\",\n"
                         "  \"tracks\": \"3\",\n"))
        << Text;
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
    const TWheelInputs Read = ReadDesignFile(WriteRaw("hand.json", Text));
    TWheelInputs Expected;
    Expected.WheelTypeIndex = wtCustom;
    Expected.DirectionIndex = drIncrCCW;
    Expected.PixInText = "600";
    Expected.ODText = "2";
    Expected.TrackTexts[1] = "10";
    EXPECT_EQ(Read, Expected);
}

TEST_F(DesignFileTest, BadFilesAreRefusedByName) {
    // A good file to spoil one field or line at a time; "rows" is on line 11.
    const std::string Good = DesignText(TWheelInputs(), "x");
    auto Spoiled = [&](const std::string& From, const std::string& To) {
        std::string Text = Good;
        const size_t At = Text.find(From);
        EXPECT_NE(At, std::string::npos) << From;
        return Text.replace(At, From.size(), To);
    };
    const struct {
        const char* Name;
        std::string Bytes;
        const char* Expected;  // after the file's path
    } Cases[] = {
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
        {"newer version", Spoiled("\"version\": 1", "\"version\": 2"),
         " was written by a newer Pulsedisc (design version 2); this one reads version 1."},
        {"far newer version", Spoiled("\"version\": 1", "\"version\": 123456789012"),
         " was written by a newer Pulsedisc (design version 123456789012); this one reads "
         "version 1."},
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
    for (const auto& Case : Cases) {
        const fs::path Path = WriteRaw("bad.json", Case.Bytes);
        EXPECT_EQ(Refusal(Path), Path.string() + Case.Expected) << Case.Name;
    }
}

TEST_F(DesignFileTest, FilesThatCannotBeReadOrAreTooLargeAreRefused) {
    const fs::path Missing = Folder / "missing.json";
    EXPECT_EQ(Refusal(Missing), "Cannot read " + Missing.string() + ": No such file or directory");
    EXPECT_EQ(Refusal(Folder), "Cannot read " + Folder.string() + ": Is a directory");

    // Ten megabytes, refused by its size before it is read.
    const fs::path Large = WriteRaw("large.json", "{");
    fs::resize_file(Large, 10u << 20);
    EXPECT_EQ(Refusal(Large), Large.string() +
                                  " is too large for a design file (10485760 bytes; a design "
                                  "takes at most 4 MB).");

    // Entries the reader would refuse are not written.
    TWheelInputs Huge;
    for (int k = 1; k <= MaxTracks; ++k)
        Huge.TrackTexts[k] = std::string(600000, '1');
    const fs::path Target = Folder / "huge.json";
    EXPECT_THROW(WriteDesignFile(Huge, Target), TError);
    EXPECT_FALSE(fs::exists(Target));
    TWheelInputs NotText;
    NotText.ODText = "\xFF";
    try {
        WriteDesignFile(NotText, Target);
        ADD_FAILURE() << "written";
    } catch (const TError& Error) {
        EXPECT_EQ(std::string(Error.what()),
                  "Cannot write " + Target.string() + ": the Outer Dia entry is not UTF-8 text.");
    }
    EXPECT_FALSE(fs::exists(Target));
}

}  // namespace
