#include "uScanCheck.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "uCheckText.h"
#include "uErrors.h"
#include "uExactGeometry.h"
#include "uNumberText.h"
#include "uOtsu.h"
#include "uUnits.h"
#include "uWheelGeometry.h"

namespace pulsedisc {

namespace {

// A resolution in the file is used when the ring found lies within this share
// of the design's radius at it: many programs write 72 dpi into every file.
constexpr double FileDpiTolerance = 0.10;
// A ring reaching further past the scan's edge than this many pixels, and
// this share of its radius, runs off the scan.
constexpr double OffScanPixels = 2.0;
constexpr double OffScanShare = 0.005;
// Cells narrower than this many scan pixels at a track's inner edge cannot be
// read in their middle: the scan is too coarse. It is asked for at twice that.
constexpr double LeastCellScanPixels = 2.0;
// The turn is first read on an image of at most this many pixels a side.
constexpr int32_t TurnReadingSide = 2400;

// Where the full-size image's outer edge lies: its centre and radius from the
// top left corner, as the renderer draws it.
struct TDrawnRing {
    double Centre = 0.0;
    double Radius = 0.0;
};

TDrawnRing DrawnRing(const TWheelDesign& Design, const TArtworkOptions& Artwork, int32_t Side) {
    const TWheelGeometry Geometry = WheelGeometry(Design, Side);
    // The wheel is drawn about the middle of pixel (Side / 2, Side / 2); its
    // outer outline is the 3-pixel pen's stroke, or in the exact style a
    // 1-pixel outline on the outer diameter.
    const double Outer = Artwork.Style == TExportStyle::Exact
                             ? double(Design.OuterDiameter) / 2.0 * Design.PixelsPerInch + 0.5
                             : Geometry.OuterRadius + FullSizePenWidth / 2.0;
    return {Geometry.CentreX + 0.5, Outer};
}

// The least turn that takes Cells onto themselves, in cells: the pattern's period.
int32_t PeriodCells(const std::string& Cells) {
    const size_t N = Cells.size();
    std::vector<size_t> Border(N + 1, 0);
    for (size_t i = 1, k = 0; i < N; ++i) {
        while (k > 0 && Cells[i] != Cells[k])
            k = Border[k];
        if (Cells[i] == Cells[k]) ++k;
        Border[i + 1] = k;
    }
    const size_t Period = N - Border[N];
    return int32_t(N % Period == 0 ? Period : N);
}

// The turn every track shares, from the track least alike to itself when
// turned: its offset is the one no whole turn of a period leaves in doubt.
// None when no coded track could be read.
std::optional<double> SharedTurn(const TCheckReport& Report, const TWheelDesign& Design) {
    double Best = 0.0;
    std::optional<double> Turn;
    for (const TTrackCheck& Track : Report.Tracks) {
        if (Track.Cells == 0 || Track.State == TTrackState::Unreadable ||
            Track.State == TTrackState::Blank)
            continue;
        const double Period = 360.0 * PeriodCells(DesignedCells(Design, Track.Track)) / Track.Cells;
        if (Period > Best) Best = Period, Turn = Track.Offset;
    }
    return Turn;
}

double Signed180(double Degrees) {
    double A = std::fmod(Degrees, 360.0);
    if (A > 180.0) A -= 360.0;
    if (A <= -180.0) A += 360.0;
    return A;
}

enum class TMirroring { AsScanned, Mirrored };

struct TPlacedRead {
    TBitmap Image;
    TCheckReport Report;
    double Rotation = 0.0;  // the turn found, degrees counter-clockwise
};

// The scan laid onto the design's full-size image as placed, read once to
// find the turn every track shares (on a smaller image when the full one is
// large: the design drawn at a lower resolution places the turn as well as
// the check needs it, and the full read measures what is left), then turned
// back by it and read again.
TPlacedRead ReadPlaced(const TSmoothedScan& Smoothed, const TWheelDesign& Design,
                      const TCheckOptions& CheckOptions, TScanPlacement Placement,
                      int32_t Threshold, uint8_t Paper) {
    const int32_t Side = FullSizeSide(Design);
    const double ImageDpi = double(Design.PixelsPerInch);
    TPlacedRead Result;
    std::optional<double> Turn;
    if (Side > TurnReadingSide) {
        TWheelDesign Small = Design;
        Small.PixelsPerInch = std::max(1, Design.PixelsPerInch * TurnReadingSide / Side);
        const int32_t SmallSide = FullSizeSide(Small);
        const TDrawnRing SmallRing = DrawnRing(Small, CheckOptions.Artwork, SmallSide);
        TScanPlacement SmallPlacement = Placement;
        SmallPlacement.ImageCentre = SmallRing.Centre;
        SmallPlacement.Scale = Placement.Scale * ImageDpi / Small.PixelsPerInch;
        const TBitmap Image = ResampleScan(Smoothed, SmallSide, SmallPlacement, Threshold, Paper);
        Turn = SharedTurn(CheckWheel(Image, Small, CheckOptions), Design);
    }
    if (!Turn) {
        Result.Image = ResampleScan(Smoothed, Side, Placement, Threshold, Paper);
        Turn = SharedTurn(CheckWheel(Result.Image, Design, CheckOptions), Design);
    }
    // The image read is the scan turned back by the placement's rotation, or
    // mirrored, turned on by it: the turn found is undone the other way.
    const double Sign = Placement.Mirrored ? -1.0 : 1.0;
    Placement.Rotation = Sign * Turn.value_or(0.0);
    Result.Image = ResampleScan(Smoothed, Side, Placement, Threshold, Paper);
    Result.Report = CheckWheel(Result.Image, Design, CheckOptions);
    // What turn is left, each track's offset now a small part of a cell: their
    // mean, each weighed by the edges it was measured on, refines the turn reported.
    double Left = 0.0, Edges = 0.0;
    for (const TTrackCheck& Track : Result.Report.Tracks)
        if (Track.Cells > 0 && Track.State == TTrackState::Ok) {
            const double Weight = Track.Mid.FilledRuns + Track.Mid.ClearRuns;
            Left += Weight * Track.Offset;
            Edges += Weight;
        }
    Result.Rotation = Signed180(Placement.Rotation + Sign * (Edges > 0.0 ? Left / Edges : 0.0));
    return Result;
}

}  // namespace

bool IsScan(int32_t Width, int32_t Height, const TWheelDesign& Design, double GivenDpi,
            std::optional<int32_t> Threshold) {
    return GivenDpi > 0.0 || Threshold || ImageSizeFault(Width, Height, Design).has_value();
}

TScanCheck CheckScan(const TGreyImage& Scan, const TWheelDesign& Design,
                     const TScanOptions& Options) {
    TScanRegistration Reg;
    Reg.OtsuThreshold = !Options.Threshold;
    Reg.Threshold = Options.Threshold ? std::clamp(*Options.Threshold, 0, MaxThreshold)
                                      : OtsuThreshold(GreyHistogram(Scan));
    const bool DarkFilled = !Design.Negative;
    const std::optional<TRingFound> Ring = FindScanRing(Scan, Reg.Threshold, DarkFilled);
    if (!Ring) {
        // A positive checked as a negative, or the other way, is the likely slip.
        const bool OtherWay = FindScanRing(Scan, Reg.Threshold, !DarkFilled).has_value();
        RaiseError(TErrorKind::File,
                   "no wheel's outer ring is found in the scan (" + std::to_string(Scan.Width()) +
                       " x " + std::to_string(Scan.Height()) + " pixels, threshold " +
                       std::to_string(Reg.Threshold) +
                       "): the whole disc must lie in the scan, on a plain ground" +
                       (!OtherWay        ? ""
                        : Design.Negative ? "; the scan shows a wheel dark on a light ground, as "
                                            "a positive is drawn"
                                          : "; the scan shows a wheel light on a dark ground, as "
                                            "a negative is drawn"));
    }
    // The part of the wheel past the scan's edge would be read as the paper.
    const double Past = std::max({Ring->Radius - Ring->CentreX, Ring->Radius - Ring->CentreY,
                                  Ring->CentreX + Ring->Radius - Scan.Width(),
                                  Ring->CentreY + Ring->Radius - Scan.Height()});
    if (Past > OffScanPixels + OffScanShare * Ring->Radius)
        RaiseError(TErrorKind::File, "the wheel runs off the scan: its outer ring, " +
                                         FormatFixed(Ring->Radius, 1, 1) +
                                         " px in radius, reaches " + FormatFixed(Past, 1, 1) +
                                         " px past the scan's edge; the whole disc must lie in "
                                         "the scan");
    Reg.CentreX = Ring->CentreX;
    Reg.CentreY = Ring->CentreY;
    Reg.RadiusPixels = Ring->Radius;
    Reg.EdgePoints = Ring->Points;
    Reg.RingDoubt = Ring->Doubt;
    Reg.RingGap = Ring->Gap;
    Reg.Aspect = Ring->Aspect;

    const TDrawnRing Drawn = DrawnRing(Design, Options.Check.Artwork, FullSizeSide(Design));
    // The image's pixels per inch, as drawn: the scan's dpi maps onto it.
    const double ImageDpi = double(Design.PixelsPerInch);
    double Scale = Ring->Radius / Drawn.Radius;  // scan pixels per image pixel
    const double FileShare = Options.FileDpi > 0.0 ? Scale / (Options.FileDpi / ImageDpi) : 1.0;
    const bool FileDpiHolds = std::abs(FileShare - 1.0) <= FileDpiTolerance;
    // A ring in doubt neither gives the scale nor bears out the file's: only
    // the scanner's resolution, given, is taken without it.
    if (Ring->Doubt != TRingDoubt::None && Options.GivenDpi <= 0.0)
        RaiseError(TErrorKind::File,
                   "the wheel's outer ring is not found with certainty in the scan (" +
                       RingDoubtText(Reg) +
                       "), and the scale is taken from it: the whole disc must lie in the scan "
                       "on a plain ground, its outer edge showing all round; or give the "
                       "scanner's resolution");
    if (Options.GivenDpi <= 0.0 && Options.FileDpi > 0.0 && !FileDpiHolds)
        Reg.IgnoredFileDpi = Options.FileDpi;
    if (Options.GivenDpi > 0.0 || (Options.FileDpi > 0.0 && FileDpiHolds)) {
        Reg.ScaleFrom = Options.GivenDpi > 0.0 ? TScaleSource::GivenDpi : TScaleSource::FileDpi;
        Reg.Dpi = Options.GivenDpi > 0.0 ? Options.GivenDpi : Options.FileDpi;
        Scale = Reg.Dpi / ImageDpi;
        Reg.RadiusShare = Ring->Radius / (Drawn.Radius * Scale);
    } else {
        Reg.ScaleFrom = TScaleSource::OuterRing;
        Reg.Dpi = Scale * ImageDpi;
        Reg.RadiusShare = 1.0;
    }
    Reg.MicrometresPerPixel = MicrometresPerInch / Reg.Dpi;
    // Cells of a pixel or two in the scan read as grey smears: not faults of the wheel.
    const TWheelGeometry Geometry = WheelGeometry(Design, FullSizeSide(Design));
    for (int k = 1; k <= Design.TrackCount; ++k) {
        const size_t Cells = DesignedCells(Design, k).size();
        if (Cells == 0) continue;
        const double CellPixels =
            2.0 * std::numbers::pi * std::max(Geometry.TrackInnerEdge(k), 0) / double(Cells) * Scale;
        if (CellPixels >= LeastCellScanPixels) continue;
        RaiseError(TErrorKind::File,
                   "the scan is too coarse to check: track " + std::to_string(k) +
                       "'s cells are " + FormatFixed(CellPixels, 1, 1) +
                       " pixels wide in it at the track's inner edge; scan at " +
                       std::to_string(std::lround(std::ceil(
                           Reg.Dpi * 2.0 * LeastCellScanPixels / std::max(CellPixels, 0.01)))) +
                       " dpi or finer");
    }

    TCheckOptions CheckOptions = Options.Check;
    CheckOptions.Source = TImageSource::Scan;
    const uint8_t Paper = DarkFilled ? 255 : 0;
    const TSmoothedScan Smoothed(Scan);
    // Read as it lies, or mirrored back.
    auto Read = [&](TMirroring Mirroring) {
        TScanPlacement Placement{Drawn.Centre, Ring->CentreX, Ring->CentreY, Scale, 0.0,
                                 Ring->Aspect, Mirroring == TMirroring::Mirrored};
        return ReadPlaced(Smoothed, Design, CheckOptions, Placement, Reg.Threshold, Paper);
    };
    TPlacedRead Result = Read(TMirroring::AsScanned);
    // A wheel scanned from its back reads mirrored: when read mirrored back it reads
    // as designed, that is the one fault named.
    if (!Result.Report.ReadsAsDesigned()) {
        TPlacedRead Back = Read(TMirroring::Mirrored);
        if (Back.Report.ReadsAsDesigned()) {
            Result = std::move(Back);
            Reg.Mirrored = true;
            Result.Report.Findings.insert(
                Result.Report.Findings.begin(),
                TCheckFinding{TFindingKind::Mirrored, TSeverity::Fault, 0, 0.0, Drawn.Radius,
                              "the scan shows the wheel mirrored, as seen from its back (a film "
                              "laid printed side up, or a wheel made mirrored): read "
                              "mirrored back, it reads as designed"});
        }
    }
    Reg.Rotation = Result.Rotation;
    Result.Report.Scan = Reg;
    return {std::move(Result.Image), std::move(Result.Report)};
}

}  // namespace pulsedisc
