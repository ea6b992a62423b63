// Exports: the rules the command line and the window share for writing the
// wheel as one of the five formats of uExportFormats.h.
//
//   - The format comes from the output file name's ending, in any case:
//     ".bmp", ".png", ".svg", ".pdf", ".dxf". A name without an ending (and so
//     a device such as /dev/stdout) is a BMP, as every image was before there
//     were other formats; any other ending is refused.
//   - The artwork style, edge offset and mirror are taken by every file, the
//     kerf and the label by the vector files (SVG, PDF, DXF) and a page by PDF files only; unset they
//     are the artwork style and Fit. Of several files, those that take it get
//     it. A page given where no file takes it (or a style given without a
//     file) is a fault of the request, which UnusedChoice names for the caller
//     to word: the window offers them only for a file that takes them, the
//     command line refuses them in terms of its options.
//   - AddExports puts the files into a TFileBatch, the design's full-size image
//     drawn once for every BMP and PNG among them, so that they are written
//     together with the batch's other files: all or none. The image is drawn
//     while the first of them is written (uSharedImage.h).
// A name of no format throws TError (TErrorKind::Usage) with a message fit to
// show as it stands.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "uArtworkOptions.h"
#include "uBitmap.h"
#include "uExportFormats.h"
#include "uReplaceFile.h"
#include "uWheelDesign.h"

namespace pulsedisc {

// One file to write and how.
struct TExport {
    std::filesystem::path Path;
    TExportFormat Format = TExportFormat::Bmp;
    TArtworkOptions Artwork;        // every format; the kerf is for SVG, PDF and DXF
    TPdfPage Page = TPdfPage::Fit;  // PDF

    bool operator==(const TExport&) const = default;
};

// The format Path's ending names, or nothing for an ending of none of them.
std::optional<TExportFormat> ExportFormatOf(const std::filesystem::path& Path);

// BMP and PNG files hold the drawn image; the others draw the wheel as shapes.
bool IsRasterFormat(TExportFormat Format);
bool TakesStyle(TExportFormat Format);
bool TakesKerf(TExportFormat Format);
bool TakesLabel(TExportFormat Format);
bool TakesPage(TExportFormat Format);
// The part of Artwork a file of Format takes.
TArtworkOptions ArtworkFor(TExportFormat Format, const TArtworkOptions& Artwork);

// The choices as the command line spells them: "artwork", "exact"; "fit",
// "a4", "letter". Nothing for any other text.
std::optional<TExportStyle> ExportStyleNamed(std::string_view Name);
std::optional<TPdfPage> PdfPageNamed(std::string_view Name);

// The files Paths name, in their order, each with its format and the style and
// page it takes. Throws TError (TErrorKind::Usage) for an ending of no format.
std::vector<TExport> ExportRequests(std::span<const std::filesystem::path> Paths,
                                    const TArtworkOptions& Artwork, std::optional<TPdfPage> Page);
TExport ExportRequest(const std::filesystem::path& Path, const TArtworkOptions& Artwork = {},
                      std::optional<TPdfPage> Page = {});

// The choices a vector file offers beside its format.
enum class TExportChoiceKind {
    Style,  // TExportStyle: every file
    Page,   // TPdfPage: PDF files
};

// The first choice given that none of Exports takes (a style where there is
// no file, a page where none is a PDF), or nothing when each choice given goes
// to a file.
std::optional<TExportChoiceKind> UnusedChoice(std::span<const TExport> Exports,
                                              std::optional<TExportStyle> Style,
                                              std::optional<TPdfPage> Page);

// Adds every export of Design (validated) to Files. Image holds Design's
// full-size image in the exports' artwork options, or nothing: then, if a BMP
// or PNG needs it, it is sized here and drawn into Image during Files' Commit,
// while the first of them is written. Image and Design must outlive Files'
// Commit. Throws like DrawFullSizeImage when the image cannot be had; Commit
// throws so when it cannot be drawn.
void AddExports(TFileBatch& Files, std::span<const TExport> Exports, const TWheelDesign& Design,
                std::optional<TBitmap>& Image);

}  // namespace pulsedisc
