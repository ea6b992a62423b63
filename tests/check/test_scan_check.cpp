// The check of scanned wheels: synthetic scans of the program's own drawings,
// at another resolution, turned, shifted, blurred, grown or shrunk and noisy,
// read as designed with their registration found; damaged ones caught at the
// right track and angle; Otsu's threshold between the two peaks of a scan.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ScanMaker.h"
#include "uCanvas.h"
#include "uCheckJson.h"
#include "uCheckText.h"
#include "uDrawWheel.h"
#include "uErrors.h"
#include "uOtsu.h"
#include "uScanCheck.h"
#include "uWheelGeometry.h"
#include "WheelCases.h"

using namespace pulsedisc;
using pulsedisc::testing::Typed;

namespace {

// A Gray wheel (the outer tracks fine, the inner one turned by nothing but
// the whole wheel) and an index wheel: both read the same turned by no whole
// cell, so a turn of the scan is found without doubt.
TWheelDesign GrayWheel() {
    return ValidDesign(Typed(wtGray, 5, {.OD = "2.0", .ID = "0.5", .Ppi = "300"}));
}
TWheelDesign IndexWheel() {
    return ValidDesign(Typed(wtIndex, 2, {.Rows = {"24"}, .OD = "2.0", .ID = "0.5", .Ppi = "300"}));
}
TWheelDesign NegativeWheel() {
    return ValidDesign(
        Typed(wtGray, 4, {.OD = "2.0", .ID = "0.5", .Ppi = "300", .Negative = true}));
}

// One track of 100 cells, half of them clear out to the outer edge.
TWheelDesign PlainWheel() {
    return ValidDesign(
        Typed(wtUnencoded, 1, {.Rows = {"100"}, .OD = "2.0", .ID = "0.5", .Ppi = "300"}));
}

// A fine ring of 360 cells, 8 pixels wide at its inner edge.
TWheelDesign FineWheel() {
    return ValidDesign(
        Typed(wtUnencoded, 1, {.Rows = {"360"}, .OD = "2.0", .ID = "1.5", .Ppi = "600"}));
}

enum class TWheelKind { Gray, Index, Negative, Plain, Fine };

const TArtworkOptions Exact{TExportStyle::Exact, 0, 0};

double AngleApart(double A, double B) {
    const double D = std::fmod(std::abs(A - B), 360.0);
    return std::min(D, 360.0 - D);
}

std::string Findings(const TCheckReport& R) {
    std::string S;
    for (const TCheckFinding& F : R.Findings)
        S += FindingPlace(F) + F.Text + "\n";
    return S;
}

TEST(ScanCheck, CorrectWheelsReadAsDesignedWithTheirRegistration) {
    using enum TWheelKind;
    const struct {
        const char* Name;
        TWheelKind Wheel;
        TScanMaking Making;
        TArtworkOptions Artwork = {};
    } Cases[] = {
        {"as drawn", Gray, {}},
        {"scaled 1.7", Gray, {.Scale = 1.7}},
        {"scaled 0.8, turned 3", Gray, {.Scale = 0.8, .Turn = 3.0}},
        {"turned 1.3 and shifted",
         Gray,
         {.Scale = 1.2, .Turn = 1.3, .ShiftX = 37.0, .ShiftY = -21.5}},
        {"turned back 2.5", Index, {.Scale = 1.4, .Turn = -2.5}},
        {"blurred to grey", Gray, {.Scale = 1.5, .Turn = 0.7, .Blur = 2}},
        {"grown 2", Index, {.Scale = 1.3, .Turn = 2.0, .Grow = 2, .Blur = 1}},
        {"shrunk 1", Gray, {.Scale = 1.3, .Turn = 1.0, .Grow = -1}},
        {"salt and pepper", Index, {.Scale = 1.5, .Turn = 0.4, .Blur = 1, .Noise = 0.005}},
        {"negative", Negative, {.Scale = 1.4, .Turn = 1.8, .Blur = 1}},
        {"exact style", Gray, {.Scale = 1.6, .Turn = -1.2, .Blur = 1}, Exact},
        {"pixels 1 % taller", Fine, {.Scale = 1.4, .Turn = 0.3, .Blur = 1, .Taller = 1.01}, Exact},
        {"pixels 0.8 % wider", Index, {.Scale = 1.2, .Turn = -1.5, .Taller = 1.0 / 1.008}},
        {"exact style grown", Index, {.Scale = 1.2, .Turn = 0.8, .Grow = 1, .Blur = 1}, Exact},
        // Pixel for pixel as drawn, its hairline outline too thin for the
        // first search: half the rays pass the edge down clear cells.
        {"exact style as drawn", Plain, {.ShiftX = 0.5, .ShiftY = 0.5}, Exact},
        {"exact style filling the scan", Plain, {.ShiftX = 0.5, .ShiftY = 0.5, .Margin = 0}, Exact},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        const TWheelDesign Design = C.Wheel == Index      ? IndexWheel()
                                    : C.Wheel == Negative ? NegativeWheel()
                                    : C.Wheel == Plain    ? PlainWheel()
                                    : C.Wheel == Fine     ? FineWheel()
                                                          : GrayWheel();
        const TColor Filled = Design.Negative ? clWhite : clBlack;
        const TGreyImage Scan = MakeScan(DrawFullSizeImage(Design, C.Artwork), C.Making, Filled);
        TScanOptions Options;
        Options.Check.Artwork = C.Artwork;
        const TCheckReport R = CheckScan(Scan, Design, Options).Report;
        EXPECT_TRUE(R.ReadsAsDesigned()) << Findings(R);
        ASSERT_TRUE(R.Scan.has_value());
        EXPECT_NEAR(R.Scan->CentreX, ScanCentreX(Scan, C.Making), 0.5);
        EXPECT_NEAR(R.Scan->CentreY, ScanCentreY(Scan, C.Making), 0.5);
        // The ring's outer edge grows or shrinks with the rest, and the scale with it.
        const double Ring = C.Artwork.Style == TExportStyle::Exact
                                ? Design.OuterDiameter / 2.0 * Design.PixelsPerInch + 0.5
                                : WheelGeometry(Design, FullSizeSide(Design)).OuterRadius + 1.5;
        const double Scale =
            C.Making.Scale * std::sqrt(C.Making.Taller) * (Ring + C.Making.Grow) / Ring;
        EXPECT_NEAR(R.Scan->Dpi / Design.PixelsPerInch, Scale, 0.004 * Scale);
        EXPECT_NEAR(R.Scan->Aspect, C.Making.Taller, 0.001);
        EXPECT_NEAR(R.Scan->Rotation, C.Making.Turn, 0.1);
        EXPECT_TRUE(R.Scan->OtsuThreshold);
        EXPECT_EQ(R.Scan->ScaleFrom, TScaleSource::OuterRing);
        // The edges are placed, and an exact drawing's growth is measured:
        // the edge offset the making added is what a scan is checked for.
        EXPECT_FALSE(R.Edges.BeyondReach) << Findings(R);
        EXPECT_GT(R.Edges.Lines, 0);
        // A pixel's growth by its 3 x 3 neighbours moves a slanted edge by up
        // to 1.4 pixels.
        if (C.Artwork.Style == TExportStyle::Exact)
            EXPECT_NEAR(R.Edges.OffsetPixels, C.Making.Grow,
                        0.3 + 0.4 * std::abs(C.Making.Grow));
    }
}

// A wheel larger than the image the turn is first read on: the turn found
// there, the whole wheel read turned back by it.
TEST(ScanCheck, LargeWheelTurnedBackAndRead) {
    const TWheelDesign Design =
        ValidDesign(Typed(wtGray, 6, {.OD = "2.0", .ID = "0.5", .Ppi = "1400"}));
    const TScanMaking Making{.Scale = 0.9, .Turn = -2.7, .ShiftX = 15, .Blur = 1};
    const TGreyImage Scan = MakeScan(DrawFullSizeImage(Design), Making, clBlack);
    const TCheckReport R = CheckScan(Scan, Design, {}).Report;
    EXPECT_TRUE(R.ReadsAsDesigned()) << Findings(R);
    EXPECT_NEAR(R.Scan->Rotation, -2.7, 0.03);
    EXPECT_NEAR(R.Scan->CentreX, ScanCentreX(Scan, Making), 0.3);
}

TEST(ScanCheck, ScaleFromTheScannersResolutionSaysHowFarTheRingIsFromTheDesign) {
    const TWheelDesign Design = GrayWheel();
    const TGreyImage Scan =
        MakeScan(DrawFullSizeImage(Design), {.Scale = 2.0, .Turn = 1.0}, clBlack);
    TScanOptions Given;
    Given.GivenDpi = 600.0;
    Given.FileDpi = 300.0;  // the given one wins
    const TCheckReport R = CheckScan(Scan, Design, Given).Report;
    EXPECT_TRUE(R.ReadsAsDesigned()) << Findings(R);
    EXPECT_EQ(R.Scan->ScaleFrom, TScaleSource::GivenDpi);
    EXPECT_DOUBLE_EQ(R.Scan->Dpi, 600.0);
    EXPECT_NEAR(R.Scan->RadiusShare, 1.0, 0.005);

    // Said to be scanned at 618 dpi, the wheel found is 3 % smaller than designed.
    TScanOptions FromFile;
    FromFile.FileDpi = 618.0;
    FromFile.Threshold = 100;
    const TCheckReport Small = CheckScan(Scan, Design, FromFile).Report;
    EXPECT_EQ(Small.Scan->ScaleFrom, TScaleSource::FileDpi);
    EXPECT_NEAR(Small.Scan->RadiusShare, 600.0 / 618.0, 0.005);
    EXPECT_FALSE(Small.Scan->OtsuThreshold);
    EXPECT_EQ(Small.Scan->Threshold, 100);
    const std::string Text = CheckReportText(Small);
    EXPECT_NE(Text.find("from the file's resolution; outer ring at 97.1 % of the design's radius"),
              std::string::npos)
        << Text;
    EXPECT_NE(Text.find("Threshold: 100 (given)"), std::string::npos) << Text;
    const std::string Json = CheckReportJson(Small);
    EXPECT_NE(Json.find("\"scale_from\": \"file-dpi\""), std::string::npos) << Json;
    EXPECT_NE(Json.find("\"threshold_from\": \"given\""), std::string::npos) << Json;
}

// A cell of the drawing blotted with the other colour over most of its area.
void Blot(TBitmap& Image, const TWheelDesign& Design, int Track, int32_t Cell, TColor Colour) {
    const TWheelGeometry G = WheelGeometry(Design, Image.Width());
    const int32_t N = int32_t(DesignedCells(Design, Track).size());
    const double Mid = (G.TrackOuterEdge(Track) + G.TrackInnerEdge(Track)) / 2.0;
    const double From = (Cell - 0.8) * 360.0 / N, To = (Cell - 0.2) * 360.0 / N;
    for (double A = From; A <= To; A += 0.05)
        for (double R = Mid - G.TrackWidth * 0.3; R <= Mid + G.TrackWidth * 0.3; R += 0.5)
            Image.SetPixel(int(std::lround(G.CentreX + R * std::cos(A * M_PI / 180))),
                           int(std::lround(G.CentreY - R * std::sin(A * M_PI / 180))), Colour);
}

TEST(ScanCheck, DamagedWheelsFailNamingTheTrackAndAngle) {
    const struct {
        const char* Name;
        int Track;
        bool Fill;  // a clear cell blotted; otherwise a filled cell missing
    } Cases[] = {{"blotted cell", 2, true}, {"missing cell", 4, false}};
    const TWheelDesign Design = GrayWheel();
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        const std::string Cells = DesignedCells(Design, C.Track);
        const int32_t Cell = int32_t(Cells.find(C.Fill ? '0' : '1', Cells.size() / 3)) + 1;
        TBitmap Drawing = DrawFullSizeImage(Design);
        Blot(Drawing, Design, C.Track, Cell, C.Fill ? clBlack : clWhite);
        const TGreyImage Scan = MakeScan(Drawing, {.Scale = 1.5, .Turn = 2.0, .Blur = 1}, clBlack);
        const TCheckReport R = CheckScan(Scan, Design, {}).Report;
        EXPECT_FALSE(R.ReadsAsDesigned());
        EXPECT_NEAR(R.Scan->Rotation, 2.0, 0.1);
        const double CellAngle = 360.0 / double(Cells.size());
        const double Where = (Cell - 0.5) * CellAngle;
        bool Named = false;
        for (const TCheckFinding& F : R.Findings)
            Named |= F.Severity == TSeverity::Fault && F.Track == C.Track &&
                     AngleApart(F.Angle, Where) <= CellAngle;
        EXPECT_TRUE(Named) << "cell " << Cell << " at " << Where << "°\n" << Findings(R);
    }
}

// A wheel scanned from its back: one fault says so, and it is read mirrored back.
TEST(ScanCheck, WheelScannedFromItsBackIsNamedMirrored) {
    const TWheelDesign Design = GrayWheel();
    const TGreyImage Scan =
        MakeScan(DrawFullSizeImage(Design), {.Scale = 1.3, .Turn = 2.0, .Mirror = true}, clBlack);
    const TCheckReport R = CheckScan(Scan, Design, {}).Report;
    ASSERT_EQ(R.Faults(), 1) << Findings(R);
    EXPECT_EQ(R.Findings[0].Kind, TFindingKind::Mirrored);
    EXPECT_EQ(FindingPlace(R.Findings[0]), "Wheel at 0.00°: ");
    EXPECT_TRUE(R.Scan->Mirrored);
    // Mirrored, the turn counter-clockwise reads clockwise.
    EXPECT_NEAR(R.Scan->Rotation, -2.0, 0.1);
    EXPECT_NE(CheckReportText(R).find("(counter-clockwise when positive), read mirrored back"),
              std::string::npos);
}

TEST(ScanCheck, NoWheelInTheScanIsSaid) {
    const TWheelDesign Design = GrayWheel();
    try {
        CheckScan(TGreyImage(300, 200, 255), Design, {});
        FAIL() << "a blank page was checked";
    } catch (const TError& E) {
        EXPECT_NE(std::string(E.what()).find("no wheel's outer ring is found"), std::string::npos)
            << E.what();
    }
}

// Only half a wheel in the scan (the rest cut away, or its outer edge lost),
// or a wheel running off the scan: its ring gives no scale to check it at. A
// scan too coarse for the cells is no check of them either.
TEST(ScanCheck, ScansThatCannotBeCheckedAreRefused) {
    const TWheelDesign Design = GrayWheel();
    TBitmap Half = DrawFullSizeImage(Design);
    for (int y = Half.Height() / 2 + 1; y < Half.Height(); ++y)
        for (int x = 0; x < Half.Width(); ++x)
            Half.SetPixel(x, y, clWhite);
    const TGreyImage HalfScan = MakeScan(Half, {.Scale = 1.3}, clBlack);
    const TGreyImage OffScan = MakeScan(DrawFullSizeImage(Design),
                                        {.Scale = 1.3, .Margin = -30}, clBlack);
    const TWheelDesign Plain = PlainWheel();
    const TWheelDesign Negative = NegativeWheel();
    const TGreyImage Coarse = MakeScan(DrawFullSizeImage(Plain), {.Scale = 0.3}, clBlack);
    const struct {
        const char* Name;
        const TGreyImage& Scan;
        const char* Said;
        const TWheelDesign& Design;
    } Cases[] = {
        {"half a wheel", HalfScan, "the wheel's outer ring is not found with certainty in the scan "
                                   "(its edge points leave 180° of it without any)",
         Design},
        {"off the scan", OffScan,
         "the wheel runs off the scan: its outer ring, 389.5 px in radius, reaches 29.6 px past "
         "the scan's edge",
         Design},
        {"a positive checked as a negative", HalfScan,
         "on a plain ground; the scan shows a wheel dark on a light ground, as a positive is drawn",
         Negative},
        {"cells under 2 px", Coarse,
         "the scan is too coarse to check: track 1's cells are 1.4 pixels wide in it at the "
         "track's inner edge; scan at 259 dpi or finer",
         Plain},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        try {
            CheckScan(C.Scan, C.Design, {});
            ADD_FAILURE() << "checked";
        } catch (const TError& E) {
            EXPECT_NE(std::string(E.what()).find(C.Said), std::string::npos) << E.what();
        }
    }
    // The scanner's resolution given, half a wheel is checked at it, the
    // ring's doubt said, and the half missing found.
    TScanOptions Given;
    Given.GivenDpi = 390.0;
    const TCheckReport R = CheckScan(HalfScan, Design, Given).Report;
    EXPECT_FALSE(R.ReadsAsDesigned());
    const std::string Text = CheckReportText(R);
    EXPECT_NE(Text.find("; not trusted: its edge points leave 180° of it without any"),
              std::string::npos)
        << Text;
    EXPECT_NE(CheckReportJson(R).find("\"ring_doubt\": \"part-circle\""), std::string::npos);
}

TEST(ScanCheck, WhichImagesAreScans) {
    const TWheelDesign Design = GrayWheel();  // 600 x 600
    EXPECT_FALSE(IsScan(600, 600, Design, 0.0, std::nullopt));
    EXPECT_TRUE(IsScan(600, 600, Design, 600.0, std::nullopt));
    EXPECT_TRUE(IsScan(600, 600, Design, 0.0, 128));
    EXPECT_TRUE(IsScan(601, 600, Design, 0.0, std::nullopt));
}

TEST(Otsu, ThresholdLiesBetweenThePeaks) {
    const struct {
        int Dark, Light;
        uint64_t DarkCount, LightCount;
        int Least, Most;
    } Cases[] = {
        {0, 255, 100, 900, 0, 254},      // two levels alone: anywhere between
        {30, 220, 5000, 1000, 30, 219},  // uneven peaks
        {90, 110, 10, 10, 90, 109},
    };
    for (const auto& C : Cases) {
        TGreyHistogram H{};
        // Each peak spread a little, as a scanner spreads it.
        for (int d = -3; d <= 3; ++d) {
            H[size_t(std::clamp(C.Dark + d, 0, 255))] += C.DarkCount;
            H[size_t(std::clamp(C.Light + d, 0, 255))] += C.LightCount;
        }
        const int T = OtsuThreshold(H);
        EXPECT_GE(T, C.Least + 3 * (C.Dark > 0));
        EXPECT_LE(T, C.Most - 3 * (C.Light < 255));
    }
    TGreyHistogram One{};
    One[200] = 50;
    EXPECT_EQ(OtsuThreshold(One), 127);
}

}  // namespace
