// The export rules the command line and the window share: the format from the
// name's ending, the style and page only where a file takes them, and the
// files written together, the image drawn once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "FileContents.h"
#include "ScratchFolder.h"
#include "uDrawWheel.h"
#include "uErrors.h"
#include "uExport.h"
#include "uValidation.h"
#include "WheelCases.h"

using namespace pulsedisc;
namespace fs = std::filesystem;
using enum TExportFormat;

namespace pulsedisc {
inline void PrintTo(const TExport& E, std::ostream* Out) {
    *Out << "{" << E.Path << ", format " << int(E.Format) << ", style " << int(E.Style) << ", page "
         << int(E.Page) << "}";
}
}  // namespace pulsedisc

TEST(Export, FormatFromTheNamesEnding) {
    const struct {
        const char* Path;
        std::optional<TExportFormat> Format;
    } Cases[] = {
        {"wheel.bmp", Bmp},
        {"wheel.png", Png},
        {"out/wheel.svg", Svg},
        {"wheel.pdf", Pdf},
        {"wheel.dxf", Dxf},
        {"WHEEL.PNG", Png},
        {"wheel.Pdf", Pdf},
        {"my.wheel.dxf", Dxf},
        {".png", Png},
        // No ending: a BMP, as every image was before the other formats.
        {"wheel", Bmp},
        {"/dev/stdout", Bmp},
        {"out.d/wheel", Bmp},
        {"..", Bmp},
        // Any other ending is refused.
        {"wheel.jpg", std::nullopt},
        {"wheel.bmp.txt", std::nullopt},
        {"wheel.", std::nullopt},
        {"wheel.png ", std::nullopt},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(ExportFormatOf(Case.Path), Case.Format) << Case.Path;
}

TEST(Export, StyleAndPageGoWhereTheyAreTaken) {
    using P = std::vector<fs::path>;
    using enum TExportChoiceKind;
    const struct {
        const char* Name;
        P Paths;
        std::optional<TExportStyle> Style;
        std::optional<TPdfPage> Page;
        std::vector<TExport> Expected;  // empty: refused with Message
        std::optional<TExportChoiceKind> Unused = {};
        std::string Message = "";
    } Cases[] = {
        {"defaults",
         P{"a.bmp", "b.png", "c.svg", "d.pdf", "e.dxf"},
         {},
         {},
         {{"a.bmp", Bmp},
          {"b.png", Png},
          {"c.svg", Svg, TExportStyle::Artwork},
          {"d.pdf", Pdf, TExportStyle::Artwork, TPdfPage::Fit},
          {"e.dxf", Dxf, TExportStyle::Artwork}}},
        {"style and page to the files that take them",
         P{"a.png", "c.svg", "d.PDF"},
         TExportStyle::Exact,
         TPdfPage::Letter,
         {{"a.png", Png},
          {"c.svg", Svg, TExportStyle::Exact},
          {"d.PDF", Pdf, TExportStyle::Exact, TPdfPage::Letter}}},
        {"an unknown ending",
         P{"a.png", "b.jpeg"},
         {},
         {},
         {},
         {},
         "cannot tell the format of b.jpeg: the name must end in .bmp, .png, .svg, .pdf or .dxf"},
        // A choice no file takes: the files as they are, and the choice named.
        {"a style on a PNG", P{"a.png"}, TExportStyle::Artwork, {}, {{"a.png", Png}}, Style},
        {"a style on images only",
         P{"a.png", "b"},
         TExportStyle::Exact,
         {},
         {{"a.png", Png}, {"b", Bmp}},
         Style},
        {"a page on an SVG",
         P{"a.svg"},
         {},
         TPdfPage::A4,
         {{"a.svg", Svg, TExportStyle::Artwork}},
         Page},
        {"a page without a PDF, a style taken",
         P{"a.svg", "c.png"},
         TExportStyle::Exact,
         TPdfPage::A4,
         {{"a.svg", Svg, TExportStyle::Exact}, {"c.png", Png}},
         Page},
        {"a style without a file", P{}, TExportStyle::Exact, {}, {}, Style},
    };
    for (const auto& Case : Cases) {
        try {
            const std::vector<TExport> Exports = ExportRequests(Case.Paths, Case.Style, Case.Page);
            EXPECT_EQ(Exports, Case.Expected) << Case.Name;
            EXPECT_EQ(UnusedChoice(Exports, Case.Style, Case.Page), Case.Unused) << Case.Name;
            EXPECT_EQ(Case.Message, "") << Case.Name;
        } catch (const TError& Error) {
            EXPECT_EQ(Error.Kind(), TErrorKind::Usage) << Case.Name;
            EXPECT_EQ(std::string(Error.what()), Case.Message) << Case.Name;
        }
    }
}

TEST(Export, ChoicesAsTheCommandLineSpellsThem) {
    EXPECT_EQ(ExportStyleNamed("artwork"), TExportStyle::Artwork);
    EXPECT_EQ(ExportStyleNamed("exact"), TExportStyle::Exact);
    EXPECT_EQ(ExportStyleNamed("Exact"), std::nullopt);
    EXPECT_EQ(PdfPageNamed("fit"), TPdfPage::Fit);
    EXPECT_EQ(PdfPageNamed("a4"), TPdfPage::A4);
    EXPECT_EQ(PdfPageNamed("letter"), TPdfPage::Letter);
    EXPECT_EQ(PdfPageNamed("A5"), std::nullopt);
}

TEST(Export, RasterFilesShareOneImageAndAreWrittenAllOrNone) {
    const pulsedisc::testing::TScratchFolder Folder;
    const TWheelDesign Design = ValidDesign(pulsedisc::testing::InputsFor(wtGray, 3));
    {
        std::optional<TBitmap> Image;
        TFileBatch Files;
        const std::vector<TExport> Exports =
            ExportRequests(std::vector<fs::path>{Folder / "a.bmp", Folder / "b.png"}, {}, {});
        AddExports(Files, Exports, Design, Image);
        ASSERT_TRUE(Image.has_value());
        EXPECT_EQ(Image->Width(), FullSizeSide(Design));
        Files.Commit();
        EXPECT_TRUE(pulsedisc::testing::ReadFile(Folder / "a.bmp").starts_with("BM"));
        EXPECT_TRUE(pulsedisc::testing::ReadFile(Folder / "b.png").starts_with("\x89PNG"));
    }
    {
        // A file that cannot be written: none of them is.
        std::optional<TBitmap> Image;
        TFileBatch Files;
        const std::vector<TExport> Exports = ExportRequests(
            std::vector<fs::path>{Folder / "c.png", Folder / "none" / "d.png"}, {}, {});
        AddExports(Files, Exports, Design, Image);
        EXPECT_THROW(Files.Commit(), TError);
        EXPECT_FALSE(fs::exists(Folder / "c.png"));
    }
    {
        // A device whose write fails (a full disk): it is written before any
        // file is replaced, so the file keeps its old contents.
        std::ofstream(Folder / "e.png") << "old";
        std::optional<TBitmap> Image;
        TFileBatch Files;
        const std::vector<TExport> Exports =
            ExportRequests(std::vector<fs::path>{Folder / "e.png", "/dev/full"}, {}, {});
        AddExports(Files, Exports, Design, Image);
        try {
            Files.Commit();
            ADD_FAILURE() << "no error";
        } catch (const TError& Error) {
            EXPECT_EQ(std::string(Error.what()), "Cannot write /dev/full: No space left on device");
        }
        EXPECT_TRUE(pulsedisc::testing::ReadFile(Folder / "e.png") == "old")
            << "e.png was replaced";
        EXPECT_EQ(std::distance(fs::directory_iterator(Folder), fs::directory_iterator()), 3);
    }
    {
        // Two entries for one file would leave only the last: neither is written.
        TFileBatch Files;
        Files.Add(Folder / "e.bmp", [](TOutputFile& File) { File.Write("one", 3); });
        Files.Add(Folder / "." / "e.bmp", [](TOutputFile& File) { File.Write("two", 3); });
        try {
            Files.Commit();
            ADD_FAILURE() << "written";
        } catch (const TError& Error) {
            EXPECT_EQ(Error.Kind(), TErrorKind::File);
            EXPECT_EQ(std::string(Error.what()),
                      "Cannot write " + (Folder / "." / "e.bmp").string() + ": the same file as " +
                          (Folder / "e.bmp").string());
        }
        EXPECT_FALSE(fs::exists(Folder / "e.bmp"));
    }
}
