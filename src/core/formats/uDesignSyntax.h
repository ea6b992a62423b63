// The first step of reading a design file: its JSON read through nlohmann-json's
// event (SAX) parser, which keeps no stack of its own and so cannot be run out
// of one. Every fault of the JSON text is refused here with its line, and so
// are a field given twice in one object (found through a sorted set of the
// object's names) and values nested deeper than a design goes. What the design
// needs is kept: its fields and its rows' fields, each value with its line, and
// the first field of each that the format does not know; the rest is read and
// let go, so that memory stays within a few times the file's size.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pulsedisc::design {

enum class TJsonType { String, Number, Bool, Null, Object, Array };

// A value as read: its type, where it lies, and a string's or a number's text.
struct TValueRead {
    TJsonType Type = TJsonType::Null;
    int Line = 0;
    std::size_t Offset = 0;  // its place in the file, which orders the fields
    std::string Text;        // a string's text, or a number as written
    bool Flag = false;       // true or false
};

// A field the format does not know, by the line and place of its value.
struct TUnknownField {
    std::string Name;
    int Line = 0;
    std::size_t Offset = 0;
};

// An object of the design (the design itself or a track row): the values of the
// fields its table lists, in the table's order, and the first other field.
struct TObjectRead {
    std::vector<std::optional<TValueRead>> Fields;
    std::optional<TUnknownField> FirstUnknown;
};

struct TRowRead {
    TValueRead Value;  // the row's own value, an object when it is one
    TObjectRead Object;
};

struct TDesignRead {
    TObjectRead Design;
    std::size_t RowCount = 0;    // the items of "rows", when it is a list
    std::vector<TRowRead> Rows;  // the first MaxTracks of them
};

// Nesting deeper than this is refused before it is read: the design itself is
// at depth 0, its rows at 2.
constexpr int MaxDesignDepth = 8;

// Reads Text (without a byte order mark), or throws TError (TErrorKind::File)
// with a message that starts with Name: "a.json is not a Pulsedisc design
// file." when it is not a JSON object, "a.json, line 6: expected ',' or '}'."
// for a fault of the JSON.
TDesignRead ReadDesignSyntax(std::string_view Text, const std::string& Name);

// Text as a JSON string, so that a message shows a control character in a
// name as an escape rather than cut short by it.
std::string JsonQuoted(std::string_view Text);

// "a.json is not a Pulsedisc design file."
std::string NotADesignMessage(const std::string& Name);

}  // namespace pulsedisc::design
