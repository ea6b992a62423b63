// Design files: the window's entries kept as a small text file that a person
// can read and edit, so that a wheel made last month can be opened again and
// one track changed.
//
// CONTRACT
//   WriteDesignFile(Inputs, Path) writes every entry of Inputs as typed (texts,
//   choices, every track row's text and No Code tick), through ReplaceFile: Path
//   holds the whole new file or what it held before. ReadDesignFile(Path) gives
//   back exactly the entries written: Read(Write(Inputs)) == Inputs for every
//   Inputs whose texts are UTF-8 and whose choices are ones the window can hold
//   (a wheel type of -1 to 5, a direction of -1 to 1). The entries are not
//   validated: a design may be half typed, as the window held it.
//   Both throw TError (TErrorKind::File) with a message fit for the user that
//   names the file and, for a bad file, the field or line at fault:
//     "Cannot read a.json: No such file or directory"
//     "a.json is not a Pulsedisc design file."
//     "a.json is not a Pulsedisc design file: line 3 holds bytes that are not text."
//     "a.json is too large for a design file (10485760 bytes; a design takes at most 4 MB)."
//     "a.json was written by a newer Pulsedisc (design version 3); this one reads version 2."
//     "a.json: the field \"outer_diameter\" is missing."
//     "a.json, line 7: \"negative\" must be true or false."
//     "a.json, line 9: unknown field \"colour\"."
//   Writing refuses entries that are not UTF-8 text, and a design larger than
//   the reader takes, so that every file written can be read.
//
// FORMAT, version 1: UTF-8 JSON (RFC 8259), one object, these fields in any order:
//   "format": "Pulsedisc design"   what the file is; any other value is refused
//   "version": 1                   the format's version; a reader refuses a newer one
//   "wheel_type": name             "unencoded", "index", "quadrature", "gray",
//                                  "binary", "custom", or "none" when none is chosen
//   "tracks": text                 the "# of Tracks" entry as typed
//   "outer_diameter": text         the "Outer Dia" entry as typed, inches
//   "inner_diameter": text         the "Inner Dia" entry as typed, inches
//   "pixels_per_inch": text        the "Pixels / In" entry as typed
//   "direction": "cw" | "ccw" | "none"  Gray and binary codes increase clockwise
//                                  or counter-clockwise; none chosen
//   "negative": true | false       a negative image
//   "rows": [ row, ... ]           the track rows, track 1 (outermost) first, at
//                                  most 8; rows not listed are empty and unticked
//   row = {"entry": text, "no_code": true | false}
//                                  the row's track box as typed and its No Code tick
// FORMAT, version 2: version 1's fields, and
//   "sensors": number              0 to 9: the sensors that read track 1 as a
//                                  single-track Gray code, 0 for none
//   "style": "artwork" | "exact"   how every output draws the wheel
//   "edge_offset_microns": number  -1000 to 1000: the exact style's edge offset
//   "kerf_microns": number         0 to 1000: the exact vector files' kerf
//   and only where they differ from their defaults (a file without them
//   takes the defaults):
//   "slotted": true | false        the exact style's slotted disc
//   "rim_mm": number               0 to 100: its rim (default 2)
//   "hub_ring_mm": number          0 to 100: its hub ring (default 2)
//   "bridge_mm": number            0 to 100: its bridges between tracks (default 1)
//   "min_feature_mm": number       0 to 100: the narrowest feature made (default 0.2)
// The writer writes version 1, without the fields of version 2, when every one
// of them holds its default (0 sensors, the artwork style, no offset, no
// kerf); the reader takes both, and a version-1 file opens as the artwork
// style with no offset.
// Entries are strings, never numbers, so that "2.0" stays "2.0" (the sensor
// count and the micrometres, set by no box, are numbers, written as the
// shortest text that reads back as the same value). The writer
// puts the fields in the order above, one to a line, and lists all 8 rows. The
// fields are declared once, with the version that brought each, in
// uDesignFields.h; the JSON is read as uDesignSyntax.h says (values nested at
// most MaxDesignDepth deep, a field given twice in one object refused).
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "uReplaceFile.h"
#include "uWheelInputs.h"

namespace pulsedisc {

inline constexpr std::string_view DesignFormatName = "Pulsedisc design";
// The newest version this program reads and writes.
inline constexpr int DesignFormatVersion = 2;

// The window takes at most eight rows of 101,000 characters, which is under
// 2.5 MB even at 3 bytes a character; a larger file is not a design, and is
// refused before it is read into memory.
inline constexpr std::size_t MaxDesignFileSize = 4u << 20;

// The file's text and its reading; Name is how messages call the file.
std::string DesignText(const TWheelInputs& Inputs, const std::string& Name);
TWheelInputs ParseDesignText(std::string_view Text, const std::string& Name);

void WriteDesignFile(const TWheelInputs& Inputs, const std::filesystem::path& Path);
// The same file as one of several written together; the text is made at once,
// so entries that cannot be written are refused before any file is.
void AddDesignFile(TFileBatch& Batch, const TWheelInputs& Inputs,
                   const std::filesystem::path& Path);
TWheelInputs ReadDesignFile(const std::filesystem::path& Path);

}  // namespace pulsedisc
