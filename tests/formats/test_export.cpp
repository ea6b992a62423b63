// The export rules the command line and the window share: the format from the
// name's ending, the style and page only where a file takes them, and the
// files written together, the image drawn once.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "BmpReader.h"
#include "FileContents.h"
#include "ScratchFolder.h"
#include "uBmpFile.h"
#include "uDrawWheel.h"
#include "uErrors.h"
#include "uExport.h"
#include "uPngFile.h"
#include "uValidation.h"
#include "WheelCases.h"

using namespace pulsedisc;
namespace fs = std::filesystem;
using enum TExportFormat;

namespace pulsedisc {
inline void PrintTo(const TExport& E, std::ostream* Out) {
    *Out << "{" << E.Path << ", format " << int(E.Format) << ", style " << int(E.Artwork.Style)
         << ", offset " << E.Artwork.EdgeOffsetMicrons << ", page " << int(E.Page) << "}";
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
    const TArtworkOptions Art, Exact{TExportStyle::Exact, 0, 0};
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
         {{"a.bmp", Bmp, Art},
          {"b.png", Png, Art},
          {"c.svg", Svg, Art},
          {"d.pdf", Pdf, Art, TPdfPage::Fit},
          {"e.dxf", Dxf, Art}}},
        {"style to every file, page to the PDF",
         P{"a.png", "c.svg", "d.PDF", "e"},
         TExportStyle::Exact,
         TPdfPage::Letter,
         {{"a.png", Png, Exact},
          {"c.svg", Svg, Exact},
          {"d.PDF", Pdf, Exact, TPdfPage::Letter},
          {"e", Bmp, Exact}}},
        {"an unknown ending",
         P{"a.png", "b.jpeg"},
         {},
         {},
         {},
         {},
         "cannot tell the format of b.jpeg: the name must end in .bmp, .png, .svg, .pdf or .dxf"},
        // A choice no file takes: the files as they are, and the choice named.
        {"a page on an SVG", P{"a.svg"}, {}, TPdfPage::A4, {{"a.svg", Svg, Art}}, Page},
        {"a page without a PDF, a style taken",
         P{"a.svg", "c.png"},
         TExportStyle::Exact,
         TPdfPage::A4,
         {{"a.svg", Svg, Exact}, {"c.png", Png, Exact}},
         Page},
        {"a style without a file", P{}, TExportStyle::Exact, {}, {}, Style},
    };
    for (const auto& Case : Cases) {
        try {
            TArtworkOptions Options;
            if (Case.Style) Options.Style = *Case.Style;
            const std::vector<TExport> Exports = ExportRequests(Case.Paths, Options, Case.Page);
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

namespace {

// The wheels of the catalogue and two large enough to be drawn and compressed
// on several threads: an 8-track Gray code and seven sensors' marks.
std::vector<std::pair<std::string, TWheelDesign>> DrawnWhileWrittenCases() {
    std::vector<std::pair<std::string, TWheelDesign>> Cases;
    for (const auto& Case : pulsedisc::testing::WheelCases())
        if (Case.Valid()) Cases.push_back({Case.Name, Case.Design});
    TWheelInputs Gray = pulsedisc::testing::InputsFor(wtGray, 8);
    Gray.PixInText = "2401";
    Cases.push_back({"gray, 4802 pixels", ValidDesign(Gray)});
    TWheelInputs Marks = pulsedisc::testing::WheelCase("custom_stgc_7_sensors").Inputs;
    Marks.PixInText = "1100";
    Marks.Negative = true;
    Cases.push_back({"seven sensors, negative, 2200 pixels", ValidDesign(Marks)});
    return Cases;
}

}  // namespace

// An image written while it is drawn: each file is the one the finished image
// makes, byte for byte, in both styles, and reads back as that image.
TEST(Export, FilesWrittenWhileDrawnAreThoseOfTheFinishedImage) {
    const pulsedisc::testing::TScratchFolder Folder;
    for (const auto& [Name, Design] : DrawnWhileWrittenCases()) {
        for (const TExportStyle Style : {TExportStyle::Artwork, TExportStyle::Exact}) {
            const std::string Case = Name + (Style == TExportStyle::Exact ? ", exact" : "");
            TArtworkOptions Options;
            Options.Style = Style;
            const TBitmap Finished = DrawFullSizeImage(Design, Options);
            WriteBmpFile(Finished, Folder / "finished.bmp");
            ReplaceFile(Folder / "finished.png",
                        [&](TOutputFile& File) { WritePng(File, Finished, Design.PixelsPerInch); });
            // Each format the first file of its batch, so each is written while drawn.
            for (const std::string Ending : {".bmp", ".png"}) {
                std::optional<TBitmap> Image;
                TFileBatch Files;
                AddExports(Files,
                           ExportRequests(std::vector{Folder / ("drawn" + Ending)}, Options, {}),
                           Design, Image);
                Files.Commit();
                EXPECT_TRUE(pulsedisc::testing::ReadFile(Folder / ("drawn" + Ending)) ==
                            pulsedisc::testing::ReadFile(Folder / ("finished" + Ending)))
                    << Case << Ending;
            }
            const pulsedisc::testing::TBmpImage Read{
                pulsedisc::testing::ReadFile(Folder / "drawn.bmp")};
            ASSERT_EQ(Read.Width(), Finished.Width()) << Case;
            ASSERT_EQ(Read.Height(), Finished.Height()) << Case;
            int Wrong = 0;
            for (int y = 0; y < Finished.Height(); ++y)
                for (int x = 0; x < Finished.Width(); ++x)
                    Wrong += Read.IsWhite(x, y) != (Finished.Pixel(x, y) == clWhite);
            EXPECT_EQ(Wrong, 0) << Case;
        }
    }
}

// The limit on a file's size met while the image is still being drawn: the
// write fails with the system's reason and the old file stays as it was.
TEST(Export, SizeLimitReachedWhileDrawingKeepsTheOldFile) {
    const pulsedisc::testing::TScratchFolder Folder;
    TWheelInputs Inputs = pulsedisc::testing::InputsFor(wtGray, 8);
    Inputs.PixInText = "2401";
    const TWheelDesign Design = ValidDesign(Inputs);
    for (const std::string Name : {"wheel.bmp", "wheel.png"}) {
        const std::string Old = "the wheel saved before";
        pulsedisc::testing::WriteFile(Folder / Name, Old);
        // In a child: the BMP (2.9 MB) meets the limit after its first rows,
        // the PNG in its image data.
        auto WriteUnderLimit = [&] {
            const rlimit Limit{20'000, 20'000};
            setrlimit(RLIMIT_FSIZE, &Limit);
            std::signal(SIGXFSZ, SIG_IGN);
            try {
                std::optional<TBitmap> Image;
                TFileBatch Files;
                AddExports(Files, ExportRequests(std::vector{Folder / Name}, {}, {}), Design,
                           Image);
                Files.Commit();
            } catch (const TError& Error) {
                std::fputs(Error.what(), stderr);
                std::exit(0);
            }
            std::exit(1);
        };
        EXPECT_EXIT(WriteUnderLimit(), ::testing::ExitedWithCode(0),
                    "Cannot write .*" + Name + ": File too large");
        EXPECT_EQ(pulsedisc::testing::ReadFile(Folder / Name), Old) << Name;
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(Folder), fs::directory_iterator()), 2);
}
