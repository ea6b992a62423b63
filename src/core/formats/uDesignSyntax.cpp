#include "uDesignSyntax.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <span>
#include <string>

#include "uDesignFields.h"
#include "uErrors.h"
#include "uWheelDesign.h"

namespace pulsedisc::design {

namespace {

using TJson = nlohmann::json;

// How far the parser has read. It takes the bytes one at a time, and reads one
// byte past a number before it hands the number on.
struct TReadPoint {
    std::size_t Consumed = 0;  // the bytes it has taken
    bool EndSeen = false;      // it has asked past the last byte
};

// The text as the parser takes it, noting how far it has read: the parser
// itself tells no position but that of a fault.
class TTrackedInput {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    TTrackedInput(std::string_view Text, std::size_t At, TReadPoint& Point)
        : FText(Text), FAt(At), FPoint(&Point) {}

    reference operator*() const {
        FPoint->Consumed = FAt + 1;
        return FText[FAt];
    }
    TTrackedInput& operator++() {
        ++FAt;
        return *this;
    }
    TTrackedInput operator++(int) {
        TTrackedInput Before = *this;
        ++FAt;
        return Before;
    }
    bool operator==(const TTrackedInput& Other) const {
        if (FAt != Other.FAt) return false;
        if (FAt == FText.size()) FPoint->EndSeen = true;
        return true;
    }

private:
    std::string_view FText;
    std::size_t FAt;
    TReadPoint* FPoint;
};

bool IsSpace(char C) {
    return C == ' ' || C == '\t' || C == '\n' || C == '\r';
}

// Whether Line is UTF-8 (as nlohmann-json's writer checks it: RFC 3629, no
// overlong forms, no surrogates) without control characters but tab and CR.
bool IsText(std::string_view Line) {
    if (std::any_of(Line.begin(), Line.end(),
                    [](char C) { return static_cast<unsigned char>(C) < 0x20 && !IsSpace(C); }))
        return false;
    try {
        TJson(Line).dump();
        return true;
    } catch (const TJson::type_error&) {
        return false;
    }
}

bool IsNumberByte(char C) {
    return (C >= '0' && C <= '9') || C == '-' || C == '+' || C == '.' || C == 'e' || C == 'E';
}

// What may come next in the text.
enum class TPlace {
    Start,       // the design's opening brace
    FirstName,   // after '{': a field's name or '}'
    AfterName,   // after a field's name: ':' and the field's value
    FirstItem,   // after '[': a value or ']'
    AfterValue,  // after a value in an object or a list: ',' or its close
    End,         // nothing, after the design's closing brace
};

// What an open object or list is to the design.
enum class TRole { Design, Rows, Row, Other };

struct TOpen {
    bool IsObject = false;
    TRole Role = TRole::Other;
    std::set<std::string, std::less<>> Names;  // an object's field names so far
    TObjectRead* Kept = nullptr;               // where a design's or row's fields go
};

// A fault of the JSON text found by the parser, and our words for it: the
// parser's own message names it (the texts of nlohmann-json's lexer).
struct TLexerFault {
    std::string_view Phrase;
    std::string_view Text;
};
constexpr TLexerFault StringFaults[] = {
    {"missing closing quote", "the file ends inside a string"},
    {"control character U+000A", "a string runs past the end of its line"},
    {"control character", "a control character in a string must be written as an escape"},
    {"must be followed by 4 hex digits", "a \\u escape needs four hexadecimal digits"},
    {"surrogate", "a \\u escape is half a character"},
};
constexpr TLexerFault NumberFaults[] = {
    {"expected digit after '.'", "a number needs digits after '.'"},
    {"exponent", "a number needs digits in its exponent"},
};
constexpr std::string_view BadEscape = "forbidden character after backslash";
constexpr int NumberOverflow = 406;  // nlohmann-json's id for a number beyond a double

class TSyntaxReader : public nlohmann::json_sax<TJson> {
public:
    TSyntaxReader(std::string_view Text, const std::string& Name, const TReadPoint& Point)
        : FText(Text), FName(Name), FPoint(Point) {}

    TDesignRead Take() { return std::move(FRead); }

    bool null() override {
        Value(TJsonType::Null, Consumed());
        return true;
    }
    bool boolean(bool Flag) override {
        if (TValueRead* Kept = Value(TJsonType::Bool, Consumed())) Kept->Flag = Flag;
        return true;
    }
    bool number_integer(number_integer_t) override { return Number(); }
    bool number_unsigned(number_unsigned_t) override { return Number(); }
    bool number_float(number_float_t, const string_t&) override { return Number(); }
    bool string(string_t& Text) override {
        if (TValueRead* Kept = Value(TJsonType::String, Consumed())) Kept->Text = std::move(Text);
        return true;
    }
    bool binary(binary_t&) override { return true; }  // JSON text has none

    bool start_object(std::size_t) override {
        const bool Root = FOpen.empty();
        const bool Row = !Root && FOpen.back().Role == TRole::Rows;
        TValueRead* Kept = Value(TJsonType::Object, Consumed());
        TOpen Open;
        Open.IsObject = true;
        if (Root) {
            Open.Role = TRole::Design;
            Open.Kept = &FRead.Design;
        } else if (Row && Kept) {
            // Kept is the row's value, the newest of FRead.Rows.
            Open.Role = TRole::Row;
            Open.Kept = &FRead.Rows.back().Object;
        }
        if (Open.Kept)
            Open.Kept->Fields.resize(Open.Role == TRole::Design ? DesignFields.size()
                                                                : RowFields.size());
        FOpen.push_back(std::move(Open));
        FPlace = TPlace::FirstName;
        return true;
    }
    bool start_array(std::size_t) override {
        const bool Rows = FRowsNext;
        Value(TJsonType::Array, Consumed());
        TOpen Open;
        Open.Role = Rows ? TRole::Rows : TRole::Other;
        FOpen.push_back(std::move(Open));
        if (Rows) FRead.Rows.reserve(MaxTracks);  // so that no row moves once kept
        FPlace = TPlace::FirstItem;
        return true;
    }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }

    bool key(string_t& Name) override {
        TOpen& Open = FOpen.back();
        FAfter = Consumed();
        const auto [At, New] = Open.Names.insert(std::move(Name));
        if (!New)
            RaiseError(TErrorKind::File,
                       AtLine(FAfter - 1, "the field " + JsonQuoted(*At) + " is given twice"));
        FLastName = &*At;
        FPlace = TPlace::AfterName;
        if (!Open.Kept) return true;
        std::optional<std::size_t> Index;
        if (Open.Role == TRole::Design) {
            Index = FieldIndex<TDesignEntry>(DesignFields, *At);
            FRowsNext = Index && std::holds_alternative<TRows>(DesignFields[*Index].Entry);
        } else {
            Index = FieldIndex<TRowEntry>(RowFields, *At);
        }
        if (Index) {
            FSlot = &Open.Kept->Fields[*Index].emplace();
        } else if (!Open.Kept->FirstUnknown) {
            FUnknown = &Open.Kept->FirstUnknown.emplace(TUnknownField{.Name = *At});
        }
        return true;
    }

    bool parse_error(std::size_t Position, const std::string&,
                     const nlohmann::detail::exception& Error) override {
        // The byte at fault (the last one of a token that may not stand
        // there), or the end of the text.
        const std::size_t At = std::min(Position > 0 ? Position - 1 : 0, FText.size());
        RaiseError(TErrorKind::File, SyntaxFault(At, LexerMessage(Error.what()), Error.id));
    }

    // Text that is not UTF-8, or holds a NUL or another control character than
    // tab and line breaks, is no design, whatever else it looks like: the first
    // line that holds such a byte is named.
    void RequireText() {
        for (std::size_t Start = 0; Start <= FText.size();) {
            const std::size_t End = std::min(FText.find('\n', Start), FText.size());
            if (!IsText(FText.substr(Start, End - Start)))
                RaiseError(TErrorKind::File, NotText(Start));
            Start = End + 1;
        }
    }

private:
    // The offset just past the last byte the parser has taken.
    std::size_t Consumed() const { return FPoint.Consumed; }

    // A value begins, ending at End (a scalar) or holding more (an object or a
    // list); where it is kept, when the design keeps it.
    TValueRead* Value(TJsonType Type, std::size_t End) {
        FAfter = End;
        const std::size_t Last = End > 0 ? End - 1 : 0;
        if (FOpen.empty() && Type != TJsonType::Object)
            RaiseError(TErrorKind::File, NotADesignMessage(FName));
        if (int(FOpen.size()) > MaxDesignDepth)
            RaiseError(TErrorKind::File, AtLine(Last, "the values are nested too deeply"));
        TValueRead* Kept = std::exchange(FSlot, nullptr);
        if (TUnknownField* Unknown = std::exchange(FUnknown, nullptr)) {
            Unknown->Line = LineOf(Last);
            Unknown->Offset = Last;
        }
        if (!FOpen.empty() && FOpen.back().Role == TRole::Rows && ++FRead.RowCount <= MaxTracks)
            Kept = &FRead.Rows.emplace_back().Value;
        FRowsNext = false;
        FPlace = TPlace::AfterValue;
        if (!Kept) return nullptr;
        Kept->Type = Type;
        Kept->Line = LineOf(Last);
        Kept->Offset = Last;
        return Kept;
    }

    // A number, kept as written: the bytes before the one the parser read past
    // it, unless it ends the text.
    bool Number() {
        const std::size_t End = FPoint.EndSeen ? FText.size() : Consumed() - 1;
        std::size_t Start = End;
        while (Start > 0 && IsNumberByte(FText[Start - 1]))
            --Start;
        if (TValueRead* Kept = Value(TJsonType::Number, End))
            Kept->Text = FText.substr(Start, End - Start);
        return true;
    }

    bool Close() {
        FOpen.pop_back();
        FAfter = Consumed();
        FPlace = FOpen.empty() ? TPlace::End : TPlace::AfterValue;
        return true;
    }

    // The first byte from From on that is not white space.
    std::size_t Next(std::size_t From) const {
        while (From < FText.size() && IsSpace(FText[From]))
            ++From;
        return From;
    }

    // The message for a fault at At, by what was due there.
    std::string SyntaxFault(std::size_t At, std::string_view Message, int Id) {
        switch (FPlace) {
            case TPlace::Start:
                return NotADesignMessage(FName);
            case TPlace::End:
                return AtLine(At, "nothing may follow the closing '}'");
            case TPlace::FirstName:
                return NameFault(FAfter, At, Message);
            case TPlace::AfterName: {
                const std::size_t Colon = Next(FAfter);
                if (Colon < FText.size() && FText[Colon] == ':')
                    return ValueFault(Colon + 1, At, Message, Id);
                return AtLine(At, "expected ':' after " + JsonQuoted(*FLastName));
            }
            case TPlace::FirstItem:
                return ValueFault(FAfter, At, Message, Id);
            case TPlace::AfterValue:
                break;
        }
        const bool InObject = FOpen.back().IsObject;
        const std::size_t Comma = Next(FAfter);
        if (Comma < FText.size() && FText[Comma] == ',')
            return InObject ? NameFault(Comma + 1, At, Message)
                            : ValueFault(Comma + 1, At, Message, Id);
        const std::string Closing = InObject ? "'}'" : "']'";
        return AtLine(At, Comma == FText.size() ? "the file ends before the closing " + Closing
                                                : "expected ',' or " + Closing);
    }

    // A field's name was due from From on.
    std::string NameFault(std::size_t From, std::size_t At, std::string_view Message) {
        const std::size_t Start = Next(From);
        if (Start == FText.size()) return AtLine(At, "the file ends before the closing '}'");
        if (FText[Start] == '"') return StringFault(At, Message);
        return AtLine(At, "expected a field name in quotes");
    }

    // A value was due from From on.
    std::string ValueFault(std::size_t From, std::size_t At, std::string_view Message, int Id) {
        const std::size_t Start = Next(From);
        if (Start == FText.size()) return AtLine(At, "the file ends where a value should be");
        const char C = FText[Start];
        if (C == '"') return StringFault(At, Message);
        if (C == '-' || (C >= '0' && C <= '9')) {
            if (Id == NumberOverflow) return AtLine(At, "a number is too large to read");
            for (const TLexerFault& Known : NumberFaults)
                if (Message.find(Known.Phrase) != std::string_view::npos)
                    return AtLine(At, std::string(Known.Text));
        }
        return AtLine(At, "expected a value");
    }

    std::string StringFault(std::size_t At, std::string_view Message) {
        if (Message.find(BadEscape) != std::string_view::npos) {
            if (At == FText.size()) return AtLine(At, "the file ends inside a string");
            return AtLine(At, "unknown escape " + ShownEscape(FText[At]) + " in a string");
        }
        for (const TLexerFault& Known : StringFaults)
            if (Message.find(Known.Phrase) != std::string_view::npos)
                return AtLine(At, std::string(Known.Text));
        return AtLine(At, std::string(Message));
    }

    // The lexer's words in the parser's message, before the text it read.
    static std::string_view LexerMessage(std::string_view What) {
        return What.substr(0, What.find("; last read:"));
    }

    // '\x' for a character that shows, the byte's value for any other.
    static std::string ShownEscape(char C) {
        const auto Byte = static_cast<unsigned char>(C);
        if (Byte > ' ' && Byte < 0x7F) return std::string("'\\") + C + "'";
        char Hex[8];
        std::snprintf(Hex, sizeof Hex, "0x%02X", unsigned(Byte));
        return std::string("'\\' followed by byte ") + Hex;
    }

    int LineOf(std::size_t At) {
        At = std::min(At, FText.size());
        if (At < FCountedTo) FCountedTo = 0, FLines = 1;
        FLines += int(std::count(FText.begin() + FCountedTo, FText.begin() + At, '\n'));
        FCountedTo = At;
        return FLines;
    }

    // "a.json, line 3: What."
    std::string AtLine(std::size_t At, const std::string& What) {
        return FName + ", line " + std::to_string(LineOf(At)) + ": " + What + ".";
    }
    std::string NotText(std::size_t At) {
        return FName + " is not a Pulsedisc design file: line " + std::to_string(LineOf(At)) +
               " holds bytes that are not text.";
    }

private:
    std::string_view FText;
    const std::string& FName;
    const TReadPoint& FPoint;
    TDesignRead FRead;
    std::vector<TOpen> FOpen;
    TPlace FPlace = TPlace::Start;
    std::size_t FAfter = 0;  // just past the last thing read: a value, a name, a bracket
    const std::string* FLastName = nullptr;
    TValueRead* FSlot = nullptr;        // where the coming value is kept
    TUnknownField* FUnknown = nullptr;  // the first unknown field, waiting for its value
    bool FRowsNext = false;             // the coming value is the design's "rows"
    std::size_t FCountedTo = 0;
    int FLines = 1;
};

}  // namespace

std::string JsonQuoted(std::string_view Text) {
    return TJson(Text).dump(-1, ' ', false, TJson::error_handler_t::replace);
}

std::string NotADesignMessage(const std::string& Name) {
    return Name + " is not a Pulsedisc design file.";
}

TDesignRead ReadDesignSyntax(std::string_view Text, const std::string& Name) {
    TReadPoint Point;
    TSyntaxReader Reader(Text, Name, Point);
    Reader.RequireText();
    TJson::sax_parse(TTrackedInput(Text, 0, Point), TTrackedInput(Text, Text.size(), Point),
                     &Reader);
    return Reader.Take();
}

}  // namespace pulsedisc::design
