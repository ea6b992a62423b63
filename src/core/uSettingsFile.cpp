/*
 * Converts between the settings file's fixed 34-byte record and TSettings, and turns entry texts
 * into the numbers stored at close. Decoding starts from TSettings' defaults and lays each field's
 * bytes over its default through ReadField, so a short file still yields whole values. Encoding
 * copies the existing bytes into a buffer of at least the record size and overwrites each field in
 * place. Floats and signed values pass through bit_cast, so the file holds their bit patterns,
 * least significant byte first.
 */
#include "uSettingsFile.h"

#include <algorithm>
#include <bit>

#include "uNumberText.h"

namespace pulsedisc {

namespace {

using namespace settings_layout;

// Overlays the little-endian bytes the file holds at Offset onto Value, so
// that a field cut short keeps the high-order bytes it had.
uint32_t ReadField(std::span<const uint8_t> Bytes, std::size_t Offset, std::size_t Size,
                   uint32_t Value) {
    // The loop stops at Size bytes or at the end of the file, whichever comes first. For example,
    // a Default of -1 (0xFFFFFFFF) with only the bytes 34 12 left gives 0xFFFF1234.
    for (std::size_t i = 0; i < Size && Offset + i < Bytes.size(); ++i) {
        const unsigned Shift = static_cast<unsigned>(8 * i);
        // This clears byte i of Value and puts the file's byte there; byte 0 is the least
        // significant, which makes the read little-endian.
        Value = (Value & ~(0xFFu << Shift)) | (uint32_t{Bytes[Offset + i]} << Shift);
    }
    return Value;
}

int32_t ReadInt(std::span<const uint8_t> Bytes, std::size_t Offset, int32_t Default) {
    // bit_cast keeps the bit pattern, so a negative default keeps its 0xFF high bytes under a cut
    // field.
    return std::bit_cast<int32_t>(ReadField(Bytes, Offset, 4, std::bit_cast<uint32_t>(Default)));
}

float ReadFloat(std::span<const uint8_t> Bytes, std::size_t Offset, float Default) {
    return std::bit_cast<float>(ReadField(Bytes, Offset, 4, std::bit_cast<uint32_t>(Default)));
}

uint8_t ReadByte(std::span<const uint8_t> Bytes, std::size_t Offset, uint8_t Default) {
    return static_cast<uint8_t>(ReadField(Bytes, Offset, 1, Default));
}

// There is no bound check, so Bytes must already hold Offset + 4 bytes. EncodeSettings ensures
// this by sizing the buffer to at least SettingsRecordSize.
void WriteWord(std::vector<uint8_t>& Bytes, std::size_t Offset, uint32_t Value) {
    for (std::size_t i = 0; i < 4; ++i)
        Bytes[Offset + i] = static_cast<uint8_t>(Value >> (8 * i));
}

}  // namespace

TSettings DecodeSettings(std::span<const uint8_t> Bytes) {
    TSettings S;
    // Both int32 fields must be whole (8 bytes), or Position stays empty rather than taking partly
    // default values.
    if (Bytes.size() >= LeftOffset + 4)
        S.Position = TWindowPosition{ReadInt(Bytes, TopOffset, 0), ReadInt(Bytes, LeftOffset, 0)};
    // Each field passes its own default, so a field that is missing or cut falls back on it.
    S.WheelType = ReadInt(Bytes, WheelTypeOffset, S.WheelType);
    S.TrackCount = ReadInt(Bytes, TrackCountOffset, S.TrackCount);
    S.OuterDiameter = ReadFloat(Bytes, OuterDiameterOffset, S.OuterDiameter);
    S.InnerDiameter = ReadFloat(Bytes, InnerDiameterOffset, S.InnerDiameter);
    S.PixelsPerInch = ReadInt(Bytes, PixelsPerInchOffset, S.PixelsPerInch);
    S.Direction = ReadInt(Bytes, DirectionOffset, S.Direction);
    S.Negative = ReadByte(Bytes, NegativeOffset, S.Negative);
    S.ToolTips = ReadByte(Bytes, ToolTipsOffset, S.ToolTips);
    return S;
}

std::vector<uint8_t> EncodeSettings(const TSettings& Settings, std::span<const uint8_t> Existing) {
    // Any bytes of Existing past the record survive. A short or empty Existing leaves the rest of
    // the record zero until the writes below.
    std::vector<uint8_t> Bytes(std::max(Existing.size(), SettingsRecordSize));
    std::copy(Existing.begin(), Existing.end(), Bytes.begin());
    // An absent position is written as Top 0, Left 0.
    const TWindowPosition Position = Settings.Position.value_or(TWindowPosition{});
    WriteWord(Bytes, TopOffset, std::bit_cast<uint32_t>(Position.Top));
    WriteWord(Bytes, LeftOffset, std::bit_cast<uint32_t>(Position.Left));
    WriteWord(Bytes, WheelTypeOffset, std::bit_cast<uint32_t>(Settings.WheelType));
    WriteWord(Bytes, TrackCountOffset, std::bit_cast<uint32_t>(Settings.TrackCount));
    WriteWord(Bytes, OuterDiameterOffset, std::bit_cast<uint32_t>(Settings.OuterDiameter));
    WriteWord(Bytes, InnerDiameterOffset, std::bit_cast<uint32_t>(Settings.InnerDiameter));
    WriteWord(Bytes, PixelsPerInchOffset, std::bit_cast<uint32_t>(Settings.PixelsPerInch));
    WriteWord(Bytes, DirectionOffset, std::bit_cast<uint32_t>(Settings.Direction));
    Bytes[NegativeOffset] = Settings.Negative;
    Bytes[ToolTipsOffset] = Settings.ToolTips;
    return Bytes;
}

int32_t TrackCountFromText(std::string_view Text) {
    // When TextToInt gives no number, the default is stored.
    return TextToInt(Text).value_or(DefaultTrackCount);
}

float OuterDiameterFromText(std::string_view Text) {
    return TextToFloat(Text).value_or(DefaultOuterDiameter);
}

float InnerDiameterFromText(std::string_view Text) {
    return TextToFloat(Text).value_or(DefaultInnerDiameter);
}

int32_t PixelsPerInchFromText(std::string_view Text) {
    return TextToInt(Text).value_or(DefaultPixelsPerInch);
}

}  // namespace pulsedisc
