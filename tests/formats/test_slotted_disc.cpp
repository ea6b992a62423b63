// The slotted disc as a maker gets it: the SVG's and the DXF's cut paths and the
// image read back by independent readers (read_part.py: rsvg-convert, ezdxf and
// Pillow), the part one piece, its slots, rim, hub ring and bridges where and as
// wide as designed to within a pixel of the reading.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include "uDrawWheel.h"
#include "uDxfFile.h"
#include "uErrors.h"
#include "uExport.h"
#include "uSvgFile.h"
#include "VectorTestSupport.h"

using namespace pulsedisc;
using namespace pulsedisc::testing;

namespace {

constexpr double Mm = 25.4;

// The part as read_part.py reads it.
struct TPartRead {
    int Pieces = -1;
    std::map<double, std::vector<double>> Rays;     // degrees: material from, to, ... (mm)
    std::map<double, std::vector<double>> Circles;  // radius: clear gaps from, to, ... (degrees)
};

TPartRead ReadPart(const fs::path& File, double PerMm, const std::vector<double>& Rays,
                   const std::vector<double>& Circles) {
    std::string Command = "'" PULSEDISC_PYTHON3 "' '" PULSEDISC_READ_PART "' " + Quoted(File) +
                          " " + std::to_string(PerMm);
    for (const double A : Rays)
        Command += " ray " + std::to_string(A);
    for (const double R : Circles)
        Command += " circle " + std::to_string(R);
    int Status = 0;
    const std::string Out = RunCommand(Command, Status);
    EXPECT_EQ(Status, 0) << Out;
    TPartRead Part;
    std::istringstream Lines(Out);
    std::string Line, Kind;
    while (std::getline(Lines, Line)) {
        std::istringstream In(Line);
        double Key = 0, Value = 0;
        In >> Kind;
        if (Kind == "pieces") {
            In >> Part.Pieces;
            continue;
        }
        In >> Key;
        std::vector<double>& Values = Kind == "ray" ? Part.Rays[Key] : Part.Circles[Key];
        while (In >> Value)
            Values.push_back(Value);
    }
    return Part;
}

// The design's slots, worked out from its cells: the angles (degrees) of each
// run of cells that lets light through round track k, and the radii (mm) the
// material kept round them leaves.
struct TSlotPlan {
    std::vector<std::pair<double, double>> Runs;  // A0 < A1, A0 in [0, 360)
    double Inner = 0, Outer = 0;
};

TSlotPlan PlanSlots(const TWheelDesign& Design, const TArtworkOptions& Options, int k) {
    const double Ro = Design.OuterDiameter / 2.0 * Mm, Rh = Design.InnerDiameter / 2.0 * Mm;
    const int T = Design.TrackCount;
    const double W = (Ro - Rh) / T;
    TSlotPlan Plan;
    Plan.Outer = Ro - (k - 1) * W - (k == 1 ? Options.RimMm : Options.BridgeMm / 2);
    Plan.Inner = Ro - k * W + (k == T ? Options.HubRingMm : Options.BridgeMm / 2);
    if (Design.Blank[k]) return Plan;
    const int64_t N = Design.CellCounts[k];
    auto Light = [&](int64_t i) {
        return CellDrawnFilled(Design, k, (i % N + N) % N + 1) == Design.Negative;
    };
    for (int64_t i = 0; i < N; ++i)
        if (Light(i) && !Light(i - 1)) {
            int64_t j = i;
            while (Light(j + 1))
                ++j;
            Plan.Runs.push_back({360.0 * double(i) / double(N), 360.0 * double(j + 1) / double(N)});
        }
    return Plan;
}

struct TSlottedCase {
    const char* Name;
    TWheelInputs Inputs;
    TArtworkOptions Options;
    double PerMm;  // the reading's resolution
};

void PrintTo(const TSlottedCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

TArtworkOptions Slotted(double Rim, double HubRing, double Bridge, double KerfMicrons = 0) {
    TArtworkOptions Options;
    Options.Style = TExportStyle::Exact;
    Options.Slotted = true;
    Options.RimMm = Rim;
    Options.HubRingMm = HubRing;
    Options.BridgeMm = Bridge;
    Options.KerfMicrons = KerfMicrons;
    return Options;
}

std::vector<TSlottedCase> SlottedCases() {
    return {
        {"quadrature", Typed(wtQuadrature, 2, {.Rows = {"32"}, .Ppi = "500"}), Slotted(2, 2, 1),
         20},
        {"quadrature_negative_kerf",
         Typed(wtQuadrature, 2, {.Rows = {"24"}, .Ppi = "500", .Negative = true}),
         Slotted(3, 1.5, 1.2, 300), 20},
        {"gray_8_tracks", Typed(wtGray, 8, {.OD = "4.0", .ID = "1.0", .Ppi = "250"}),
         Slotted(2, 2, 1), 10},
    };
}

class SlottedDisc : public ::testing::TestWithParam<TSlottedCase> {};

// Each file read back: one piece; every slot's ends where the rim, hub ring
// and bridges put them, and its width round its middle circle; the bridge
// between two tracks' slots as wide as designed. The image shows the part at
// its designed size, the cut files half the kerf inside every slot.
TEST_P(SlottedDisc, ReadBackIsOnePieceWithTheDesignedSlots) {
    const TSlottedCase& Case = GetParam();
    const TWheelDesign Design = ValidDesign(Case.Inputs);
    TScratchFolder Folder;
    std::vector<TExport> Exports;
    for (const char* Name : {"part.svg", "part.dxf", "part.png"})
        Exports.push_back(ExportRequest(Folder.Path() / Name, Case.Options));
    {
        TFileBatch Files;
        std::optional<TBitmap> Image;
        AddExports(Files, Exports, Design, Image);
        Files.Commit();
    }
    std::vector<TSlotPlan> Plans;
    std::vector<double> Rays, Circles;
    for (int k = 1; k <= Design.TrackCount; ++k) {
        Plans.push_back(PlanSlots(Design, Case.Options, k));
        const TSlotPlan& P = Plans.back();
        ASSERT_FALSE(P.Runs.empty()) << "track " << k;
        Rays.push_back((P.Runs.front().first + P.Runs.front().second) / 2);
        Circles.push_back((P.Inner + P.Outer) / 2);
    }
    // Where a track's slot and the next one's lie side by side, a ray finds
    // the bridge between them.
    std::vector<double> BridgeRays;
    for (int k = 1; k < Design.TrackCount; ++k) {
        std::optional<double> Both;
        for (const auto& [A0, A1] : Plans[k - 1].Runs)
            for (const auto& [B0, B1] : Plans[k].Runs)
                for (const double Turn : {-360.0, 0.0, 360.0})
                    if (!Both && std::min(A1, B1 + Turn) - std::max(A0, B0 + Turn) > 2.0)
                        Both = (std::min(A1, B1 + Turn) + std::max(A0, B0 + Turn)) / 2;
        ASSERT_TRUE(Both) << "tracks " << k << " and " << k + 1 << " have no slots side by side";
        BridgeRays.push_back(*Both);
    }
    std::vector<double> AllRays = Rays;
    AllRays.insert(AllRays.end(), BridgeRays.begin(), BridgeRays.end());

    for (const TExport& E : Exports) {
        SCOPED_TRACE(E.Path.filename().string());
        const bool Image = IsRasterFormat(E.Format);
        const double PerMm = Image ? Design.PixelsPerInch / Mm : Case.PerMm;
        const double Pixel = 1 / PerMm;
        const double HalfKerf = E.Artwork.KerfMicrons / 2000;
        const TPartRead Part = ReadPart(E.Path, PerMm, AllRays, Circles);
        EXPECT_EQ(Part.Pieces, 1);

        for (int k = 1; k <= Design.TrackCount; ++k) {
            SCOPED_TRACE("track " + std::to_string(k));
            const TSlotPlan& P = Plans[k - 1];
            const double Inner = P.Inner + HalfKerf, Outer = P.Outer - HalfKerf;
            // The gap in the material round the slot's middle.
            const std::vector<double>& Ray = Part.Rays.at(std::stod(std::to_string(Rays[k - 1])));
            const double Middle = (Inner + Outer) / 2;
            std::optional<std::pair<double, double>> Gap;
            for (size_t i = 1; i + 1 < Ray.size(); i += 2)
                if (Ray[i] < Middle && Ray[i + 1] > Middle) Gap = {Ray[i], Ray[i + 1]};
            ASSERT_TRUE(Gap) << "no slot across the ray at " << Rays[k - 1] << " degrees";
            EXPECT_NEAR(Gap->first, Inner, Pixel);
            EXPECT_NEAR(Gap->second, Outer, Pixel);

            // Round the middle circle, every slot as wide as its run of cells,
            // less the kerf.
            const double R = std::stod(std::to_string(Circles[k - 1]));
            const std::vector<double>& Round = Part.Circles.at(R);
            ASSERT_EQ(Round.size(), 2 * P.Runs.size());
            std::vector<double> Read, Designed;
            for (size_t i = 0; i < Round.size(); i += 2)
                Read.push_back((Round[i + 1] - Round[i]) * std::numbers::pi / 180 * R);
            // The cut path's edges lie half the kerf inside the slot's, square to them.
            for (const auto& [A0, A1] : P.Runs)
                Designed.push_back(
                    R * ((A1 - A0) * std::numbers::pi / 180 - 2 * std::asin(HalfKerf / R)));
            std::sort(Read.begin(), Read.end());
            std::sort(Designed.begin(), Designed.end());
            for (size_t i = 0; i < Read.size(); ++i)
                EXPECT_NEAR(Read[i], Designed[i], 1.5 * Pixel) << "slot " << i;
        }
        // The bridges, measured where slots lie on both sides.
        for (int k = 1; k < Design.TrackCount; ++k) {
            const std::vector<double>& Ray =
                Part.Rays.at(std::stod(std::to_string(BridgeRays[k - 1])));
            const double Inner = Plans[k].Outer - HalfKerf, Outer = Plans[k - 1].Inner + HalfKerf;
            std::optional<double> Width;
            for (size_t i = 0; i + 1 < Ray.size(); i += 2)
                if (Ray[i] < (Inner + Outer) / 2 && Ray[i + 1] > (Inner + Outer) / 2)
                    Width = Ray[i + 1] - Ray[i];
            ASSERT_TRUE(Width) << "no bridge between tracks " << k << " and " << k + 1;
            EXPECT_NEAR(*Width, Case.Options.BridgeMm + 2 * HalfKerf, Pixel)
                << "between tracks " << k << " and " << k + 1;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Wheels, SlottedDisc, ::testing::ValuesIn(SlottedCases()),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// A disc that cannot be cut as one piece, or with a feature under the minimum,
// is refused with the track and the width, and no file is written, in any
// format.
TEST(SlottedDiscRefusal, NamesTheTrackAndTheWidthAndWritesNothing) {
    const struct {
        const char* Name;
        TWheelInputs Inputs;
        TArtworkOptions Options;
        std::vector<std::string> Said;
    } Cases[] = {
        // 400 cells: track 2's slots are 0.131 mm across at their inner end.
        {"narrow_slots",
         Typed(wtQuadrature, 2, {.Rows = {"400"}, .Ppi = "200"}),
         Slotted(2, 2, 1),
         {"track 2's slots are 0.131 mm wide", "minimum feature of 0.2 mm"}},
        {"narrow_bridge",
         Typed(wtQuadrature, 2, {.Rows = {"32"}, .Ppi = "200"}),
         Slotted(2, 2, 0.15),
         {"bridges between tracks are 0.150 mm wide"}},
        {"no_room",
         Typed(wtGray, 8, {.Ppi = "200"}),
         Slotted(2, 2, 1),
         {"track 1's slots are 0.0 mm long"}},
        // Track 2 clear all round would be a ring cut free of the rest.
        {"ring_cut_free",
         Typed(wtCustom, 2, {.Rows = {"10", "00"}, .Ppi = "200"}),
         Slotted(2, 2, 1),
         {"track 2 is clear all round"}},
        {"kerf_closes_slots",
         Typed(wtQuadrature, 2, {.Rows = {"200"}, .Ppi = "200"}),
         Slotted(2, 2, 1, 300),
         {"A kerf of 300.0 µm closes the slots of track 2"}},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        const TWheelDesign Design = ValidDesign(Case.Inputs);
        TScratchFolder Folder;
        for (const char* Name : {"part.svg", "part.pdf", "part.dxf", "part.png"}) {
            SCOPED_TRACE(Name);
            const TExport E = ExportRequest(Folder.Path() / Name, Case.Options);
            // The kerf is a cut file's: an image has none to close its slots.
            if (Case.Options.KerfMicrons > 0 && IsRasterFormat(E.Format)) continue;
            std::string Message;
            try {
                TFileBatch Files;
                std::optional<TBitmap> Image;
                AddExports(Files, std::span(&E, 1), Design, Image);
                Files.Commit();
            } catch (const TError& Error) {
                Message = Error.what();
            }
            for (const std::string& Text : Case.Said)
                EXPECT_NE(Message.find(Text), std::string::npos) << Message;
            EXPECT_FALSE(fs::exists(E.Path));
        }
    }
}

// Unslotted, the same options draw the exact style as before: the slotted
// disc's material asks nothing of a design that has no slots.
TEST(SlottedDiscRefusal, TheMaterialIsIgnoredUnlessSlotted) {
    TArtworkOptions Options = Slotted(0.01, 0.01, 0.01);
    Options.Slotted = false;
    const TWheelDesign Design = ValidDesign(Typed(wtQuadrature, 2, {.Rows = {"32"}, .Ppi = "100"}));
    const TBitmap Drawn = DrawFullSizeImage(Design, Options),
                  Exact = DrawFullSizeImage(Design, {TExportStyle::Exact});
    int Differ = 0;
    for (int y = 0; y < Drawn.Height(); ++y)
        for (int x = 0; x < Drawn.Width(); ++x)
            Differ += Drawn.Pixel(x, y) != Exact.Pixel(x, y);
    EXPECT_EQ(Differ, 0);
}

}  // namespace

namespace {

// The preview shows the part as the image does, black whatever the design's
// polarity: the rim and the hub ring black, the hub hole and a slot clear.
TEST(SlottedDiscPreview, ThePartBlackTheSlotsClear) {
    for (const bool Negative : {false, true}) {
        SCOPED_TRACE(Negative ? "negative" : "positive");
        const TWheelDesign Design = ValidDesign(
            Typed(wtQuadrature, 2, {.Rows = {"8"}, .Ppi = "100", .Negative = Negative}));
        const TBitmap Preview = DrawPreviewImage(Design, Slotted(2, 2, 1));
        const int C = Preview.Width() / 2;
        // Preview pixels per millimetre: the wheel's 50.8 mm across the preview.
        const double PerMm = (Preview.Width() - 0.5) / 50.8;
        auto At = [&](double Mm, double Degrees) {
            const double A = Degrees * std::numbers::pi / 180;
            return Preview.Pixel(C + int(std::lround(Mm * std::cos(A) * PerMm)),
                                 C - int(std::lround(Mm * std::sin(A) * PerMm)));
        };
        EXPECT_EQ(At(24.4, 10), clBlack);  // the rim
        EXPECT_EQ(At(7.3, 10), clBlack);   // the hub ring
        EXPECT_EQ(At(3, 45), clWhite);     // the hub hole
        // Track 1's first slot: its first clear run (the first filled one on a
        // negative), in the middle of the track's slot.
        const std::vector<std::pair<double, double>> Runs =
            PlanSlots(Design, Slotted(2, 2, 1), 1).Runs;
        ASSERT_FALSE(Runs.empty());
        EXPECT_EQ(At(20, (Runs.front().first + Runs.front().second) / 2), clWhite);
    }
}

}  // namespace
