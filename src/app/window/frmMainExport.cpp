// Export...: the wheel as a PNG, SVG, PDF, DXF or BMP file, the format chosen by
// the name's ending, by the rules the command line follows (uExport).
#include <cctype>
#include <span>
#include <string>
#include <vector>

#include "frmMain.h"
#include "uBusyCursor.h"
#include "uDialogs.h"
#include "uExactGeometry.h"
#include "uExport.h"
#include "uNumberText.h"
#include "uReplaceFile.h"

namespace pulsedisc {

void TMain::mnuExportClick() {
    // The entries are checked first, as for Save Pulsedisc As.
    if (!DrawPreview()) return;
    constexpr const char* Failed = "The file could not be exported";
    // A name of no format is refused with the reason before the question
    // about replacing a file of that name.
    const std::optional<QString> Chosen = ChooseFileToWrite(
        ExportFilter, ExportSuffix, ExportFileName,
        [](const QString& Name) { ExportRequest(LocalPath(Name)); }, Failed);
    if (!Chosen) return;

    try {
        const std::filesystem::path Path = LocalPath(*Chosen);
        const std::optional<TExportFormat> Format = ExportFormatOf(Path);
        // An image is drawn as the window's artwork options say; a vector
        // file's options start from them.
        TArtworkOptions Artwork = ArtworkOptions;
        std::optional<TPdfPage> Page;
        if (Format && !IsRasterFormat(*Format)) {
            const std::optional<TExportChoice> Choice = Dialogs().GetExportOptions(
                this, *Format, {ArtworkOptions.Style, ExportChoice.Page});
            if (!Choice) return;
            ExportChoice = *Choice;
            // Another style chosen for this file draws it without the offsets;
            // the minimum feature, the mirror and the label stay.
            if (Choice->Style != ArtworkOptions.Style) {
                Artwork = {Choice->Style};
                Artwork.MinFeatureMm = ArtworkOptions.MinFeatureMm;
                Artwork.Mirror = ArtworkOptions.Mirror;
                Artwork.Label = ArtworkOptions.Label;
            }
            if (TakesPage(*Format)) Page = Choice->Page;
        }
        const TExport Export = ExportRequest(Path, Artwork, Page);
        // An image file holds the full-size image, drawn anew as for a save.
        const bool Raster = IsRasterFormat(Export.Format);
        if (Raster && !WheelBitmapCurrent && !mnuGenerateWheelClick()) return;

        TBusyCursor Busy;
        TFileBatch Files;
        AddExports(Files, std::span(&Export, 1), WheelDesign, WheelBitmap);
        Files.Commit();
        ConfirmSaved(*Chosen, Raster
                                  ? ImageFacts()
                                  : QString::fromStdString(
                                        FormatDiameter(WheelDesign.OuterDiameter) + " in across"));
        // The next save, export or print draws the image again.
        if (Raster) WheelBitmapCurrent = false;
        if (!Raster) WarnOfNarrowFeatures(Export.Artwork);
    } catch (...) {
        ReportFailure(Failed);
    }
}

void TMain::WarnOfNarrowFeatures(const TArtworkOptions& Artwork) {
    const double MinFeatureMm = Artwork.MinFeatureMm;
    if (MinFeatureMm <= 0) return;
    const std::vector<TNarrowTrack> Narrow = NarrowTracks(WheelDesign, Artwork, MinFeatureMm);
    if (Narrow.empty()) return;
    QString Detail;
    for (const TNarrowTrack& Track : Narrow) {
        std::string Line = NarrowTrackText(Track, MinFeatureMm);
        Line[0] = char(std::toupper(static_cast<unsigned char>(Line[0])));
        Detail += (Detail.isEmpty() ? QString() : QStringLiteral("\n")) +
                  QString::fromStdString(Line) + QStringLiteral(".");
    }
    Dialogs().ShowDetailedMessage(
        this,
        QStringLiteral("The file is written, but the workshop may not make every feature."),
        Detail);
}

}  // namespace pulsedisc
