// Sensor marks: a wheel with sensors shows a tick at each sensor's angle,
// sensor 1's longer, in the BMP (read by the tests' own BMP reader) and on the MARKS
// layer of the DXF (read by ezdxf); and nowhere else.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <sstream>
#include <vector>

#include "uBmpFile.h"
#include "uDrawWheel.h"
#include "uDxfFile.h"
#include "uStgcCodes.h"
#include "uValidation.h"
#include "uWheelShapes.h"
#include "BmpReader.h"
#include "VectorTestSupport.h"

using namespace pulsedisc;
using namespace pulsedisc::testing;

namespace {

TWheelDesign StgcDesign(int Sensors) {
    TWheelInputs In;
    In.WheelTypeIndex = wtCustom;
    In.NumTracksText = "2";
    In.PixInText = "600";
    In.Sensors = Sensors;
    In.TrackTexts[1] = std::string(StgcCodeFor(Sensors)->Cells);
    In.TrackTexts[2] = "1100";
    return ValidDesign(In);
}

TBmpImage WrittenBmp(const TWheelDesign& Design, const TArtworkOptions& Options,
                     const fs::path& Path) {
    WriteBmpFile(DrawFullSizeImage(Design, Options), Path);
    return {ReadFile(Path)};
}

}  // namespace

TEST(SensorMarks, BmpTicksAtEachSensorAngle) {
    TScratchFolder Folder;
    // Both styles mark the sensors the same way, from the outer circle inward.
    for (const TExportStyle Style : {TExportStyle::Artwork, TExportStyle::Exact})
    for (const int Sensors : {5, 7}) {
        SCOPED_TRACE(Style == TExportStyle::Exact ? "exact" : "artwork");
        const TArtworkOptions Options{.Style = Style};
        const TWheelDesign Design = StgcDesign(Sensors);
        TWheelDesign Plain = Design;
        Plain.Sensors = 0;
        Plain.SensorCells.clear();
        const TBmpImage With = WrittenBmp(Design, Options, Folder / "with.bmp");
        const TBmpImage Without = WrittenBmp(Plain, Options, Folder / "without.bmp");
        ASSERT_EQ(With.Width(), Without.Width());

        // Every pixel that differs lies on a ray from the centre at a sensor's
        // angle, in the outer third of track 1; count them per sensor.
        const double Centre = With.Width() / 2 + 0.0;
        const TWheelGeometry G = WheelGeometry(Design, With.Width());
        // The exact style's outer outline lies on the wheel's true rim, the
        // image's own edge; the artwork's circle lies inside its pen.
        const double OuterBound =
            Style == TExportStyle::Exact ? With.Width() / 2.0 + 1.0 : G.OuterRadius + 2.0;
        const std::vector<double> Angles = SensorAngles(Design);
        std::vector<int> PerSensor(Angles.size(), 0);
        for (int y = 0; y < With.Height(); ++y)
            for (int x = 0; x < With.Width(); ++x) {
                if (With.IsWhite(x, y) == Without.IsWhite(x, y)) continue;
                const double dx = x - Centre, dy = Centre - y;
                const double R = std::hypot(dx, dy);
                const double A = std::atan2(dy, dx) * 180 / M_PI;
                EXPECT_GE(R, G.OuterRadius - G.TrackWidth / 3.0 - 2) << x << "," << y;
                EXPECT_LE(R, OuterBound) << x << "," << y;
                size_t Nearest = 0;
                for (size_t h = 1; h < Angles.size(); ++h)
                    if (std::abs(std::remainder(A - Angles[h], 360.0)) <
                        std::abs(std::remainder(A - Angles[Nearest], 360.0)))
                        Nearest = h;
                // Within a pixel of the ray.
                EXPECT_LE(std::abs(std::remainder(A - Angles[Nearest], 360.0)) * M_PI / 180 * R,
                          1.0)
                    << x << "," << y;
                ++PerSensor[Nearest];
            }
        const int Length = std::max(G.TrackWidth / 6, 2);
        // Sensor 1's tick, twice as long; in the exact style it stands in for
        // the zero mark the plain wheel has at 0 degrees, a sixteenth of the
        // track's width.
        const int ZeroMark = Style == TExportStyle::Exact ? std::max(G.TrackWidth / 16, 2) + 1 : 0;
        EXPECT_GE(PerSensor[0], 2 * Length - ZeroMark);
        for (size_t h = 1; h < Angles.size(); ++h) {
            // A slanted tick steps diagonally: fewer pixels than its length.
            EXPECT_GE(PerSensor[h], Length * 2 / 3) << "sensor " << h + 1;
            EXPECT_LT(PerSensor[h], PerSensor[0]) << "sensor " << h + 1;
        }
    }
}

TEST(SensorMarks, DxfTicksOnTheMarksLayer) {
    TScratchFolder Folder;
    const TWheelDesign Design = StgcDesign(5);
    const fs::path Path = Folder / "w.dxf";
    TFileBatch Batch;
    Batch.Add(Path, [&](TOutputFile& File) { WriteDxf(File, Design, {TExportStyle::Exact}); });
    Batch.Commit();
    int Status = 0;
    const std::string Out =
        RunCommand("'" PULSEDISC_PYTHON3 "' '" PULSEDISC_READ_DXF "' " + Quoted(Path), Status);
    ASSERT_EQ(Status, 0) << Out;
    // The MARKS lines that do not cross the centre: the ticks.
    struct TTick {
        double Angle, Inner, Outer;
    };
    std::vector<TTick> Ticks;
    std::istringstream Lines(Out);
    for (std::string Line; std::getline(Lines, Line);) {
        std::istringstream In(Line);
        std::string Kind, Layer;
        double X1, Y1, X2, Y2;
        if (!(In >> Kind >> Layer >> X1 >> Y1 >> X2 >> Y2) || Kind != "line" || Layer != "MARKS")
            continue;
        const double R1 = std::hypot(X1, Y1), R2 = std::hypot(X2, Y2);
        if (X1 * X2 + Y1 * Y2 < 0) continue;  // an arm of the hub's cross-hair
        double Angle = std::atan2(Y2, X2) * 180 / M_PI;
        if (Angle < -1e-9) Angle += 360;
        // The zero mark reaches in from the rim; the sensor ticks out.
        if (std::min(R1, R2) < Design.OuterDiameter / 2 * 25.4 - 1e-3) {
            EXPECT_NEAR(Angle, 0, 1e-6);
            continue;
        }
        Ticks.push_back({Angle, std::min(R1, R2), std::max(R1, R2)});
    }
    const std::vector<double> Angles = SensorAngles(Design);
    ASSERT_EQ(Ticks.size(), Angles.size()) << Out;
    const double OuterMm = Design.OuterDiameter / 2 * 25.4;
    for (size_t h = 0; h < Ticks.size(); ++h) {
        EXPECT_NEAR(Ticks[h].Angle, Angles[h], 1e-3);  // millimetres to 4 decimals
        EXPECT_NEAR(Ticks[h].Inner, OuterMm, 1e-3);  // from the outer circle out
        EXPECT_LE(Ticks[h].Outer, OuterMm + 1.0);    // inside the drawing's margin
        if (h > 0) {
            EXPECT_GT(Ticks[0].Outer, Ticks[h].Outer + 0.1);
        }
    }
    // The PDF caption and the SVG title say where the sensors go.
    EXPECT_NE(DesignSummary(Design, {TExportStyle::Exact})
                  .find("5 sensors at 0.0°, 72.0°, 144.0°, 216.0°, 288.0°"),
              std::string::npos);
}
