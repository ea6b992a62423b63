/*
 * Turns output paths into export requests and queues a writer for each into a file batch. A path's
 * ending, lower-cased, picks a format from a fixed table, and no ending means BMP. The Take*
 * predicates decide which artwork options and which page each format keeps, so ExportRequests
 * gives every file only what it uses, and UnusedChoice checks the given style and page against
 * those requests. AddExports turns each request into a write function added to the batch. The BMP
 * and PNG writers share one image object built from the first raster request's artwork, and the
 * vector writers draw from Design when the batch calls them.
 */
#include "uExport.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <utility>

#include "uBmpFile.h"
#include "uDrawWheel.h"
#include "uDxfFile.h"
#include "uErrors.h"
#include "uPdfFile.h"
#include "uPngFile.h"
#include "uSharedImage.h"
#include "uSvgFile.h"

namespace pulsedisc {

namespace {

// Endings are compared after lower-casing, so every key here must be lower case and start with its
// dot.
constexpr std::array<std::pair<std::string_view, TExportFormat>, 5> Endings = {{
    {".bmp", TExportFormat::Bmp},
    {".png", TExportFormat::Png},
    {".svg", TExportFormat::Svg},
    {".pdf", TExportFormat::Pdf},
    {".dxf", TExportFormat::Dxf},
}};

constexpr std::array<std::pair<std::string_view, TPdfPage>, 3> PageNames = {{
    {"fit", TPdfPage::Fit},
    {"a4", TPdfPage::A4},
    {"letter", TPdfPage::Letter},
}};

// A linear scan: the first key equal to Name wins, and nothing is returned when no key matches.
template <typename T, size_t N>
std::optional<T> Lookup(const std::array<std::pair<std::string_view, T>, N>& Table,
                        std::string_view Name) {
    for (const auto& [Key, Value] : Table)
        if (Key == Name) return Value;
    return std::nullopt;
}

// The file name's ending from its last dot, in lower case; "" for none. The
// names "." and ".." have none.
std::string EndingOf(const std::filesystem::path& Path) {
    // Only the file name is searched, so a dot in a directory such as "out.d/wheel" gives no
    // ending.
    const std::string Name = Path.filename().string();
    const size_t Dot = Name.rfind('.');
    if (Dot == std::string::npos || Name == "." || Name == "..") return "";
    std::string Ending = Name.substr(Dot);
    // Only ASCII capitals are lowered, so "Wheel.PNG" gives ".png" and every other byte is kept.
    for (char& C : Ending)
        if (C >= 'A' && C <= 'Z') C = char(C - 'A' + 'a');
    return Ending;
}

}  // namespace

std::optional<TExportFormat> ExportFormatOf(const std::filesystem::path& Path) {
    const std::string Ending = EndingOf(Path);
    // An ending outside the table, ".jpg" for example, gives nothing, which ExportRequests
    // refuses.
    if (Ending.empty()) return TExportFormat::Bmp;
    return Lookup(Endings, Ending);
}

bool IsRasterFormat(TExportFormat Format) {
    return Format == TExportFormat::Bmp || Format == TExportFormat::Png;
}

bool TakesStyle(TExportFormat) {
    return true;  // the exact style in every format
}

bool TakesKerf(TExportFormat Format) {
    return !IsRasterFormat(Format);  // an image has no cut paths
}

bool TakesLabel(TExportFormat Format) {
    return !IsRasterFormat(Format);  // an image has no text
}

bool TakesPage(TExportFormat Format) {
    return Format == TExportFormat::Pdf;
}

TArtworkOptions ArtworkFor(TExportFormat Format, const TArtworkOptions& Artwork) {
    TArtworkOptions Taken;
    // TakesStyle holds for every format, so all of Artwork is copied before the kerf and label are
    // cleared for raster files.
    if (TakesStyle(Format)) Taken = Artwork;
    if (!TakesKerf(Format)) Taken.KerfMicrons = 0;
    if (!TakesLabel(Format)) Taken.Label.clear();
    return Taken;
}

std::optional<TExportStyle> ExportStyleNamed(std::string_view Name) {
    for (size_t i = 0; i < ExportStyleNames.size(); ++i)
        if (ExportStyleNames[i] == Name) return TExportStyle(i);
    return std::nullopt;
}

std::optional<TPdfPage> PdfPageNamed(std::string_view Name) {
    return Lookup(PageNames, Name);
}

std::vector<TExport> ExportRequests(std::span<const std::filesystem::path> Paths,
                                    const TArtworkOptions& Artwork, std::optional<TPdfPage> Page) {
    std::vector<TExport> Exports;
    for (const std::filesystem::path& Path : Paths) {
        const std::optional<TExportFormat> Format = ExportFormatOf(Path);
        if (!Format)
            RaiseError(TErrorKind::Usage,
                       "cannot tell the format of " + Path.string() +
                           ": the name must end in .bmp, .png, .svg, .pdf or .dxf");
        // Page starts at Fit for every format and is replaced only for PDF, so a BMP request
        // records Fit whatever page was given.
        TExport Export{Path, *Format, {}, TPdfPage::Fit};
        Export.Artwork = ArtworkFor(*Format, Artwork);
        if (TakesPage(*Format)) Export.Page = Page.value_or(TPdfPage::Fit);
        Exports.push_back(std::move(Export));
    }
    return Exports;
}

std::optional<TExportChoiceKind> UnusedChoice(std::span<const TExport> Exports,
                                              std::optional<TExportStyle> Style,
                                              std::optional<TPdfPage> Page) {
    // True when at least one request's format takes the choice; with no requests it is false, so
    // any style given then is reported.
    auto Any = [&](bool (*Takes)(TExportFormat)) {
        return std::any_of(Exports.begin(), Exports.end(),
                           [&](const TExport& E) { return Takes(E.Format); });
    };
    // Style is checked first, so when both choices go unused only Style is named.
    if (Style && !Any(TakesStyle)) return TExportChoiceKind::Style;
    if (Page && !Any(TakesPage)) return TExportChoiceKind::Page;
    return std::nullopt;
}

TExport ExportRequest(const std::filesystem::path& Path, const TArtworkOptions& Artwork,
                      std::optional<TPdfPage> Page) {
    // A one-element span over Path, so a bad ending throws here just as it does in ExportRequests.
    return ExportRequests(std::span(&Path, 1), Artwork, Page).front();
}

void AddExports(TFileBatch& Files, std::span<const TExport> Exports, const TWheelDesign& Design,
                std::optional<TBitmap>& Image) {
    // Only the first raster request's artwork sizes the shared image, and every BMP and PNG is
    // written from those same pixels.
    const auto Raster = std::find_if(Exports.begin(), Exports.end(),
                                     [](const TExport& E) { return IsRasterFormat(E.Format); });
    std::shared_ptr<TSharedImage> Shared;
    if (Raster != Exports.end())
        Shared = std::make_shared<TSharedImage>(Design, Raster->Artwork, Image);
    for (const TExport& E : Exports) {
        TWriteContents Write;
        switch (E.Format) {
            case TExportFormat::Bmp:
                // Bottom row first, as the file stores them.
                Write = [Shared](TOutputFile& File) {
                    Shared->Write(TRowOrder::BottomUp,
                                  [&](const TBitmap& Drawn, const TRowsFinal* Final) {
                                      WriteBmp(File, Drawn, Final);
                                  });
                };
                break;
            case TExportFormat::Png:
                Write = [Shared, &Design](TOutputFile& File) {
                    Shared->Write(TRowOrder::TopDown,
                                  [&](const TBitmap& Drawn, const TRowsFinal* Final) {
                                      WritePng(File, Drawn, Design.PixelsPerInch, Final);
                                  });
                };
                break;
            case TExportFormat::Svg:
                // E is copied into each vector writer, so the Exports span need not outlive the
                // batch.
                Write = [&Design, E](TOutputFile& File) { WriteSvg(File, Design, E.Artwork); };
                break;
            case TExportFormat::Pdf:
                Write = [&Design, E](TOutputFile& File) {
                    WritePdf(File, Design, E.Artwork, E.Page);
                };
                break;
            case TExportFormat::Dxf:
                Write = [&Design, E](TOutputFile& File) { WriteDxf(File, Design, E.Artwork); };
                break;
        }
        Files.Add(E.Path, std::move(Write));
    }
}

}  // namespace pulsedisc
