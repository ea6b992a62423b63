#include "uDesignFile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "uErrors.h"
#include "uJsonText.h"
#include "uReplaceFile.h"

namespace pulsedisc {

namespace {

// The field names, as the format above lists them.
constexpr std::string_view FormatField = "format";
constexpr std::string_view VersionField = "version";
constexpr std::string_view WheelTypeField = "wheel_type";
constexpr std::string_view TracksField = "tracks";
constexpr std::string_view ODField = "outer_diameter";
constexpr std::string_view IDField = "inner_diameter";
constexpr std::string_view PixInField = "pixels_per_inch";
constexpr std::string_view DirectionField = "direction";
constexpr std::string_view NegativeField = "negative";
constexpr std::string_view RowsField = "rows";
constexpr std::string_view EntryField = "entry";
constexpr std::string_view NoCodeField = "no_code";

constexpr std::array<std::string_view, 10> TopFields = {
    FormatField, VersionField, WheelTypeField, TracksField,   ODField,
    IDField,     PixInField,   DirectionField, NegativeField, RowsField};

constexpr std::string_view NoChoice = "none";
constexpr std::array<std::string_view, 2> DirectionNames = {"cw", "ccw"};

// Nesting deeper than a design needs is refused before it can exhaust the stack.
constexpr int MaxDepth = 8;

[[noreturn]] void Fail(const std::string& Message) {
    RaiseError(TErrorKind::File, Message);
}

[[noreturn]] void FailTooLarge(const std::string& Name, const std::string& Size) {
    Fail(Name + " is too large for a design file (" + Size + " bytes; a design takes at most " +
         std::to_string(MaxDesignFileSize >> 20) + " MB).");
}

std::string Quoted(std::string_view Text) {
    return "\"" + std::string(Text) + "\"";
}

// ---- UTF-8 -----------------------------------------------------------------

// The length of the well-formed UTF-8 sequence at Text[i] (RFC 3629: no
// overlong forms, no surrogates, nothing past U+10FFFF), or 0 when there is none.
std::size_t Utf8Length(std::string_view Text, std::size_t i) {
    const auto Byte = [&](std::size_t j) {
        return j < Text.size() ? static_cast<unsigned char>(Text[j]) : 0u;
    };
    const unsigned B0 = Byte(i);
    if (B0 < 0x80) return 1;
    auto Tail = [&](std::size_t j) { return (Byte(j) & 0xC0) == 0x80; };
    if (B0 >= 0xC2 && B0 <= 0xDF) return Tail(i + 1) ? 2 : 0;
    if (B0 >= 0xE0 && B0 <= 0xEF) {
        const unsigned B1 = Byte(i + 1);
        if ((B0 == 0xE0 && B1 < 0xA0) || (B0 == 0xED && B1 > 0x9F)) return 0;
        return Tail(i + 1) && Tail(i + 2) ? 3 : 0;
    }
    if (B0 >= 0xF0 && B0 <= 0xF4) {
        const unsigned B1 = Byte(i + 1);
        if ((B0 == 0xF0 && B1 < 0x90) || (B0 == 0xF4 && B1 > 0x8F)) return 0;
        return Tail(i + 1) && Tail(i + 2) && Tail(i + 3) ? 4 : 0;
    }
    return 0;
}

bool IsUtf8(std::string_view Text) {
    for (std::size_t i = 0; i < Text.size();) {
        const std::size_t Length = Utf8Length(Text, i);
        if (Length == 0) return false;
        i += Length;
    }
    return true;
}

void AppendUtf8(std::string& Text, uint32_t Code) {
    if (Code < 0x80) {
        Text += char(Code);
    } else if (Code < 0x800) {
        Text += char(0xC0 | (Code >> 6));
        Text += char(0x80 | (Code & 0x3F));
    } else if (Code < 0x10000) {
        Text += char(0xE0 | (Code >> 12));
        Text += char(0x80 | ((Code >> 6) & 0x3F));
        Text += char(0x80 | (Code & 0x3F));
    } else {
        Text += char(0xF0 | (Code >> 18));
        Text += char(0x80 | ((Code >> 12) & 0x3F));
        Text += char(0x80 | ((Code >> 6) & 0x3F));
        Text += char(0x80 | (Code & 0x3F));
    }
}

// ---- Writing ---------------------------------------------------------------

std::string_view WheelTypeName(int32_t Type) {
    return Type >= 0 && Type < int32_t(WheelTypeKeys.size()) ? WheelTypeKeys[size_t(Type)]
                                                             : NoChoice;
}

std::string_view DirectionName(int32_t Direction) {
    return Direction >= 0 && Direction < int32_t(DirectionNames.size())
               ? DirectionNames[size_t(Direction)]
               : NoChoice;
}

// ---- Reading: JSON ---------------------------------------------------------

struct TJsonValue {
    enum TType { String, Number, True, False, Null, Object, Array };
    TType Type = Null;
    int Line = 1;
    std::string Text;  // String: the decoded text; Number: as written
    std::vector<std::pair<std::string, TJsonValue>> Members;
    std::vector<TJsonValue> Items;

    const TJsonValue* Member(std::string_view Name) const {
        for (const auto& [Key, Value] : Members)
            if (Key == Name) return &Value;
        return nullptr;
    }
};

// A reader of the JSON the design needs (RFC 8259, all of it), that knows the
// line of every value it reads.
class TJsonReader {
public:
    TJsonReader(std::string_view Text, const std::string& Name) : FText(Text), FName(Name) {}

    TJsonValue ReadDocument() {
        SkipSpace();
        if (Peek() != '{') Fail(FName + " is not a Pulsedisc design file.");
        TJsonValue Root = ReadValue(0);
        SkipSpace();
        if (FPos < FText.size()) Error("nothing may follow the closing '}'");
        return Root;
    }

private:
    [[noreturn]] void Error(const std::string& What) const {
        Fail(FName + ", line " + std::to_string(FLine) + ": " + What + ".");
    }

    char Peek() const { return FPos < FText.size() ? FText[FPos] : '\0'; }
    bool AtEnd() const { return FPos >= FText.size(); }

    void SkipSpace() {
        while (!AtEnd()) {
            const char C = FText[FPos];
            if (C == '\n')
                ++FLine;
            else if (C != ' ' && C != '\t' && C != '\r')
                break;
            ++FPos;
        }
    }

    void Expect(char C, const char* What) {
        SkipSpace();
        if (Peek() != C) Error(What);
        ++FPos;
    }

    TJsonValue ReadValue(int Depth) {
        SkipSpace();
        if (Depth > MaxDepth) Error("the values are nested too deeply");
        TJsonValue Value;
        Value.Line = FLine;
        const char C = Peek();
        if (C == '{') {
            Value.Type = TJsonValue::Object;
            ReadObject(Value, Depth);
        } else if (C == '[') {
            Value.Type = TJsonValue::Array;
            ReadArray(Value, Depth);
        } else if (C == '"') {
            Value.Type = TJsonValue::String;
            Value.Text = ReadString();
        } else if (C == '-' || (C >= '0' && C <= '9')) {
            Value.Type = TJsonValue::Number;
            Value.Text = ReadNumber();
        } else if (ReadWord("true")) {
            Value.Type = TJsonValue::True;
        } else if (ReadWord("false")) {
            Value.Type = TJsonValue::False;
        } else if (ReadWord("null")) {
            Value.Type = TJsonValue::Null;
        } else {
            Error(AtEnd() ? "the file ends where a value should be" : "expected a value");
        }
        return Value;
    }

    bool ReadWord(std::string_view Word) {
        if (FText.substr(FPos, Word.size()) != Word) return false;
        FPos += Word.size();
        return true;
    }

    // At the opening bracket of a list or object: true when it closes at once.
    bool OpensEmpty(char Close) {
        ++FPos;
        SkipSpace();
        if (Peek() != Close) return false;
        ++FPos;
        return true;
    }

    // After an item of a list or object: true when another follows, false at its close.
    bool ItemFollows(char Close) {
        SkipSpace();
        const char C = Peek();
        ++FPos;
        if (C == ',') return true;
        if (C == Close) return false;
        --FPos;
        const std::string Closing = std::string("'") + Close + "'";
        Error(AtEnd() ? "the file ends before the closing " + Closing
                      : "expected ',' or " + Closing);
    }

    void ReadObject(TJsonValue& Value, int Depth) {
        if (OpensEmpty('}')) return;
        do {
            SkipSpace();
            if (Peek() != '"')
                Error(AtEnd() ? "the file ends before the closing '}'"
                              : "expected a field name in quotes");
            std::string Key = ReadString();
            if (Value.Member(Key)) Error("the field " + Quoted(Key) + " is given twice");
            Expect(':', ("expected ':' after " + Quoted(Key)).c_str());
            TJsonValue Member = ReadValue(Depth + 1);
            Value.Members.emplace_back(std::move(Key), std::move(Member));
        } while (ItemFollows('}'));
    }

    void ReadArray(TJsonValue& Value, int Depth) {
        if (OpensEmpty(']')) return;
        do
            Value.Items.push_back(ReadValue(Depth + 1));
        while (ItemFollows(']'));
    }

    uint32_t ReadHex4() {
        uint32_t Code = 0;
        for (int i = 0; i < 4; ++i) {
            const char C = Peek();
            int Digit = -1;
            if (C >= '0' && C <= '9') Digit = C - '0';
            if (C >= 'a' && C <= 'f') Digit = C - 'a' + 10;
            if (C >= 'A' && C <= 'F') Digit = C - 'A' + 10;
            if (Digit < 0) Error("a \\u escape needs four hexadecimal digits");
            Code = Code * 16 + uint32_t(Digit);
            ++FPos;
        }
        return Code;
    }

    std::string ReadString() {
        ++FPos;  // '"'
        std::string Text;
        for (;;) {
            if (AtEnd()) Error("the file ends inside a string");
            const char C = FText[FPos];
            if (C == '"') {
                ++FPos;
                return Text;
            }
            if (static_cast<unsigned char>(C) < 0x20)
                Error(C == '\n' ? "a string runs past the end of its line"
                                : "a control character in a string must be written as an escape");
            ++FPos;
            if (C != '\\') {
                Text += C;
                continue;
            }
            const char E = Peek();
            ++FPos;
            switch (E) {
                case '"':
                case '\\':
                case '/':
                    Text += E;
                    break;
                case 'b':
                    Text += '\b';
                    break;
                case 'f':
                    Text += '\f';
                    break;
                case 'n':
                    Text += '\n';
                    break;
                case 'r':
                    Text += '\r';
                    break;
                case 't':
                    Text += '\t';
                    break;
                case 'u': {
                    uint32_t Code = ReadHex4();
                    if (Code >= 0xDC00 && Code <= 0xDFFF) Error("a \\u escape is half a character");
                    if (Code >= 0xD800 && Code <= 0xDBFF) {
                        if (!ReadWord("\\u")) Error("a \\u escape is half a character");
                        const uint32_t Low = ReadHex4();
                        if (Low < 0xDC00 || Low > 0xDFFF) Error("a \\u escape is half a character");
                        Code = 0x10000 + ((Code - 0xD800) << 10) + (Low - 0xDC00);
                    }
                    AppendUtf8(Text, Code);
                    break;
                }
                default:
                    Error("unknown escape '\\" + std::string(1, E) + "' in a string");
            }
        }
    }

    std::string ReadNumber() {
        const std::size_t Start = FPos;
        auto Digits = [&] {
            const std::size_t From = FPos;
            while (Peek() >= '0' && Peek() <= '9')
                ++FPos;
            return FPos > From;
        };
        if (Peek() == '-') ++FPos;
        if (Peek() == '0')
            ++FPos;
        else if (!Digits())
            Error("expected a value");
        if (Peek() == '.') {
            ++FPos;
            if (!Digits()) Error("a number needs digits after '.'");
        }
        if (Peek() == 'e' || Peek() == 'E') {
            ++FPos;
            if (Peek() == '+' || Peek() == '-') ++FPos;
            if (!Digits()) Error("a number needs digits in its exponent");
        }
        return std::string(FText.substr(Start, FPos - Start));
    }

    std::string_view FText;
    const std::string& FName;
    std::size_t FPos = 0;
    int FLine = 1;
};

// ---- Reading: the design ---------------------------------------------------

// Text that holds a NUL, another control character than tab and line breaks,
// or bytes that are not UTF-8 is no design, whatever else it looks like.
void RequireText(std::string_view Text, const std::string& Name) {
    int Line = 1;
    for (std::size_t i = 0; i < Text.size();) {
        const auto B = static_cast<unsigned char>(Text[i]);
        const std::size_t Length = Utf8Length(Text, i);
        if (Length == 0 || (B < 0x20 && B != '\t' && B != '\n' && B != '\r'))
            Fail(Name + " is not a Pulsedisc design file: line " + std::to_string(Line) +
                 " holds bytes that are not text.");
        if (B == '\n') ++Line;
        i += Length;
    }
}

class TDesignReader {
public:
    explicit TDesignReader(const std::string& Name) : FName(Name) {}

    TWheelInputs Read(const TJsonValue& Root) const {
        const TJsonValue* Format = Root.Member(FormatField);
        if (!Format || Format->Type != TJsonValue::String || Format->Text != DesignFormatName)
            Fail(FName + " is not a Pulsedisc design file.");
        CheckVersion(Field(Root, VersionField));
        for (const auto& [Key, Value] : Root.Members)
            if (std::find(TopFields.begin(), TopFields.end(), Key) == TopFields.end())
                Error(Value, "unknown field " + Quoted(Key));

        TWheelInputs Inputs;
        Inputs.WheelTypeIndex = Choice(Root, WheelTypeField, WheelTypeKeys);
        Inputs.NumTracksText = Text(Root, TracksField);
        Inputs.ODText = Text(Root, ODField);
        Inputs.IDText = Text(Root, IDField);
        Inputs.PixInText = Text(Root, PixInField);
        Inputs.DirectionIndex = Choice(Root, DirectionField, DirectionNames);
        Inputs.Negative = Flag(Root, NegativeField);

        const TJsonValue& Rows = Field(Root, RowsField);
        if (Rows.Type != TJsonValue::Array)
            Error(Rows, Quoted(RowsField) + " must be a list of track rows in [ ]");
        if (Rows.Items.size() > std::size_t(MaxTracks))
            Error(Rows, Quoted(RowsField) + " lists " + std::to_string(Rows.Items.size()) +
                            " rows; a wheel has at most " + std::to_string(MaxTracks));
        for (int k = 1; k <= int(Rows.Items.size()); ++k) {
            const TJsonValue& Row = Rows.Items[size_t(k - 1)];
            const std::string RowName = "row " + std::to_string(k);
            if (Row.Type != TJsonValue::Object)
                Error(Row, RowName + " must be {" + Quoted(EntryField) + ": ..., " +
                               Quoted(NoCodeField) + ": ...}");
            for (const auto& [Key, Value] : Row.Members)
                if (Key != EntryField && Key != NoCodeField)
                    Error(Value, RowName + ": unknown field " + Quoted(Key));
            Inputs.TrackTexts[k] = Text(Row, EntryField, RowName);
            Inputs.NoCode[k] = Flag(Row, NoCodeField, RowName);
        }
        return Inputs;
    }

private:
    [[noreturn]] void Error(const TJsonValue& Value, const std::string& What) const {
        Fail(FName + ", line " + std::to_string(Value.Line) + ": " + What + ".");
    }

    // Owner names the object the field belongs to: "" for the design itself.
    const TJsonValue& Field(const TJsonValue& Object, std::string_view Name,
                            const std::string& Owner = {}) const {
        if (const TJsonValue* Value = Object.Member(Name)) return *Value;
        if (Owner.empty()) Fail(FName + ": the field " + Quoted(Name) + " is missing.");
        Error(Object, Owner + " has no " + Quoted(Name));
    }

    static std::string Label(std::string_view Name, const std::string& Owner) {
        return Owner.empty() ? Quoted(Name) : Owner + ": " + Quoted(Name);
    }

    void CheckVersion(const TJsonValue& Value) const {
        const std::string& Digits = Value.Text;
        if (Value.Type != TJsonValue::Number ||
            Digits.find_first_not_of("0123456789") != std::string::npos)
            Error(Value, Quoted(VersionField) + " must be a whole number such as 1");
        // Beyond nine digits it is a version from far ahead, not a number to convert.
        const bool Newer =
            Digits.size() > 9 || (Digits != "0" && std::stoi(Digits) > DesignFormatVersion);
        if (Newer)
            Fail(FName + " was written by a newer Pulsedisc (design version " + Digits +
                 "); this one reads version " + std::to_string(DesignFormatVersion) + ".");
        if (std::stoi(Digits) < 1) Error(Value, Quoted(VersionField) + " must be 1 or more");
    }

    std::string Text(const TJsonValue& Object, std::string_view Name,
                     const std::string& Owner = {}) const {
        const TJsonValue& Value = Field(Object, Name, Owner);
        if (Value.Type != TJsonValue::String)
            Error(Value, Label(Name, Owner) + " must be text in quotes");
        return Value.Text;
    }

    bool Flag(const TJsonValue& Object, std::string_view Name,
              const std::string& Owner = {}) const {
        const TJsonValue& Value = Field(Object, Name, Owner);
        if (Value.Type != TJsonValue::True && Value.Type != TJsonValue::False)
            Error(Value, Label(Name, Owner) + " must be true or false");
        return Value.Type == TJsonValue::True;
    }

    // The index of the name among Names, -1 for "none".
    template <std::size_t N>
    int32_t Choice(const TJsonValue& Object, std::string_view Name,
                   const std::array<std::string_view, N>& Names) const {
        const TJsonValue& Value = Field(Object, Name);
        if (Value.Type == TJsonValue::String) {
            for (std::size_t i = 0; i < N; ++i)
                if (Value.Text == Names[i]) return int32_t(i);
            if (Value.Text == NoChoice) return -1;
        }
        std::string Allowed;
        for (const std::string_view Item : Names)
            Allowed += Quoted(Item) + ", ";
        Error(Value, Quoted(Name) + " must be one of " + Allowed + "or " + Quoted(NoChoice));
    }

    const std::string& FName;
};

}  // namespace

std::string DesignText(const TWheelInputs& Inputs, const std::string& Name) {
    auto Entry = [&](const std::string& Text, const std::string& What) {
        if (!IsUtf8(Text)) Fail("Cannot write " + Name + ": " + What + " is not UTF-8 text.");
        return JsonString(Text);
    };
    auto Line = [](std::string_view Field, const std::string& Value) {
        return "  " + Quoted(Field) + ": " + Value + ",\n";
    };
    std::string Text = "{\n";
    Text += Line(FormatField, JsonString(DesignFormatName));
    Text += Line(VersionField, std::to_string(DesignFormatVersion));
    Text += Line(WheelTypeField, JsonString(WheelTypeName(Inputs.WheelTypeIndex)));
    Text += Line(TracksField, Entry(Inputs.NumTracksText, "the # of Tracks entry"));
    Text += Line(ODField, Entry(Inputs.ODText, "the Outer Dia entry"));
    Text += Line(IDField, Entry(Inputs.IDText, "the Inner Dia entry"));
    Text += Line(PixInField, Entry(Inputs.PixInText, "the Pixels / In entry"));
    Text += Line(DirectionField, JsonString(DirectionName(Inputs.DirectionIndex)));
    Text += Line(NegativeField, Inputs.Negative ? "true" : "false");
    Text += "  " + Quoted(RowsField) + ": [\n";
    for (int k = 1; k <= MaxTracks; ++k) {
        Text += "    {" + Quoted(EntryField) + ": " +
                Entry(Inputs.TrackTexts[k], "the entry of track " + std::to_string(k)) + ", " +
                Quoted(NoCodeField) + ": " + (Inputs.NoCode[k] ? "true" : "false") + "}" +
                (k < MaxTracks ? ",\n" : "\n");
    }
    Text += "  ]\n}\n";
    if (Text.size() > MaxDesignFileSize)
        Fail("Cannot write " + Name + ": the entries are longer than a design file may be (" +
             std::to_string(MaxDesignFileSize >> 20) + " MB).");
    return Text;
}

TWheelInputs ParseDesignText(std::string_view Text, const std::string& Name) {
    if (Text.size() > MaxDesignFileSize) FailTooLarge(Name, std::to_string(Text.size()));
    // A byte order mark, as some editors write, is no part of the text.
    if (Text.starts_with("\xEF\xBB\xBF")) Text.remove_prefix(3);
    RequireText(Text, Name);
    const TJsonValue Root = TJsonReader(Text, Name).ReadDocument();
    return TDesignReader(Name).Read(Root);
}

void AddDesignFile(TFileBatch& Batch, const TWheelInputs& Inputs,
                   const std::filesystem::path& Path) {
    Batch.Add(Path, [Text = DesignText(Inputs, Path.string())](TOutputFile& File) {
        File.Write(Text.data(), Text.size());
    });
}

void WriteDesignFile(const TWheelInputs& Inputs, const std::filesystem::path& Path) {
    TFileBatch Batch;
    AddDesignFile(Batch, Inputs, Path);
    Batch.Commit();
}

TWheelInputs ReadDesignFile(const std::filesystem::path& Path) {
    const std::string Name = Path.string();
    auto CannotRead = [&](int Error) {
        Fail("Cannot read " + Name + ": " + std::generic_category().message(Error));
    };
    // A file known to be too large is refused before a byte of it is read.
    std::error_code Status;
    if (std::filesystem::is_regular_file(Path, Status)) {
        const std::uintmax_t Size = std::filesystem::file_size(Path, Status);
        if (!Status && Size > MaxDesignFileSize) FailTooLarge(Name, std::to_string(Size));
    }
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> File(std::fopen(Path.c_str(), "rb"),
                                                               &std::fclose);
    if (!File) CannotRead(errno);
    // One byte past the limit tells a pipe or a growing file that is too large.
    std::string Text(MaxDesignFileSize + 1, '\0');
    const std::size_t Read = std::fread(Text.data(), 1, Text.size(), File.get());
    if (std::ferror(File.get())) CannotRead(errno);
    if (Read > MaxDesignFileSize)
        FailTooLarge(Name, "more than " + std::to_string(MaxDesignFileSize));
    Text.resize(Read);
    return ParseDesignText(Text, Name);
}

}  // namespace pulsedisc
