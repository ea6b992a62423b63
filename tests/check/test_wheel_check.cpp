// The wheel check: correct wheels of every type read as designed; damaged
// drawings are caught with the right track and angle named; a design too dense
// for its resolution is unreadable, and says why.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <regex>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "uCanvas.h"
#include "uCheckText.h"
#include "uCircleReading.h"
#include "uDrawWheel.h"
#include "uTrackRows.h"
#include "uValidation.h"
#include "uWheelCheck.h"
#include "WheelCases.h"

using namespace pulsedisc;

namespace {

struct TWheel {
    int Type = wtUnencoded;
    int Tracks = 1;
    std::vector<std::string> TrackTexts;  // "-" for a blank track
    std::string PixIn = "600";
    int Direction = drIncrCW;
    bool Negative = false;
    std::string OD = "2.0";
    std::string ID = "0.5";
};

TWheelDesign DesignOf(const TWheel& W) {
    TWheelInputs In;
    In.WheelTypeIndex = W.Type;
    In.NumTracksText = std::to_string(W.Tracks);
    In.PixInText = W.PixIn;
    In.ODText = W.OD;
    In.IDText = W.ID;
    In.DirectionIndex = W.Direction;
    In.Negative = W.Negative;
    // Gray and binary rows hold fixed counts: validation reads them back.
    for (int k = 1; k <= W.Tracks; ++k)
        if (W.Type == wtBinary) In.TrackTexts[k] = std::to_string(1 << (W.Tracks - k + 1));
    for (size_t i = 0; i < W.TrackTexts.size(); ++i) {
        const int k = int(i) + 1;
        if (W.TrackTexts[i] == "-")
            In.NoCode[k] = true;
        else
            In.TrackTexts[k] = W.TrackTexts[i];
    }
    return ValidDesign(In);
}

// Track k's cells, cell by cell, as a custom wheel would take them.
std::string PatternOf(const TWheelDesign& D, int k) {
    std::string S;
    for (int32_t i = 1; i <= D.CellCounts[k]; ++i)
        S += CellDrawnFilled(D, k, i) ? '1' : '0';
    return S;
}

// Each cell made Factor cells.
std::string Finer(const std::string& Pattern, int Factor) {
    std::string S;
    for (const char C : Pattern)
        S += std::string(size_t(Factor), C);
    return S;
}

// Turned Shift cells counter-clockwise.
std::string Turn(const std::string& Pattern, int Shift) {
    const int N = int(Pattern.size());
    std::string S(Pattern.size(), '0');
    for (int i = 0; i < N; ++i)
        S[size_t(i)] = Pattern[size_t(((i - Shift) % N + N) % N)];
    return S;
}

// A custom wheel of the same size as Design with the given tracks.
TWheelDesign CustomLike(const TWheelDesign& Design, const std::vector<std::string>& Tracks) {
    TWheel W;
    W.Type = wtCustom;
    W.Tracks = int(Tracks.size());
    W.TrackTexts = Tracks;
    W.PixIn = std::to_string(Design.PixelsPerInch);
    W.OD = std::to_string(Design.OuterDiameter);
    W.ID = std::to_string(Design.InnerDiameter);
    return DesignOf(W);
}

std::vector<TCheckFinding> FindingsOf(const TCheckReport& R, TFindingKind Kind, int Track) {
    std::vector<TCheckFinding> Found;
    for (const TCheckFinding& F : R.Findings)
        if (F.Kind == Kind && F.Track == Track) Found.push_back(F);
    return Found;
}

std::string Text(const TCheckReport& R) {
    return CheckReportText(R);
}

}  // namespace

TEST(WheelCheck, CorrectWheelsOfEveryTypeReadAsDesigned) {
    const struct {
        const char* Name;
        TWheel Wheel;
    } Cases[] = {
        {"unencoded", {wtUnencoded, 1, {"360"}, "1200"}},
        {"unencoded, blank tracks",
         {wtUnencoded, 4, {"100", "-", "37", "-"}, "600", drIncrCW, false, "2.5", "0.4"}},
        {"index", {wtIndex, 2, {"64"}}},
        {"quadrature", {wtQuadrature, 3, {"50"}}},
        {"quadrature, odd count", {wtQuadrature, 2, {"45"}}},
        {"Gray", {wtGray, 8, {}, "1200"}},
        {"Gray counter-clockwise, negative", {wtGray, 5, {}, "600", drIncrCCW, true}},
        {"binary", {wtBinary, 6, {}, "600"}},
        {"binary counter-clockwise", {wtBinary, 4, {}, "600", drIncrCCW}},
        {"custom", {wtCustom, 3, {"110100100010000", "-", "1011"}}},
        {"custom, negative", {wtCustom, 2, {"1", "0001"}, "300", drIncrCW, true}},
    };
    for (const auto& Case : Cases) {
        const TWheelDesign Design = DesignOf(Case.Wheel);
        const TCheckReport R = CheckWheel(DrawFullSizeImage(Design), Design);
        EXPECT_TRUE(R.ReadsAsDesigned()) << Case.Name << "\n" << Text(R);
        ASSERT_EQ(int(R.Tracks.size()), Design.TrackCount) << Case.Name;
        for (const TTrackCheck& T : R.Tracks) {
            const bool Blank = Design.CellCounts[T.Track] == 0;
            EXPECT_EQ(T.State, Blank ? TTrackState::Blank : TTrackState::Ok)
                << Case.Name << ", track " << T.Track;
            if (Blank) continue;
            EXPECT_EQ(T.Mid.CellsWrong, 0) << Case.Name;
            EXPECT_EQ(T.Inner.CellsWrong, 0) << Case.Name;
            EXPECT_LT(std::abs(T.Offset) * M_PI / 180 * T.Mid.Radius, 1.0) << Case.Name;
            // The pen widens every filled run by 3 pixels.
            const double Widened =
                T.DesignedDuty + 3.0 * T.Mid.FilledRuns / (2 * M_PI * T.Mid.Radius);
            if (T.FilledCells < T.Cells) {
                EXPECT_NEAR(T.Mid.Duty, Widened, 0.01) << Case.Name;
            }
        }
        if (Design.WheelType == wtGray || Design.WheelType == wtBinary ||
            Design.WheelType == wtQuadrature) {
            EXPECT_TRUE(R.Code.Read && R.Code.Ok) << Case.Name << "\n" << Text(R);
            EXPECT_EQ(R.Code.PositionsRead, R.Code.Positions) << Case.Name;
        }
        if (Design.WheelType == wtQuadrature) {
            EXPECT_NEAR(R.Code.Phase, 90.0, 5.0) << Case.Name;
        }
    }
}

// Exact images read as designed, their duty cycles the design's (with the edge
// offset); no pen warning. Checked with another offset than drawn, the duty
// cycle is a fault.
TEST(WheelCheck, ExactImagesHoldTheirDutyCycles) {
    const struct {
        const char* Name;
        TWheel Wheel;
        double Drawn, Checked;  // edge offsets, micrometres
        bool Reads;
    } Cases[] = {
        {"the window's default wheel, 1024 cells", {wtUnencoded, 1, {"1024"}, "1200"}, 0, 0, true},
        {"Gray 8", {wtGray, 8, {}, "1200"}, 0, 0, true},
        {"Gray counter-clockwise, negative",
         {wtGray, 5, {}, "600", drIncrCCW, true},
         -20,
         -20,
         true},
        {"custom, offset out", {wtCustom, 2, {"110100100010000", "1011"}}, 40, 40, true},
        {"100 cells, offset out", {wtUnencoded, 1, {"100"}, "1200"}, 50, 50, true},
        {"100 cells, offset not the one drawn", {wtUnencoded, 1, {"100"}, "1200"}, 50, 0, false},
        {"100 cells, drawn without the offset", {wtUnencoded, 1, {"100"}, "1200"}, 0, -50, false},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        const TWheelDesign Design = DesignOf(Case.Wheel);
        const TArtworkOptions Drawn{TExportStyle::Exact, Case.Drawn, 0};
        const TArtworkOptions Checked{TExportStyle::Exact, Case.Checked, 0};
        const TCheckReport R = CheckWheel(DrawFullSizeImage(Design, Drawn), Design, {0, Checked});
        EXPECT_EQ(R.ReadsAsDesigned(), Case.Reads) << Text(R);
        const bool DutyFault =
            std::any_of(R.Findings.begin(), R.Findings.end(), [](const TCheckFinding& F) {
                return F.Kind == TFindingKind::DutyCycle && F.Severity == TSeverity::Fault;
            });
        EXPECT_EQ(DutyFault, !Case.Reads) << Text(R);
        for (const TCheckFinding& F : R.Findings)
            EXPECT_FALSE(F.Kind == TFindingKind::DutyCycle && F.Severity == TSeverity::Warning)
                << F.Text;
        if (!Case.Reads) continue;
        for (const TTrackCheck& T : R.Tracks) {
            EXPECT_EQ(T.State, TTrackState::Ok) << "track " << T.Track;
            EXPECT_EQ(T.Mid.CellsWrong + T.Inner.CellsWrong, 0) << "track " << T.Track;
        }
    }
}

// A drawing spoilt on purpose is caught, the track and the angle named.
TEST(WheelCheck, OneCellFlippedByHand) {
    const TWheelDesign Design = DesignOf({wtUnencoded, 2, {"64", "24"}});
    TBitmap Image = DrawFullSizeImage(Design);
    // Cell 11 of track 1 (56.25 to 61.875 degrees) is clear: fill it as a
    // paint program would.
    const TWheelGeometry G = WheelGeometry(Design, Image.Width());
    const double Middle = 59.0625 * M_PI / 180,
                 R = (G.TrackOuterEdge(1) + G.TrackInnerEdge(1)) / 2.0;
    TCanvas Canvas(Image);
    Canvas.SetBrushColor(clBlack);
    Canvas.FloodFill(G.CentreX + int(std::lround(R * std::cos(Middle))),
                     G.CentreY - int(std::lround(R * std::sin(Middle))), clBlack);
    Canvas.Flush();

    const TCheckReport Report = CheckWheel(Image, Design);
    EXPECT_FALSE(Report.ReadsAsDesigned());
    EXPECT_EQ(Report.Tracks[0].State, TTrackState::Wrong);
    EXPECT_EQ(Report.Tracks[1].State, TTrackState::Ok);
    const auto Cells = FindingsOf(Report, TFindingKind::CellWrong, 1);
    ASSERT_EQ(Cells.size(), 2u) << Text(Report);  // mid-track and near the inner edge
    for (const TCheckFinding& F : Cells) {
        EXPECT_NEAR(F.Angle, 59.0625, 0.05);
        EXPECT_NE(F.Text.find("cell 11 "), std::string::npos) << F.Text;
        EXPECT_NE(F.Text.find("reads filled"), std::string::npos) << F.Text;
    }
    EXPECT_EQ(Report.Tracks[0].Mid.FilledRuns, 31);  // cells 10 to 12 run together
    EXPECT_EQ(Report.Findings.front().Track, 1);
}

TEST(WheelCheck, TrackTurnedByOneCell) {
    const TWheelDesign Design = DesignOf({wtCustom, 2, {"1101000100", "110010"}});
    const TWheelDesign Drawn = CustomLike(Design, {"1101000100", Turn("110010", 1)});
    const TCheckReport Report = CheckWheel(DrawFullSizeImage(Drawn), Design);
    EXPECT_EQ(Report.Tracks[0].State, TTrackState::Ok);
    EXPECT_EQ(Report.Tracks[1].State, TTrackState::Wrong);
    EXPECT_NEAR(Report.Tracks[1].Offset, 60.0, 0.05);
    const auto Turned = FindingsOf(Report, TFindingKind::Turned, 2);
    ASSERT_EQ(Turned.size(), 1u) << Text(Report);
    EXPECT_NE(Turned[0].Text.find("° (1 cell) counter-clockwise"), std::string::npos)
        << Turned[0].Text;
    // Nothing else is blamed: the cells are as designed once turned back.
    EXPECT_EQ(Report.Faults(), 1) << Text(Report);
}

TEST(WheelCheck, CustomTrackMirrored) {
    const TWheelDesign Design = DesignOf({wtCustom, 1, {"1101000100"}});
    const TWheelDesign Drawn = CustomLike(Design, {"0010001011"});
    const TCheckReport Report = CheckWheel(DrawFullSizeImage(Drawn), Design);
    EXPECT_EQ(FindingsOf(Report, TFindingKind::Mirrored, 1).size(), 1u) << Text(Report);
    EXPECT_EQ(Report.Faults(), 1) << Text(Report);
}

TEST(WheelCheck, CounterClockwiseWheelReadAsClockwise) {
    for (const int Type : {wtGray, wtBinary}) {
        const TWheelDesign Design = DesignOf({Type, 4, {}, "600", drIncrCW});
        const TWheelDesign Drawn = DesignOf({Type, 4, {}, "600", drIncrCCW});
        const TCheckReport Report = CheckWheel(DrawFullSizeImage(Drawn), Design);
        EXPECT_FALSE(Report.ReadsAsDesigned());
        EXPECT_TRUE(Report.Code.Read);
        const auto Direction = FindingsOf(Report, TFindingKind::Direction, 0);
        ASSERT_EQ(Direction.size(), 1u) << Text(Report);
        EXPECT_NE(Direction[0].Text.find("count down as the wheel turns clockwise"),
                  std::string::npos);
        // The steps themselves are sound: only the direction is wrong.
        EXPECT_EQ(FindingsOf(Report, TFindingKind::CodeOrder, 0).size(), 0u) << Text(Report);
        EXPECT_EQ(Report.Code.Glitches, 0);
    }
}

// A Gray wheel's tracks have the cells their rows show (16/8/4/2 on four
// tracks); the code's sixteen positions are said apart.
TEST(WheelCheck, GrayTracksCountCellsAsTheirRowsDo) {
    const TWheelDesign Design = DesignOf({wtGray, 4, {}});
    const TCheckReport Report = CheckWheel(DrawFullSizeImage(Design), Design);
    EXPECT_TRUE(Report.ReadsAsDesigned()) << Text(Report);
    const TTrackRows Rows = TrackRowsFor(wtGray, 4);
    for (int k = 1; k <= 4; ++k) {
        const TTrackCheck& Track = Report.Tracks[size_t(k - 1)];
        EXPECT_EQ(std::to_string(Track.Cells), std::string(Rows.Rows[k].FixedText))
            << "track " << k;
        EXPECT_EQ(Track.FilledCells * 2, Track.Cells) << "track " << k;
        EXPECT_NE(Text(Report).find(std::string(Rows.Rows[k].FixedText) + " cells"),
                  std::string::npos);
    }
    EXPECT_EQ(Report.Code.Positions, 16);
    EXPECT_EQ(Report.Code.PositionsRead, 16);
}

TEST(WheelCheck, TwoBitStepOnAGrayWheel) {
    const TWheelDesign Design = DesignOf({wtGray, 4, {}});
    // Track 3 (bit 2) is steady over positions 4 to 11; filling cell 9 of it
    // (the 9th sixteenth, 180 to 202.5 degrees) makes two bits change at both
    // of that cell's edges.
    std::vector<std::string> Tracks;
    for (int k = 1; k <= 4; ++k)
        Tracks.push_back(PatternOf(Design, k));
    ASSERT_EQ(Tracks[2].substr(4, 8), "11111111");
    Tracks[2][8] = '0';
    const TCheckReport Report = CheckWheel(DrawFullSizeImage(CustomLike(Design, Tracks)), Design);
    EXPECT_FALSE(Report.ReadsAsDesigned());
    EXPECT_EQ(Report.Tracks[2].State, TTrackState::Wrong);
    const auto Glitches = FindingsOf(Report, TFindingKind::CodeGlitch, 0);
    ASSERT_EQ(Glitches.size(), 2u) << Text(Report);
    EXPECT_NEAR(Glitches[0].Angle, 180.0, 0.5);
    EXPECT_NEAR(Glitches[1].Angle, 202.5, 0.5);
    EXPECT_NE(Glitches[0].Text.find("2 bits change at once"), std::string::npos)
        << Glitches[0].Text;
    EXPECT_EQ(Report.Code.Glitches, 2);
    // Code 1100 of position 9 is never read.
    bool Missing = false;
    for (const TCheckFinding& F : FindingsOf(Report, TFindingKind::CodeOrder, 0))
        Missing = Missing || F.Text.find("code 1100 is missing") != std::string::npos;
    EXPECT_TRUE(Missing) << Text(Report);
}

TEST(WheelCheck, QuadraturePairHalfACellOff) {
    const TWheelDesign Design = DesignOf({wtQuadrature, 2, {"32"}});
    // Drawn with cells half as wide, track 2 turned by one of them.
    const TWheelDesign Drawn = CustomLike(
        Design, {Finer(PatternOf(Design, 1), 2), Turn(Finer(PatternOf(Design, 2), 2), 1)});
    const TCheckReport Report = CheckWheel(DrawFullSizeImage(Drawn), Design);
    EXPECT_FALSE(Report.ReadsAsDesigned());
    EXPECT_NEAR(Report.Code.Phase, 135.0, 3.0) << Text(Report);
    const auto Phase = FindingsOf(Report, TFindingKind::Phase, 0);
    ASSERT_EQ(Phase.size(), 1u) << Text(Report);
    const auto Turned = FindingsOf(Report, TFindingKind::Turned, 2);
    ASSERT_EQ(Turned.size(), 1u) << Text(Report);
    EXPECT_NE(Turned[0].Text.find("(half a cell) counter-clockwise"), std::string::npos)
        << Turned[0].Text;
    EXPECT_NEAR(Turned[0].Angle, 360.0 / 64 / 2, 0.05);
    EXPECT_EQ(Report.Tracks[0].State, TTrackState::Ok);
}

TEST(WheelCheck, TooDenseTrackIsUnreadableAndSaysWhy) {
    // 2 inches at 1200 pixels per inch; 1024 cells on the track next to the hub
    // are under 2.2 pixels wide, narrower than the pen.
    const TWheelDesign Design =
        DesignOf({wtUnencoded, 8, {"32", "32", "32", "32", "32", "32", "32", "1024"}, "1200"});
    const TCheckReport Report = CheckWheel(DrawFullSizeImage(Design), Design);
    EXPECT_FALSE(Report.ReadsAsDesigned());
    const TTrackCheck& Track = Report.Tracks[7];
    EXPECT_EQ(Track.State, TTrackState::Unreadable);
    EXPECT_EQ(Track.Mid.ClearRuns, 0);
    EXPECT_NE(Track.Reason.find("cells are 2.2 px (46 µm) wide at mid-track"), std::string::npos)
        << Track.Reason;
    EXPECT_NE(Track.Reason.find("3-pixel pen"), std::string::npos) << Track.Reason;
    EXPECT_NE(Track.Reason.find("reads solid filled"), std::string::npos) << Track.Reason;
    ASSERT_EQ(FindingsOf(Report, TFindingKind::Unreadable, 8).size(), 1u);
    EXPECT_EQ(Report.Faults(), 1) << Text(Report);
    for (int k = 1; k <= 7; ++k)
        EXPECT_EQ(Report.Tracks[size_t(k - 1)].State, TTrackState::Ok) << k;
}

// On a tiny wheel the track width, rounded up, takes the inner tracks past
// the centre: 22 pixels, 5 tracks of 2 pixels inside a rim at 9. Such a track
// is unreadable and says why, and the check reads every figure as a number.
TEST(WheelCheck, TracksPastTheCentreAreUnreadable) {
    const TWheelDesign Design = DesignOf({wtGray, 5, {}, "22", drIncrCW, false, "1", "0.11"});
    const TCheckReport Report = CheckWheel(DrawFullSizeImage(Design), Design);
    ASSERT_EQ(Report.Tracks.size(), 5u);
    const TTrackCheck& Track = Report.Tracks[4];
    EXPECT_EQ(Track.State, TTrackState::Unreadable);
    EXPECT_EQ(Track.Reason,
              "the track runs past the centre of the wheel: 5 tracks of 2 px do not fit inside "
              "the rim, 9 px from the centre");
    EXPECT_EQ(FindingsOf(Report, TFindingKind::Unreadable, 5).size(), 1u) << Text(Report);
    EXPECT_FALSE(Report.Code.Read) << Report.Code.Summary;
    for (const TTrackCheck& T : Report.Tracks) {
        EXPECT_TRUE(std::isfinite(T.Mid.Radius) && T.Mid.Radius >= 0.0) << T.Track;
        EXPECT_TRUE(std::isfinite(T.Inner.Radius) && T.Inner.Radius >= 0.0) << T.Track;
    }
    for (const TCheckFinding& F : Report.Findings)
        EXPECT_TRUE(std::isfinite(F.Angle) && std::isfinite(F.Radius)) << F.Text;
}

// The runs round a circle go in order, the first starting at the first change
// at or after sample 0, so that only the last wraps: a change exactly at
// sample 0 must not put the run that starts there last.
TEST(WheelCheck, CircleRunsGoRoundInOrder) {
    struct TCase { std::vector<uint8_t> Values; std::vector<std::pair<int32_t, int32_t>> Runs; };
    const TCase Cases[] = {
        {{1, 1, 0, 0}, {{0, 2}, {2, 2}}},              // a change at sample 0
        {{1, 1, 0, 0, 0, 1}, {{2, 3}, {5, 3}}},        // the last run wraps
        {{0, 1, 1, 1}, {{0, 1}, {1, 3}}},
        {{1, 1, 1}, {}},                               // one value all round
    };
    for (const TCase& C : Cases) {
        std::vector<std::pair<int32_t, int32_t>> Got;
        for (const TColourRun& Run : CircleRuns(C.Values))
            Got.push_back({Run.Start, Run.Length});
        EXPECT_EQ(Got, C.Runs) << int(C.Values.size());
    }
}

// A quadrature design record with one track drawn (the window and the command
// line raise it to two): the code is not read, and nothing past track 1 is.
TEST(WheelCheck, TwoTrackCodeOnOneTrackIsNotRead) {
    const TWheelDesign Design = DesignOf({wtQuadrature, 1, {"3"}, "100", drIncrCW, false, "1", "0.3"});
    ASSERT_EQ(Design.TrackCount, 1);
    const TCheckReport Report = CheckWheel(DrawFullSizeImage(Design), Design);
    ASSERT_EQ(Report.Tracks.size(), 1u);
    EXPECT_FALSE(Report.Code.Read);
    EXPECT_EQ(Report.Code.Summary, "not read: the code needs 2 tracks, the wheel has 1");
}

// A speck of ink near the inner edge of a clear cell, too far in for the
// mid-track reading to see: the inner reading finds it.
TEST(WheelCheck, SpeckNearTheInnerEdgeOfAClearCell) {
    const TWheelDesign Design = DesignOf({wtUnencoded, 2, {"64", "24"}});
    TBitmap Image = DrawFullSizeImage(Design);
    // Cell 11 of track 1 (56.25 to 61.875 degrees) is clear. The speck, 5
    // pixels square, sits 4 pixels inside the track's inner edge, at the
    // cell's middle angle.
    const TWheelGeometry G = WheelGeometry(Design, Image.Width());
    const double Middle = 59.0625 * M_PI / 180, R = G.TrackInnerEdge(1) + 4.0;
    ASSERT_GT(G.TrackOuterEdge(1) - G.TrackInnerEdge(1), 40.0);  // mid-track is far off
    const int X = G.CentreX + int(std::lround(R * std::cos(Middle)));
    const int Y = G.CentreY - int(std::lround(R * std::sin(Middle)));
    for (int y = Y - 2; y <= Y + 2; ++y)
        for (int x = X - 2; x <= X + 2; ++x)
            Image.SetPixel(x, y, clBlack);

    const TCheckReport Report = CheckWheel(Image, Design);
    EXPECT_EQ(Report.Tracks[0].State, TTrackState::Wrong);
    EXPECT_EQ(Report.Tracks[0].Mid.CellsWrong, 0);
    EXPECT_EQ(Report.Tracks[0].Inner.CellsWrong, 1);
    EXPECT_EQ(Report.Tracks[1].State, TTrackState::Ok);
    const auto Cells = FindingsOf(Report, TFindingKind::CellWrong, 1);
    ASSERT_EQ(Cells.size(), 1u) << Text(Report);
    EXPECT_NEAR(Cells[0].Angle, 59.0625, 0.05);
    EXPECT_NE(Cells[0].Text.find("cell 11 "), std::string::npos) << Cells[0].Text;
    EXPECT_NE(Cells[0].Text.find("near the inner edge"), std::string::npos) << Cells[0].Text;
    EXPECT_EQ(Report.Faults(), 1) << Text(Report);
}

// A run narrower than two printer dots is warned of; one wider is not. The
// printer's resolution is chosen to make the track's narrowest run the given
// number of dots.
TEST(WheelCheck, PrinterWarningAtTwoDots) {
    const TWheel Wheels[] = {
        {wtUnencoded, 1, {"360"}, "1200"},
        {wtCustom, 1, {"1101000100"}, "300"},
    };
    for (const TWheel& Wheel : Wheels) {
        const TWheelDesign Design = DesignOf(Wheel);
        const TBitmap Image = DrawFullSizeImage(Design);
        const TTrackCheck Track = CheckWheel(Image, Design).Tracks[0];
        double Narrowest = 1e9;  // micrometres
        for (const TNarrowestRun* Run : {&Track.Mid.NarrowestFilled, &Track.Mid.NarrowestClear,
                                         &Track.Inner.NarrowestFilled, &Track.Inner.NarrowestClear})
            if (Run->Found) Narrowest = std::min(Narrowest, Run->Micrometres);
        ASSERT_LT(Narrowest, 1e9);
        for (const double Dots : {1.5, 1.9, 2.1, 2.5}) {
            const int32_t Dpi = int32_t(std::lround(Dots * 25400.0 / Narrowest));
            const TCheckReport Report = CheckWheel(Image, Design, {Dpi, {}});
            const auto Warnings = FindingsOf(Report, TFindingKind::PrinterDot, 1);
            const std::string Case = Wheel.TrackTexts[0] + " at " + std::to_string(Dpi) + " dpi, " +
                                     std::to_string(Dots) + " dots";
            ASSERT_EQ(Warnings.size(), Dots < 2 ? 1u : 0u) << Case << "\n" << Text(Report);
            EXPECT_EQ(Report.Faults(), 0) << Case;
            if (Dots < 2) {
                EXPECT_EQ(Warnings[0].Severity, TSeverity::Warning);
                EXPECT_NE(Warnings[0].Text.find("under two dots of a " + std::to_string(Dpi) +
                                                " dpi printer"),
                          std::string::npos)
                    << Warnings[0].Text;
            }
        }
    }
}

namespace {

// Damage done to a drawing by hand, in the wheel's own polar terms: pixels
// turned to a colour at (radius, angle), or a point moved Across pixels
// counter-clockwise off the radius at Angle.
struct TDamage {
    TBitmap& Image;
    TWheelGeometry G;
    void Dot(double R, double Angle, double Across, TColor Colour) {
        const double A = Angle * M_PI / 180;
        const double X = R * std::cos(A) - Across * std::sin(A);
        const double Y = R * std::sin(A) + Across * std::cos(A);
        const int Px = G.CentreX + int(std::lround(X)), Py = G.CentreY - int(std::lround(Y));
        if (Px >= 0 && Py >= 0 && Px < Image.Width() && Py < Image.Height())
            Image.SetPixel(Px, Py, Colour);
    }
    // A line 1 pixel wide along the radius at Angle, Across pixels beside it.
    void Line(int k, double Angle, double Across, TColor Colour) {
        Line(G.TrackInnerEdge(k) + 3, G.TrackOuterEdge(k) - 3, Angle, Across, Colour);
    }
    // The same from one radius to another.
    void Line(double From, double To, double Angle, double Across, TColor Colour) {
        for (double R = From; R <= To; R += 0.25)
            Dot(R, Angle, Across, Colour);
    }
    // A square blot of Size pixels centred at (R, Angle).
    void Blot(double R, double Angle, int Size, TColor Colour) {
        for (double u = -Size / 2.0; u < Size / 2.0; u += 0.25)
            for (double v = -Size / 2.0; v < Size / 2.0; v += 0.25)
                Dot(R + u, Angle, v, Colour);
    }
    // An arc-shaped scratch 2 pixels wide at R from one angle to another.
    void Scratch(double R, double From, double To, TColor Colour) {
        const double Step = 0.2 / R * 180 / M_PI;
        for (double A = From; A <= To; A += Step)
            for (const double dR : {0.0, 1.0})
                Dot(R + dR, A, 0.0, Colour);
    }
};

}  // namespace

// Damage the old two readings missed is caught, with the right track and an
// angle within the damaged cell.
TEST(WheelCheck, DamagedDrawingsAreCaught) {
    const TWheelDesign Custom = DesignOf({wtCustom, 2, {"1101000100", "110010"}});
    const TWheelDesign Gray = DesignOf({wtGray, 4, {}});
    struct TCase {
        const char* Name;
        const TWheelDesign* Design;
        int Track;
        double From, To;  // degrees: the damaged cell
        void (*Spoil)(TDamage&);
        TExportStyle Style = TExportStyle::Artwork;
    };
    const TCase Cases[] = {
        // Cells 1 and 2 of track 1 (0 to 72 degrees) are filled, and make one
        // run: a clear line 2 pixels inside cell 2, beside the pen.
        {"an extra pulse beside a filled cell's edge", &Custom, 1, 36, 72,
         [](TDamage& D) { D.Line(1, 36, 2, clWhite); }},
        // The same in the outer part of the track only, far from both circles.
        {"an extra pulse beside a filled cell's edge, outer part", &Custom, 1, 36, 72,
         [](TDamage& D) { D.Line(520, 590, 36, 2, clWhite); }},
        // Beside a filled run's edge, where the pen lies: a 1-pixel clear line.
        {"an extra pulse beside the pen, inner part", &Custom, 1, 0, 72,
         [](TDamage& D) { D.Line(390, 470, 72, -2, clWhite); }},
        // Cell 3 of track 1 (72 to 108 degrees) is clear, cells 1 and 2 (0
        // to 72) filled. Track 1 lies 374 to 598 pixels from the centre, read on
        // circles at 486 and 378; track 2 lies 150 to 374, read at 262 and
        // 154. Blots and scratches far from those circles.
        {"a blot in the outer part of a clear cell", &Custom, 1, 72, 108,
         [](TDamage& D) { D.Blot(560, 90, 4, clBlack); }},
        {"a blot in the inner part of a clear cell", &Custom, 1, 72, 108,
         [](TDamage& D) { D.Blot(400, 100, 3, clBlack); }},
        {"a blot in the outer part of a filled cell", &Custom, 1, 0, 36,
         [](TDamage& D) { D.Blot(570, 20, 5, clWhite); }},
        {"a blot in the inner part of a filled cell, track 2", &Custom, 2, 0, 60,
         [](TDamage& D) { D.Blot(200, 30, 3, clWhite); }},
        {"a scratch across the outer part of a clear cell", &Custom, 1, 72, 108,
         [](TDamage& D) { D.Scratch(540, 76, 104, clBlack); }},
        {"a scratch across the inner part of a filled cell", &Custom, 1, 36, 72,
         [](TDamage& D) { D.Scratch(420, 40, 68, clWhite); }},
        // Across Gray track 1 (16 cells of 22.5 degrees, the first clear, the
        // next two filled) near its outer edge: the first filled cell named.
        {"a scratch across several cells", &Gray, 1, 22.5, 45,
         [](TDamage& D) { D.Scratch(D.G.TrackOuterEdge(1) - 8, 20, 160, clWhite); }},
        // The exact style's track 1 lies 375 to 600 pixels from the centre.
        {"a blot in the outer part of a clear cell, exact", &Custom, 1, 72, 108,
         [](TDamage& D) { D.Blot(580, 90, 3, clBlack); }, TExportStyle::Exact},
        {"a scratch across the inner part of a filled cell, exact", &Custom, 1, 36, 72,
         [](TDamage& D) { D.Scratch(420, 40, 68, clWhite); }, TExportStyle::Exact},
        // Every filled run of Gray track 2 split beside both its edges.
        {"too many runs", &Gray, 2, 0, 360,
         [](TDamage& D) {
             for (int i = 0; i < 8; ++i) {
                 D.Line(2, 45.0 * i, (i % 2 ? -2 : 2), clWhite);
             }
         }},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        const TArtworkOptions Artwork{Case.Style, 0, 0};
        TBitmap Image = DrawFullSizeImage(*Case.Design, Artwork);
        TDamage Damage{Image, WheelGeometry(*Case.Design, Image.Width())};
        Case.Spoil(Damage);
        const TCheckReport R = CheckWheel(Image, *Case.Design, {0, Artwork});
        EXPECT_FALSE(R.ReadsAsDesigned()) << Text(R);
        EXPECT_EQ(R.Tracks[size_t(Case.Track - 1)].State, TTrackState::Wrong) << Text(R);
        // Every place named lies in 0 to 360 degrees.
        const std::regex Place("(at|\\(|to) (-?[0-9.]+)°");
        for (const TCheckFinding& F : R.Findings)
            for (std::sregex_iterator M(F.Text.begin(), F.Text.end(), Place), End; M != End; ++M) {
                const double Angle = std::stod((*M)[2].str());
                EXPECT_TRUE(Angle >= 0.0 && Angle < 360.0) << F.Text;
            }
        if (R.Faults() == 0) continue;
        const TCheckFinding& First = R.Findings.front();
        EXPECT_EQ(First.Track, Case.Track) << Text(R);
        EXPECT_GE(First.Angle, Case.From) << Text(R);
        EXPECT_LE(First.Angle, Case.To) << Text(R);
        for (const TTrackCheck& T : R.Tracks)
            if (T.Track != Case.Track) {
                EXPECT_EQ(T.State, TTrackState::Ok) << T.Track;
            }
    }
}

// The shared catalogue's wheels, undamaged, read as designed in both styles
// where their cells can be told apart: the whole band read finds nothing the
// drawing does not have.
TEST(WheelCheck, CatalogueWheelsReadAsDesignedInBothStyles) {
    for (const pulsedisc::testing::TWheelCase& Case : pulsedisc::testing::WheelCases()) {
        if (!Case.Valid()) continue;
        for (const TExportStyle Style : {TExportStyle::Artwork, TExportStyle::Exact}) {
            SCOPED_TRACE(std::string(Case.Name) + (Style == TExportStyle::Exact ? ", exact" : ""));
            const TArtworkOptions Artwork{Style, 0, 0};
            const TCheckReport R =
                CheckWheel(DrawFullSizeImage(Case.Design, Artwork), Case.Design, {0, Artwork});
            // Some are too fine for their resolution: those tracks are
            // unreadable, and say so; nothing else is a fault.
            for (const TCheckFinding& F : R.Findings)
                EXPECT_TRUE(F.Severity == TSeverity::Warning || F.Kind == TFindingKind::Unreadable)
                    << F.Text;
            for (const TTrackCheck& T : R.Tracks)
                EXPECT_NE(T.State, TTrackState::Wrong) << T.Track << ": " << T.Reason;
        }
    }
}

// A slotted disc's image reads as designed where its slots are, its blank
// track solid; read as an unslotted wheel, its rim and bridges are faults.
TEST(WheelCheck, SlottedDiscsReadAsDesigned) {
    using pulsedisc::testing::Typed;
    const struct {
        const char* Name;
        TWheelInputs Inputs;
    } Cases[] = {
        {"quadrature", Typed(wtQuadrature, 2, {.Rows = {"32"}, .Ppi = "300"})},
        {"quadrature_negative",
         Typed(wtQuadrature, 2, {.Rows = {"32"}, .Ppi = "300", .Negative = true})},
        {"blank_track", Typed(wtUnencoded, 3, {.Rows = {"36", "-", "20"}, .Ppi = "300"})},
        {"gray", Typed(wtGray, 8, {.OD = "4.0", .ID = "1.0", .Ppi = "300"})},
    };
    TArtworkOptions Slotted{TExportStyle::Exact, 0, 0};
    Slotted.Slotted = true;
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        const TWheelDesign Design = ValidDesign(Case.Inputs);
        const TBitmap Image = DrawFullSizeImage(Design, Slotted);
        const TCheckReport R = CheckWheel(Image, Design, {0, Slotted});
        EXPECT_TRUE(R.ReadsAsDesigned()) << Text(R);
        EXPECT_FALSE(CheckWheel(Image, Design, {0, {TExportStyle::Exact, 0, 0}}).ReadsAsDesigned());
    }
}

// Places round the wheel are said in 0 to 360 degrees; lengths under a
// micrometre keep a figure that is not 0.
TEST(WheelCheck, AnglesAndLengthsInWords) {
    const std::pair<double, const char*> Angles[] = {
        {123.4, "123.40°"}, {-13.85, "346.15°"}, {450.0, "90.00°"},
        {359.999, "0.00°"}, {-0.001, "0.00°"},   {720.0, "0.00°"},
    };
    for (const auto& [Angle, Text] : Angles)
        EXPECT_EQ(AngleText(Angle), Text) << Angle;
    const std::tuple<double, double, const char*> Lengths[] = {
        {16.8, 356.2, "16.8 px (356 µm)"},
        {0.1, 0.96, "0.1 px (1 µm)"},
        {0.01, 0.42, "0.0 px (0.4 µm)"},
        {0.001, 0.02, "0.0 px (< 0.1 µm)"},
    };
    for (const auto& [Pixels, Micrometres, Text] : Lengths)
        EXPECT_EQ(LengthText(Pixels, Micrometres), Text) << Micrometres;
}

// Two bits that change a little apart leave a state too short to be read as a
// step of its own: it is named, with how long it lasts and where, rather than
// as two bits changing at once. Drawn exact, with no pen to widen the runs.
TEST(WheelCheck, ShortStateIsNamedAsSuch) {
    const TWheelDesign Design = DesignOf({wtGray, 4, {}});
    // Drawn with cells 64 times finer; cell 9 of track 3 (180 to 202.5
    // degrees) cleared from 2 fine cells (0.7 degrees) past its start: bit 2
    // falls a little after bit 3 rises at 180 degrees.
    std::vector<std::string> Tracks;
    for (int k = 1; k <= 4; ++k)
        Tracks.push_back(Finer(PatternOf(Design, k), 64));
    for (size_t i = 8 * 64 + 2; i < 9 * 64; ++i)
        Tracks[2][i] = '0';
    const TArtworkOptions Exact{TExportStyle::Exact, 0, 0};
    const TCheckReport Report =
        CheckWheel(DrawFullSizeImage(CustomLike(Design, Tracks), Exact), Design, {0, Exact});
    EXPECT_FALSE(Report.ReadsAsDesigned());
    const auto Glitches = FindingsOf(Report, TFindingKind::CodeGlitch, 0);
    ASSERT_FALSE(Glitches.empty()) << Text(Report);
    EXPECT_NEAR(Glitches[0].Angle, 180.35, 0.2) << Text(Report);
    EXPECT_NE(Glitches[0].Text.find("state 1100 lasts 3 % of a cell at " +
                                    AngleText(Glitches[0].Angle) + ", between 0100 and 1000"),
              std::string::npos)
        << Glitches[0].Text;
}

// Every track turned by one angle is named once, as the whole image turned.
TEST(WheelCheck, OneTurnSharedByEveryTrackIsNamedOnce) {
    const TWheelDesign Design = DesignOf({wtCustom, 2, {"1101000100", "110010"}});
    // Drawn with 720 cells on each track, each turned one of them: 0.5 degrees.
    const TWheelDesign Drawn = CustomLike(
        Design, {Turn(Finer(PatternOf(Design, 1), 72), 1), Turn(Finer(PatternOf(Design, 2), 120), 1)});
    const TCheckReport Report = CheckWheel(DrawFullSizeImage(Drawn), Design);
    const auto Turned = FindingsOf(Report, TFindingKind::Turned, 0);
    ASSERT_EQ(Turned.size(), 1u) << Text(Report);
    EXPECT_NEAR(Turned[0].Angle, 0.5, 0.05);
    EXPECT_TRUE(Turned[0].Text.starts_with("every track is turned 0.5")) << Turned[0].Text;
    EXPECT_NE(Turned[0].Text.find("° counter-clockwise"), std::string::npos) << Turned[0].Text;
    EXPECT_EQ(FindingPlace(Turned[0]), "Wheel at " + AngleText(Turned[0].Angle) + ": ");
    EXPECT_EQ(Report.Faults(), 1) << Text(Report);
    // One track turned alone is that track's own.
    const TWheelDesign One =
        CustomLike(Design, {Turn(Finer(PatternOf(Design, 1), 72), 1), PatternOf(Design, 2)});
    const TCheckReport Alone = CheckWheel(DrawFullSizeImage(One), Design);
    EXPECT_EQ(FindingsOf(Alone, TFindingKind::Turned, 0).size(), 0u) << Text(Alone);
    EXPECT_EQ(FindingsOf(Alone, TFindingKind::Turned, 1).size(), 1u) << Text(Alone);
}

// A circle read at a radius of a half pixel runs along the rows at 90 and 270
// degrees, where its points step between two rows past a stroke's jagged
// edge: that flicker, under half a pixel, is no extra run.
TEST(WheelCheck, FlickerBetweenRowsIsNoRun) {
    const TWheelDesign Design = DesignOf({wtIndex,
                                          6,
                                          {"161", "144", "191", "78", "20", "186"},
                                          "163",
                                          drIncrCCW,
                                          true,
                                          "2.1",
                                          "0.4"});
    const TCheckReport Report = CheckWheel(DrawFullSizeImage(Design), Design);
    ASSERT_DOUBLE_EQ(Report.Tracks[0].Mid.Radius, 157.5);
    EXPECT_TRUE(Report.ReadsAsDesigned()) << Text(Report);
}

namespace {

// Design's full-size drawing at Scale, centred on an image of the full size.
TBitmap DrawnAtScale(const TWheelDesign& Design, double Scale) {
    const TBitmap Full = DrawFullSizeImage(Design);
    TBitmap Image(Full.Width(), Full.Height());
    const double C = Full.Width() / 2.0;
    for (int y = 0; y < Image.Height(); ++y)
        for (int x = 0; x < Image.Width(); ++x) {
            const int Sx = int(std::floor(C + (x + 0.5 - C) / Scale));
            const int Sy = int(std::floor(C + (y + 0.5 - C) / Scale));
            const bool Inside = Sx >= 0 && Sy >= 0 && Sx < Full.Width() && Sy < Full.Height();
            Image.SetPixel(x, y, Inside ? Full.Pixel(Sx, Sy) : Full.Pixel(0, 0));
        }
    return Image;
}

// Design's full-size drawing moved Right pixels right and Down pixels down,
// the pixels uncovered the background's.
TBitmap DrawnShifted(const TWheelDesign& Design, int Right, int Down) {
    const TBitmap Full = DrawFullSizeImage(Design);
    TBitmap Image(Full.Width(), Full.Height());
    for (int y = 0; y < Image.Height(); ++y)
        for (int x = 0; x < Image.Width(); ++x) {
            const int Sx = x - Right, Sy = y - Down;
            const bool Inside = Sx >= 0 && Sy >= 0 && Sx < Full.Width() && Sy < Full.Height();
            Image.SetPixel(x, y, Inside ? Full.Pixel(Sx, Sy) : Full.Pixel(0, 0));
        }
    return Image;
}

}  // namespace

// A wheel drawn too small and padded back to size, or an image moved by a
// pixel, is named as such; the wheel drawn true is not.
TEST(WheelCheck, WrongScaleAndShiftAreNamed) {
    const TWheelDesign Design = DesignOf({wtCustom, 2, {"1101000100", "110010"}});
    struct TCase {
        const char* Name;
        TBitmap Image;
        TFindingKind Kind;
        const char* Says;
    };
    const TCase Cases[] = {
        {"95 %", DrawnAtScale(Design, 0.95), TFindingKind::Scale,
         "the outer ring lies at 95.0 % of the design's radius"},
        {"90 %", DrawnAtScale(Design, 0.90), TFindingKind::Scale,
         "the outer ring lies at 90.0 % of the design's radius"},
        {"a pixel right", DrawnShifted(Design, 1, 0), TFindingKind::Shifted,
         "the whole image is shifted 1.0 px right"},
        {"a pixel up", DrawnShifted(Design, 0, -1), TFindingKind::Shifted,
         "the whole image is shifted 1.0 px up"},
        {"a pixel left and down", DrawnShifted(Design, -1, 1), TFindingKind::Shifted,
         "the whole image is shifted 1.0 px left and 1.0 px down"},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        const TCheckReport R = CheckWheel(Case.Image, Design);
        EXPECT_FALSE(R.ReadsAsDesigned()) << Text(R);
        const auto Found = FindingsOf(R, Case.Kind, 0);
        ASSERT_EQ(Found.size(), 1u) << Text(R);
        EXPECT_NE(Found[0].Text.find(Case.Says), std::string::npos) << Found[0].Text;
    }
    const TCheckReport True = CheckWheel(DrawFullSizeImage(Design), Design);
    EXPECT_TRUE(FindingsOf(True, TFindingKind::Scale, 0).empty()) << Text(True);
    EXPECT_TRUE(FindingsOf(True, TFindingKind::Shifted, 0).empty()) << Text(True);
}

// Where the edges lie: an exact image drawn with an edge offset and read as
// designed without one measures that offset, and the report gives its
// negative as the offset to draw with; read with the offset it was drawn
// with, or in the artwork style with its pen, it measures none.
TEST(WheelCheck, EdgeOffsetMeasuredAcrossTheBand) {
    const struct {
        const char* Name;
        TWheel Wheel;
        TExportStyle Style;
        double Drawn, Checked;  // edge offsets, micrometres
    } Cases[] = {
        {"exact, grown 20 µm", {wtUnencoded, 2, {"100", "37"}, "2400"}, TExportStyle::Exact, 20, 0},
        {"exact, shrunk 20 µm", {wtGray, 4, {}, "2400"}, TExportStyle::Exact, -20, 0},
        {"exact, read with its own offset", {wtGray, 4, {}, "2400"}, TExportStyle::Exact, 20, 20},
        {"exact, 1024 cells", {wtUnencoded, 1, {"1024"}, "1200"}, TExportStyle::Exact, 0, 0},
        {"artwork, the pen's", {wtUnencoded, 3, {"100", "7", "16"}, "1200"},
         TExportStyle::Artwork, 0, 0},
        {"artwork, Gray 8", {wtGray, 8, {}, "1200"}, TExportStyle::Artwork, 0, 0},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        const TWheelDesign Design = DesignOf(Case.Wheel);
        const TArtworkOptions Drawn{Case.Style, Case.Drawn, 0};
        const TArtworkOptions Checked{Case.Style, Case.Checked, 0};
        const TCheckReport R = CheckWheel(DrawFullSizeImage(Design, Drawn), Design, {0, Checked});
        const double Pixel = R.MicrometresPerPixel;
        // The pen's own stroke is not quite the same width at every angle.
        const double Within = Pixel * (Case.Style == TExportStyle::Exact ? 0.1 : 0.3);
        const double Growth = Case.Drawn - Case.Checked;
        ASSERT_GT(R.Edges.Lines, 0) << Text(R);
        EXPECT_NEAR(R.Edges.OffsetMicrometres, Growth, Within) << Text(R);
        EXPECT_NEAR(R.AdvisedEdgeOffsetMicrometres, Case.Checked - Growth, Within) << Text(R);
        // A clean edge's crossings scatter only by the pixels' rounding.
        EXPECT_LT(R.Edges.SpreadPixels, 0.5) << Text(R);
        for (const TTrackCheck& T : R.Tracks) {
            // Edges along the pixel rows, columns or diagonals cannot be placed.
            if (T.Edges.Lines == 0) continue;
            EXPECT_NEAR(T.Edges.OffsetMicrometres, Growth, Within) << "track " << T.Track;
            EXPECT_NE(Text(R).find(TrackEdgesText(T)), std::string::npos);
        }
        const std::string Advice = EdgeAdviceText(R);
        EXPECT_NE(Text(R).find(Advice), std::string::npos);
        const std::string Give = Growth > 0 ? "give the exact style an edge offset of -"
                                            : "give the exact style an edge offset of +";
        if (Growth != 0) {
            EXPECT_NE(Advice.find(Give), std::string::npos) << Advice;
        }
    }
    // Grown further than the reading reaches past the cells' margin: no mean
    // of the few crossings it still finds, which would fall short.
    const TWheelDesign Design = DesignOf({wtUnencoded, 2, {"100", "37"}, "2400"});
    const TArtworkOptions Exact{TExportStyle::Exact, 0, 0};
    const TCheckReport R =
        CheckWheel(DrawFullSizeImage(Design, {TExportStyle::Exact, 40, 0}), Design, {0, Exact});
    EXPECT_TRUE(R.Edges.BeyondReach) << Text(R);
    EXPECT_EQ(R.Edges.Lines, 0);
    EXPECT_NE(EdgeAdviceText(R).find("Edges: not placed: the edges lie further than 3.0 px"),
              std::string::npos)
        << EdgeAdviceText(R);
}

// Ragged edges, as a coarse print leaves them, show in the edges' spread:
// their mean place stays, their crossings scatter.
TEST(WheelCheck, RaggedEdgesShowInTheSpread) {
    const TWheelDesign Design = DesignOf({wtUnencoded, 2, {"100", "37"}, "1200"});
    const TArtworkOptions Exact{TExportStyle::Exact, 0, 0};
    const TBitmap Clean = DrawFullSizeImage(Design, Exact);
    // Every change of colour along a row inside a track moved by -2 to +2 pixels.
    TBitmap Ragged = DrawFullSizeImage(Design, Exact);
    const TWheelGeometry G = WheelGeometry(Design, Clean.Width());
    std::mt19937 Random(7);
    std::uniform_int_distribution<int> Move(-2, 2);
    for (int y = 0; y < Clean.Height(); ++y)
        for (int x = 0; x + 1 < Clean.Width(); ++x) {
            const double R = std::hypot(x - G.CentreX, y - G.CentreY);
            const bool InTrack = (R > G.TrackInnerEdge(1) + 6 && R < G.TrackOuterEdge(1) - 6) ||
                                 (R > G.TrackInnerEdge(2) + 6 && R < G.TrackOuterEdge(2) - 6);
            if (!InTrack || Clean.Pixel(x, y) == Clean.Pixel(x + 1, y)) continue;
            const int By = Move(Random);
            for (int i = 1; i <= By; ++i)
                Ragged.SetPixel(x + i, y, Clean.Pixel(x, y));
            for (int i = 0; i < -By; ++i)
                Ragged.SetPixel(x - i, y, Clean.Pixel(x + 1, y));
        }
    const TCheckReport Smooth = CheckWheel(Clean, Design, {0, Exact});
    const TCheckReport Rough = CheckWheel(Ragged, Design, {0, Exact});
    ASSERT_GT(Rough.Edges.Lines, 0) << Text(Rough);
    EXPECT_GT(Rough.Edges.SpreadPixels, 2.0 * Smooth.Edges.SpreadPixels) << Text(Rough);
    EXPECT_GE(Rough.Edges.LargestPixels, 1.5) << Text(Rough);
    EXPECT_NEAR(Rough.Edges.OffsetPixels, 0.0, 0.25) << Text(Rough);
    for (const TTrackCheck& T : Rough.Tracks)
        EXPECT_GT(T.Edges.SpreadPixels, 2.0 * Smooth.Tracks[size_t(T.Track - 1)].Edges.SpreadPixels)
            << "track " << T.Track;
}

// Two tracks drawn each with the other's cells are named as one swap, with
// both numbers, in place of each track's own faults; the code reads as
// designed with them swapped back, and damage besides the swap is still found.
TEST(WheelCheck, SwappedTracksAreNamedAsASwap) {
    const TWheelDesign Design = DesignOf({wtGray, 4, {}});
    const struct {
        const char* Name;
        int First, Second;  // swapped
        bool Blot;          // and a blot in the outer part of track 2's first filled cell
    } Cases[] = {
        {"tracks 2 and 3", 2, 3, false},
        {"tracks 1 and 4", 1, 4, false},
        {"tracks 2 and 3, and a blot", 2, 3, true},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        std::vector<std::string> Tracks;
        for (int k = 1; k <= 4; ++k)
            Tracks.push_back(PatternOf(Design, k));
        std::swap(Tracks[size_t(Case.First - 1)], Tracks[size_t(Case.Second - 1)]);
        TBitmap Image = DrawFullSizeImage(CustomLike(Design, Tracks));
        TDamage Damage{Image, WheelGeometry(Design, Image.Width())};
        // Track 2 now holds track 3's cells: 90 to 270 degrees filled.
        if (Case.Blot) Damage.Blot(Damage.G.TrackOuterEdge(2) - 10, 120, 4, clWhite);
        const TCheckReport R = CheckWheel(Image, Design);
        const auto Swaps = FindingsOf(R, TFindingKind::Swapped, Case.First);
        ASSERT_EQ(Swaps.size(), 1u) << Text(R);
        EXPECT_NE(Swaps[0].Text.find("tracks " + std::to_string(Case.First) + " and " +
                                     std::to_string(Case.Second) + " are swapped"),
                  std::string::npos)
            << Swaps[0].Text;
        EXPECT_EQ(R.Tracks[size_t(Case.First - 1)].SwappedWith, Case.Second);
        EXPECT_EQ(R.Tracks[size_t(Case.Second - 1)].SwappedWith, Case.First);
        EXPECT_TRUE(R.Code.Ok) << Text(R);
        const auto Blots = FindingsOf(R, TFindingKind::CellWrong, 2);
        EXPECT_EQ(Blots.size(), Case.Blot ? 1u : 0u) << Text(R);
        if (Case.Blot) {
            EXPECT_NEAR(Blots[0].Angle, 120.0, 2.0) << Text(R);
        }
        EXPECT_EQ(R.Faults(), Case.Blot ? 2 : 1) << Text(R);
    }
}
