// The settings file "Pulsedisc.dat": the window position and the last general
// inputs, kept from one run to the next in 34 bytes of fixed layout. This is
// only the byte codec; where the file lives and how it is written safely is the
// window program's business.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace pulsedisc {

inline constexpr std::string_view SettingsFileName = "Pulsedisc.dat";

// Layout: little-endian, no gaps, no header, signature, version or checksum.
namespace settings_layout {
inline constexpr std::size_t TopOffset = 0;             // int32: window Top, screen pixels
inline constexpr std::size_t LeftOffset = 4;            // int32: window Left, screen pixels
inline constexpr std::size_t WheelTypeOffset = 8;       // int32: wheel type item, -1 = none
inline constexpr std::size_t TrackCountOffset = 12;     // int32: number of tracks as typed
inline constexpr std::size_t OuterDiameterOffset = 16;  // IEEE 754 single: inches
inline constexpr std::size_t InnerDiameterOffset = 20;  // IEEE 754 single: inches
inline constexpr std::size_t PixelsPerInchOffset = 24;  // int32
inline constexpr std::size_t DirectionOffset = 28;      // int32: direction item, 0 CW, 1 CCW
inline constexpr std::size_t NegativeOffset = 32;       // byte: 0 off, any other value on
inline constexpr std::size_t ToolTipsOffset = 33;       // byte: 0 off, any other value on
}  // namespace settings_layout

inline constexpr std::size_t SettingsRecordSize = 34;

// Start-up defaults, also the values stored at close for texts that are not numbers.
inline constexpr int32_t DefaultWheelType = 0;
inline constexpr int32_t DefaultTrackCount = 1;
inline constexpr float DefaultOuterDiameter = 2.0f;
inline constexpr float DefaultInnerDiameter = 0.5f;
inline constexpr int32_t DefaultPixelsPerInch = 1200;
inline constexpr int32_t DefaultDirection = 0;
inline constexpr uint8_t DefaultNegative = 0;
inline constexpr uint8_t DefaultToolTips = 1;

struct TWindowPosition {
    int32_t Top = 0;
    int32_t Left = 0;
    bool operator==(const TWindowPosition&) const = default;
};

// Values as stored, without any plausibility check: a wheel type of 7 or a
// track count of 12 is kept as it is.
struct TSettings {
    // Absent unless the file holds both position fields whole; the window then
    // stays where the window system put it.
    std::optional<TWindowPosition> Position;
    int32_t WheelType = DefaultWheelType;
    int32_t TrackCount = DefaultTrackCount;
    float OuterDiameter = DefaultOuterDiameter;
    float InnerDiameter = DefaultInnerDiameter;
    int32_t PixelsPerInch = DefaultPixelsPerInch;
    int32_t Direction = DefaultDirection;
    uint8_t Negative = DefaultNegative;  // kept as read: only zero means off
    uint8_t ToolTips = DefaultToolTips;  // kept as read until the user switches tool tips

    bool operator==(const TSettings&) const = default;
};

// Reads a file of any length. A field wholly beyond the end keeps its default;
// a field cut by the end takes the bytes there as its low-order bytes over the
// high-order bytes of its default. Bytes after the record are ignored.
TSettings DecodeSettings(std::span<const uint8_t> Bytes);

// The new file contents: the record over the first 34 bytes of Existing, any
// later bytes of Existing kept. A settings value without a position stores 0, 0.
std::vector<uint8_t> EncodeSettings(const TSettings& Settings,
                                    std::span<const uint8_t> Existing = {});

// Entry texts as the close stores them: the text's number, or the default when
// the text is not one (empty, garbage, out of range).
int32_t TrackCountFromText(std::string_view Text);
float OuterDiameterFromText(std::string_view Text);
float InnerDiameterFromText(std::string_view Text);
int32_t PixelsPerInchFromText(std::string_view Text);

}  // namespace pulsedisc
