// Single-track Gray code wheels as their sensors read them: drawn as designed
// they pass, with a cell flipped or a sensor a cell away they fail, and the
// fault names where the wheel has turned. Sensors over a pattern that is no
// such code are refused by validation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "uCheckText.h"
#include "uDrawWheel.h"
#include "uErrors.h"
#include "uNumberText.h"
#include "uStgc.h"
#include "uStgcCodes.h"
#include "uValidation.h"
#include "uWheelCheck.h"

using namespace pulsedisc;

namespace {

TWheelInputs StgcInputs(int Sensors, const std::string& Track1, int Tracks = 1) {
    TWheelInputs In;
    In.WheelTypeIndex = wtCustom;
    In.NumTracksText = std::to_string(Tracks);
    In.PixInText = "600";
    In.Sensors = Sensors;
    In.TrackTexts[1] = Track1;
    for (int k = 2; k <= Tracks; ++k)
        In.TrackTexts[k] = "10";  // a free track: two cells
    return In;
}

std::string Code(int Sensors) {
    return std::string(StgcCodeFor(Sensors)->Cells);
}

std::vector<TCheckFinding> CodeFaults(const TCheckReport& R) {
    std::vector<TCheckFinding> Found;
    for (const TCheckFinding& F : R.Findings)
        if (F.Track == 0 && F.Severity == TSeverity::Fault) Found.push_back(F);
    return Found;
}

// The angle as the findings write it.
std::string Degrees(double Angle) {
    return FormatFixed(Angle, 2, 2) + "°";
}

}  // namespace

TEST(StgcCheck, DrawnCodesReadAsDesigned) {
    struct TCase {
        int Sensors;
        int Tracks;
        bool Negative;
    };
    for (const TCase C : {TCase{5, 1, false}, TCase{7, 2, false}, TCase{5, 2, true}}) {
        TWheelInputs In = StgcInputs(C.Sensors, Code(C.Sensors), C.Tracks);
        In.Negative = C.Negative;
        const TWheelDesign Design = ValidDesign(In);
        const TCheckReport Report = CheckWheel(DrawFullSizeImage(Design), Design);
        const int P = StgcCodeFor(C.Sensors)->Positions();
        EXPECT_TRUE(Report.ReadsAsDesigned()) << CheckReportText(Report);
        EXPECT_EQ(Report.Code.Kind, TCodeKind::SingleTrack);
        EXPECT_EQ(Report.Code.Positions, P);
        EXPECT_EQ(Report.Code.PositionsRead, P);
        ASSERT_EQ(Report.Code.SensorAngles.size(), size_t(C.Sensors));
        for (int h = 1; h <= C.Sensors; ++h)
            EXPECT_DOUBLE_EQ(Report.Code.SensorAngles[size_t(h - 1)],
                             StgcCodeFor(C.Sensors)->HeadAngle(h));
        // The report gives the sensors' angles in degrees.
        const std::string Text = CheckReportText(Report);
        EXPECT_NE(Text.find(std::to_string(C.Sensors) + " sensors at 0.0°, "), std::string::npos)
            << Text;
    }
}

TEST(StgcCheck, FlippedCellFailsAtTheTurnWhereASensorMeetsIt) {
    const std::string Good = Code(5);
    const TWheelDesign Design = ValidDesign(StgcInputs(5, Good));
    // The drawing has cell 8 (from 1) flipped, as a bad print would.
    std::string Bad = Good;
    const int Flipped = 7;  // from 0
    Bad[Flipped] = Bad[Flipped] == '1' ? '0' : '1';
    TWheelInputs Drawn = StgcInputs(0, Bad);
    const TCheckReport Report = CheckWheel(DrawFullSizeImage(ValidDesign(Drawn)), Design);
    EXPECT_FALSE(Report.ReadsAsDesigned());
    const std::vector<TCheckFinding> Faults = CodeFaults(Report);
    ASSERT_FALSE(Faults.empty()) << CheckReportText(Report);
    // A sensor at d cells reads the flipped cell while the wheel turns from
    // Flipped - d to Flipped - d + 1 cells: every wrong step lies at the ends
    // of such a span. (A word then read twice is named where it is designed.)
    const int P = int(Good.size());
    const TStgcCode& C = *StgcCodeFor(5);
    const double Cell = 360.0 / P;
    int Steps = 0;
    for (const TCheckFinding& F : Faults) {
        EXPECT_NE(F.Text.find(Degrees(F.Angle)), std::string::npos) << F.Text;
        if (F.Kind != TFindingKind::CodeGlitch && !F.Text.starts_with("the sensors step")) continue;
        ++Steps;
        bool AtAnEnd = false;
        for (const int32_t d : C.HeadSpan())
            for (const int End : {0, 1}) {
                const double Off = std::remainder(F.Angle - (Flipped - d + End) * Cell, 360.0);
                AtAnEnd = AtAnEnd || std::abs(Off) < 0.5;
            }
        EXPECT_TRUE(AtAnEnd) << F.Text;
    }
    EXPECT_GT(Steps, 0) << CheckReportText(Report);
}

TEST(StgcCheck, SensorMovedByOneCellFailsNamingTheAngle) {
    const TWheelDesign Drawn = ValidDesign(StgcInputs(7, Code(7)));
    const TBitmap Image = DrawFullSizeImage(Drawn);
    for (const int Sensor : {2, 5}) {
        TWheelDesign Moved = Drawn;
        Moved.SensorCells[size_t(Sensor - 1)] += 1;
        const TCheckReport Report = CheckWheel(Image, Moved);
        EXPECT_FALSE(Report.ReadsAsDesigned());
        const std::vector<TCheckFinding> Faults = CodeFaults(Report);
        ASSERT_FALSE(Faults.empty()) << CheckReportText(Report);
        for (const TCheckFinding& F : Faults) {
            if (F.Text.starts_with("and ")) continue;  // the count of those not listed
            EXPECT_NE(F.Text.find(Degrees(F.Angle)), std::string::npos) << F.Text;
        }
        // The first place where the moved sensors read no code is named.
        const std::optional<TStgcFault> First = FindStgcFault(Drawn.Patterns[1], Moved.SensorCells);
        ASSERT_TRUE(First);
        EXPECT_TRUE(std::any_of(Faults.begin(), Faults.end(), [&](const TCheckFinding& F) {
            return F.Angle == First->Angle && F.Text.find(Degrees(First->Angle)) != std::string::npos;
        })) << CheckReportText(Report);
    }
}

TEST(StgcCheck, SensorsOverAnotherPatternAreRefused) {
    struct TCase {
        TWheelInputs In;
        std::string Says;
    };
    TWheelInputs Gray = StgcInputs(5, Code(5));
    Gray.WheelTypeIndex = wtGray;
    Gray.NumTracksText = "3";
    std::string Flipped = Code(5);
    Flipped[3] = Flipped[3] == '1' ? '0' : '1';
    const TCase Cases[] = {
        {StgcInputs(5, Flipped), "The 5 sensors do not read track 1 as a single-track Gray code: "},
        {StgcInputs(5, Code(5) + "0"), "Track 1 has 31 cells; the 5 sensors sit on cell edges"},
        {StgcInputs(1, "01"), "read by 2 to 9 sensors, not 1"},
        {Gray, "only a custom wheel holds"},
    };
    for (const TCase& C : Cases) {
        try {
            ValidDesign(C.In);
            ADD_FAILURE() << C.Says;
        } catch (const TError& Error) {
            EXPECT_NE(std::string(Error.what()).find(C.Says), std::string::npos) << Error.what();
        }
    }
}
