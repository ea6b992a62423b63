#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <vector>

#include "uSettingsFile.h"

using namespace pulsedisc;

namespace {

using TBytes = std::vector<uint8_t>;

// Top 100, Left 200, every other value at its default.
const TBytes ExampleFile = {0x64, 0x00, 0x00, 0x00, 0xC8, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                            0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0x3F,
                            0xB0, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01};

// A record whose every byte differs from the defaults' bytes, so a field read
// from the wrong place or left at its default shows.
TBytes ForeignRecord() {
    TBytes Bytes(SettingsRecordSize);
    for (std::size_t i = 0; i < Bytes.size(); ++i)
        Bytes[i] = static_cast<uint8_t>(0xA0 + i);
    return Bytes;
}

// The foreign record's fields, read from its bytes by hand: 0xA0 + i at offset i.
TSettings ForeignSettings() {
    TSettings S;
    S.Position = TWindowPosition{std::bit_cast<int32_t>(uint32_t{0xA3A2A1A0}),
                                 std::bit_cast<int32_t>(uint32_t{0xA7A6A5A4})};
    S.WheelType = std::bit_cast<int32_t>(uint32_t{0xABAAA9A8});
    S.TrackCount = std::bit_cast<int32_t>(uint32_t{0xAFAEADAC});
    S.OuterDiameter = std::bit_cast<float>(uint32_t{0xB3B2B1B0});
    S.InnerDiameter = std::bit_cast<float>(uint32_t{0xB7B6B5B4});
    S.PixelsPerInch = std::bit_cast<int32_t>(uint32_t{0xBBBAB9B8});
    S.Direction = std::bit_cast<int32_t>(uint32_t{0xBFBEBDBC});
    S.Negative = 0xC0;
    S.ToolTips = 0xC1;
    return S;
}

TSettings ExampleSettings() {
    TSettings S;
    S.Position = TWindowPosition{100, 200};
    return S;
}

}  // namespace

TEST(SettingsFile, ExampleEncodesToTheDocumentedBytes) {
    EXPECT_EQ(EncodeSettings(ExampleSettings()), ExampleFile);
    EXPECT_EQ(DecodeSettings(ExampleFile), ExampleSettings());
}

TEST(SettingsFile, EveryFieldAtItsOffset) {
    TSettings S;
    S.Position = TWindowPosition{-30, 0x01020304};
    S.WheelType = 7;
    S.TrackCount = 12;
    S.OuterDiameter = 1.235f;
    S.InnerDiameter = -0.0f;
    S.PixelsPerInch = 0x7FFFFFFF;
    S.Direction = -5;
    S.Negative = 5;
    S.ToolTips = 7;
    const TBytes Bytes = EncodeSettings(S);
    ASSERT_EQ(Bytes.size(), SettingsRecordSize);
    EXPECT_EQ(Bytes[0], 0xE2);  // -30, little-endian two's complement
    EXPECT_EQ(Bytes[3], 0xFF);
    EXPECT_EQ((TBytes{Bytes.begin() + 4, Bytes.begin() + 8}), (TBytes{4, 3, 2, 1}));
    EXPECT_EQ(Bytes[settings_layout::WheelTypeOffset], 7);
    EXPECT_EQ(Bytes[settings_layout::TrackCountOffset], 12);
    EXPECT_EQ(Bytes[settings_layout::InnerDiameterOffset + 3], 0x80);  // the sign of -0.0
    EXPECT_EQ(Bytes[settings_layout::NegativeOffset], 5);
    EXPECT_EQ(Bytes[settings_layout::ToolTipsOffset], 7);

    const TSettings Back = DecodeSettings(Bytes);
    EXPECT_EQ(Back, S);
    EXPECT_TRUE(std::signbit(Back.InnerDiameter));
}

// Files shorter than the record: whole fields beyond the end keep their
// defaults; a cut field takes the file's bytes as its low-order bytes.
TEST(SettingsFile, ShortAndLongFiles) {
    const TBytes Foreign = ForeignRecord();
    const TSettings Full = ForeignSettings();
    const TSettings Defaults;

    struct TCase {
        std::size_t Length;
        TSettings Expected;
    };
    std::vector<TCase> Cases;

    Cases.push_back({0, Defaults});

    TSettings Ten = Defaults;  // position whole, wheel type cut after two bytes
    Ten.Position = Full.Position;
    Ten.WheelType = 0xA9A8;
    Cases.push_back({10, Ten});

    TSettings Six = Defaults;  // Left cut: no position at all
    Cases.push_back({6, Six});

    TSettings Eighteen = Ten;  // outer diameter cut: low half from the file, high half of 2.0f
    Eighteen.WheelType = Full.WheelType;
    Eighteen.TrackCount = Full.TrackCount;
    Eighteen.OuterDiameter = std::bit_cast<float>(uint32_t{0x4000B1B0});
    Cases.push_back({18, Eighteen});

    TSettings ThirtyThree = Full;  // only the tool-tips byte is missing
    ThirtyThree.ToolTips = DefaultToolTips;
    Cases.push_back({33, ThirtyThree});

    Cases.push_back({34, Full});

    for (const TCase& C : Cases) {
        const TBytes File(Foreign.begin(), Foreign.begin() + C.Length);
        EXPECT_EQ(DecodeSettings(File), C.Expected) << C.Length << " bytes";
    }

    TBytes Forty = Foreign;
    Forty.insert(Forty.end(), {1, 2, 3, 4, 5, 6});
    EXPECT_EQ(DecodeSettings(Forty), Full) << "bytes after the record are ignored";
}

TEST(SettingsFile, SavingKeepsBytesAfterTheRecord) {
    TBytes Existing = ForeignRecord();
    Existing.insert(Existing.end(), {0xDE, 0xAD, 0xBE, 0xEF, 0x00, 0x11});
    TBytes Expected = ExampleFile;
    Expected.insert(Expected.end(), {0xDE, 0xAD, 0xBE, 0xEF, 0x00, 0x11});
    EXPECT_EQ(EncodeSettings(ExampleSettings(), Existing), Expected);

    // A short old file is overwritten whole and grows to the record.
    EXPECT_EQ(EncodeSettings(ExampleSettings(), TBytes(10, 0xFF)), ExampleFile);
}

TEST(SettingsFile, ForeignValuesRoundTripUnchanged) {
    TBytes Bytes = ExampleFile;
    Bytes[settings_layout::WheelTypeOffset] = 7;
    Bytes[settings_layout::NegativeOffset] = 5;
    Bytes[settings_layout::ToolTipsOffset] = 7;
    const TSettings S = DecodeSettings(Bytes);
    EXPECT_EQ(S.WheelType, 7);
    EXPECT_EQ(S.Negative, 5);
    EXPECT_EQ(S.ToolTips, 7);
    EXPECT_EQ(EncodeSettings(S, Bytes), Bytes);
}

TEST(SettingsFile, CloseFallsBackForTextsThatAreNotNumbers) {
    struct TCase {
        const char* Text;
        int32_t Tracks;
        float Outer;
        float Inner;
        int32_t Ppi;
    };
    const TCase Cases[] = {
        {"", 1, 2.0f, 0.5f, 1200},          {"abc", 1, 2.0f, 0.5f, 1200},
        {" > 0.1", 1, 2.0f, 0.5f, 1200},  // an error hint left in a box
        {"1e39", 1, 2.0f, 0.5f, 1200},    // beyond a 32-bit float
        {"12", 12, 12.0f, 12.0f, 12},       {"0", 0, 0.0f, 0.0f, 0},
        {"1.235", 1, 1.235f, 1.235f, 1200},
    };
    for (const TCase& C : Cases) {
        EXPECT_EQ(TrackCountFromText(C.Text), C.Tracks) << C.Text;
        EXPECT_EQ(OuterDiameterFromText(C.Text), C.Outer) << C.Text;
        EXPECT_EQ(InnerDiameterFromText(C.Text), C.Inner) << C.Text;
        EXPECT_EQ(PixelsPerInchFromText(C.Text), C.Ppi) << C.Text;
    }
}
