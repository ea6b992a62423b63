// The fields of a design file, one entry each: its name, the format version
// that brought it, and the entry of TWheelInputs it holds, whose type says how
// it is read and written. The writer writes the fields in this order, and the
// reader judges them in it. A field added later is one more line here with its
// version: older files leave it out (the entry keeps its default), and a reader
// of an older version refuses the newer file by its version number. The writer
// writes the lowest version whose fields hold the entries: a field of a later
// version is written only when its entry differs from its default, so a design
// that uses nothing new stays readable by the older program.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "uStgcCodes.h"
#include "uWheelInputs.h"

namespace pulsedisc::design {

// The design's own fields that are not entries.
struct TFormatName {};  // "format": what the file is
struct TVersion {};     // "version": the format's version
struct TRows {};        // "rows": the track rows, each an object of RowFields
// A count: a whole number from 0 to Max, a JSON number.
struct TCount {
    int32_t TWheelInputs::*Entry;
    int32_t Max;
};
// The artwork style: one of ExportStyleNames.
struct TStyleChoice {};
// A length of the artwork options in micrometres: a JSON number from Min to Max.
struct TMicrons {
    double TArtworkOptions::*Entry;
    double Min;
    double Max;
};
// A length of the artwork options in millimetres: a JSON number from Min to Max.
struct TMillimetres {
    double TArtworkOptions::*Entry;
    double Min;
    double Max;
};
// A tick of the artwork options: true or false.
struct TArtworkFlag {
    bool TArtworkOptions::*Entry;
};
// A text of the artwork options (the label): a JSON string that LabelFault takes.
struct TArtworkText {
    std::string TArtworkOptions::*Entry;
};

// Where a field's value lies. A string is a text entry as typed (a JSON string),
// a bool a tick (true or false), an int32_t the index of a choice (one of the
// field's Choices, or "none" for -1), a TCount a number, a TStyleChoice and a
// TMicrons, a TMillimetres and a TArtworkFlag and a TArtworkText the artwork options. A row's
// fields are the entries of its track.
using TDesignEntry = std::variant<TFormatName, TVersion, TRows, std::string TWheelInputs::*,
                                  bool TWheelInputs::*, int32_t TWheelInputs::*, TCount,
                                  TStyleChoice, TMicrons, TMillimetres, TArtworkFlag,
                                  TArtworkText>;
using TRowEntry =
    std::variant<TTrackArray<std::string> TWheelInputs::*, TTrackArray<bool> TWheelInputs::*>;

// Whether a file of the field's version always has the field.
enum class TPresence {
    Always,
    WhenSet,  // written only when its entry differs from its default; missing, it keeps it
};

template <typename TEntry>
struct TField {
    std::string_view Name;
    int Since;  // the first format version that has the field
    TEntry Entry;
    std::string_view Label = {};  // how a refusal to write names the entry
    std::span<const std::string_view> Choices = {};
    TPresence Presence = TPresence::Always;
};
using TDesignField = TField<TDesignEntry>;
using TRowField = TField<TRowEntry>;

inline constexpr std::string_view NoChoice = "none";
inline constexpr std::array<std::string_view, 2> DirectionNames = {"cw", "ccw"};

inline const std::array<TDesignField, 21> DesignFields = {{
    {"format", 1, TFormatName{}},
    {"version", 1, TVersion{}},
    {"wheel_type", 1, &TWheelInputs::WheelTypeIndex, {}, WheelTypeKeys},
    {"tracks", 1, &TWheelInputs::NumTracksText, "the # of Tracks entry"},
    {"outer_diameter", 1, &TWheelInputs::ODText, "the Outer Dia entry"},
    {"inner_diameter", 1, &TWheelInputs::IDText, "the Inner Dia entry"},
    {"pixels_per_inch", 1, &TWheelInputs::PixInText, "the Pixels / In entry"},
    {"direction", 1, &TWheelInputs::DirectionIndex, {}, DirectionNames},
    {"negative", 1, &TWheelInputs::Negative},
    {"rows", 1, TRows{}},
    {"sensors", 2, TCount{&TWheelInputs::Sensors, MaxStgcTableHeads}},
    {"style", 2, TStyleChoice{}, {}, ExportStyleNames},
    {"edge_offset_microns", 2,
     TMicrons{&TArtworkOptions::EdgeOffsetMicrons, -MaxEdgeOffsetMicrons, MaxEdgeOffsetMicrons}},
    {"kerf_microns", 2, TMicrons{&TArtworkOptions::KerfMicrons, 0, MaxKerfMicrons}},
    // The slotted disc and the minimum feature, in files that set them.
    {"slotted", 2, TArtworkFlag{&TArtworkOptions::Slotted}, {}, {}, TPresence::WhenSet},
    {"rim_mm",
     2,
     TMillimetres{&TArtworkOptions::RimMm, 0, MaxSlotMaterialMm},
     {},
     {},
     TPresence::WhenSet},
    {"hub_ring_mm",
     2,
     TMillimetres{&TArtworkOptions::HubRingMm, 0, MaxSlotMaterialMm},
     {},
     {},
     TPresence::WhenSet},
    {"bridge_mm",
     2,
     TMillimetres{&TArtworkOptions::BridgeMm, 0, MaxSlotMaterialMm},
     {},
     {},
     TPresence::WhenSet},
    {"min_feature_mm",
     2,
     TMillimetres{&TArtworkOptions::MinFeatureMm, 0, MaxMinFeatureMm},
     {},
     {},
     TPresence::WhenSet},
    // The film's mirror and the engraved label, in files that set them.
    {"mirror", 2, TArtworkFlag{&TArtworkOptions::Mirror}, {}, {}, TPresence::WhenSet},
    {"label", 2, TArtworkText{&TArtworkOptions::Label}, {}, {}, TPresence::WhenSet},
}};

// A track row's fields; "the entry of track" is followed by the track's number.
inline const std::array<TRowField, 2> RowFields = {{
    {"entry", 1, &TWheelInputs::TrackTexts, "the entry of track"},
    {"no_code", 1, &TWheelInputs::NoCode},
}};

// The place of the field named Name in Fields.
template <typename TEntry>
std::optional<std::size_t> FieldIndex(std::span<const TField<TEntry>> Fields,
                                      std::string_view Name) {
    for (std::size_t i = 0; i < Fields.size(); ++i)
        if (Fields[i].Name == Name) return i;
    return std::nullopt;
}

}  // namespace pulsedisc::design
