/*
 * Turns a TWheelInputs into the JSON text of a design file and a design file back into a
 * TWheelInputs, both driven by the DesignFields and RowFields tables. TDesignWriter first works
 * out the lowest format version whose fields hold every entry that differs from a default
 * TWheelInputs, then writes the fields in table order. Reading has three steps: ReadDesignFile
 * loads the bytes under a size cap, ReadDesignSyntax keeps each field's raw value, and
 * TDesignReader judges those values in table order so the first fault is the one reported. Writing
 * to disk goes through a TFileBatch; the text is built before the batch is committed.
 */
#include "uDesignFile.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <span>
#include <system_error>

#include "uDesignFields.h"
#include "uDesignSyntax.h"
#include "uErrors.h"
#include "uReplaceFile.h"

namespace pulsedisc {

using namespace design;

namespace {

using TJson = nlohmann::json;

// Overloaded lambdas for std::visit.
template <typename... TCases>
struct TOverloaded : TCases... {
    using TCases::operator()...;
};
// Deduction guide, so that TOverloaded{lambda, lambda, ...} takes the lambdas' types as its bases
// without naming them.
template <typename... TCases>
TOverloaded(TCases...) -> TOverloaded<TCases...>;

// Size arrives as text so that a caller can pass "more than N". The shift by 20 divides by 1048576
// and drops the remainder, so a limit of 3145728 bytes reads as 3 MB.
std::string TooLarge(const std::string& Name, const std::string& Size) {
    return Name + " is too large for a design file (" + Size + " bytes; a design takes at most " +
           std::to_string(MaxDesignFileSize >> 20) + " MB).";
}

// The name of a choice: Names[Index], or "none" for any index outside them.
std::string_view ChoiceName(int32_t Index, std::span<const std::string_view> Names) {
    // The sign is checked before the cast to size_t, so -1 gives "none" rather than wrapping to a
    // huge index. With the two direction names, index 1 gives "ccw" and index 5 gives "none".
    return Index >= 0 && std::size_t(Index) < Names.size() ? Names[std::size_t(Index)] : NoChoice;
}

// ---- Writing ---------------------------------------------------------------

class TDesignWriter {
public:
    // FVersion is fixed here, once, so that Text's skipping of fields and the written "version"
    // value both use the same number.
    TDesignWriter(const TWheelInputs& Inputs, const std::string& Name)
        : FInputs(Inputs), FName(Name), FVersion(NeededVersion(Inputs)) {}

    // One field to a line, each row on a line of its own; a field of a later
    // version than the entries need is left out.
    std::string Text() const {
        std::string Text = "{\n";
        // The first table field, "format", is always written (version 1, Always), so the comma
        // goes before every field except the very first.
        for (const TDesignField& Field : DesignFields) {
            // FVersion is the highest Since of any field whose entry differs from its default, so
            // a field skipped here holds its default.
            if (Field.Since > FVersion) continue;
            // A WhenSet field at its default is left out even in a version 2 file; the reader then
            // keeps the default for it.
            if (Field.Presence == TPresence::WhenSet && !Used(FInputs, Field)) continue;
            if (&Field != &DesignFields.front()) Text += ",\n";
            Text += "  " + JsonQuoted(Field.Name) + ": " + Value(Field);
        }
        return Text + "\n}\n";
    }

private:
    // The lowest version that holds the entries: that of the latest field whose
    // entry differs from its default.
    // Whether the field's entry differs from its default.
    static bool Used(const TWheelInputs& Inputs, const TDesignField& Field) {
        // A default-constructed TWheelInputs, built on the first call, is the reference every
        // entry is compared against.
        static const TWheelInputs Default;
        auto Differs = [&](auto Entry) { return Inputs.*Entry != Default.*Entry; };
        auto ArtworkDiffers = [&](auto Entry) {
            return Inputs.Artwork.*Entry != Default.Artwork.*Entry;
        };
        // The format, version and rows fields never count as used, so they never raise the
        // version. The last, generic lambda covers the three plain member-pointer kinds (text,
        // bool, choice index); the typed lambdas above it match their own alternatives exactly.
        return std::visit(
            TOverloaded{
                [](TFormatName) { return false; },
                [](TVersion) { return false; },
                [](TRows) { return false; },
                [&](TCount Count) { return Differs(Count.Entry); },
                [&](TStyleChoice) { return Inputs.Artwork.Style != Default.Artwork.Style; },
                [&](TMicrons Length) { return ArtworkDiffers(Length.Entry); },
                [&](TMillimetres Length) { return ArtworkDiffers(Length.Entry); },
                [&](TArtworkFlag Flag) { return ArtworkDiffers(Flag.Entry); },
                [&](TArtworkText Text) { return ArtworkDiffers(Text.Entry); },
                [&](auto Entry) { return Differs(Entry); },
            },
            Field.Entry);
    }

    // All defaults give version 1. A Sensors count other than its default, or any WhenSet artwork
    // entry, gives 2 because those fields have Since 2.
    static int NeededVersion(const TWheelInputs& Inputs) {
        static const TWheelInputs Default;
        int Version = 1;
        // For row fields, the whole TTrackArray is compared, so a change to any single track
        // counts.
        auto Differs = [&](auto Entry) { return Inputs.*Entry != Default.*Entry; };
        for (const TDesignField& Field : DesignFields)
            if (Used(Inputs, Field)) Version = std::max(Version, Field.Since);
        for (const TRowField& Field : RowFields)
            if (std::visit([&](auto Entry) { return Differs(Entry); }, Field.Entry))
                Version = std::max(Version, Field.Since);
        return Version;
    }

    // The field's value as JSON.
    std::string Value(const TDesignField& Field) const {
        // Each alternative becomes its JSON text: strings and names are quoted, numbers and flags
        // are bare.
        return std::visit(
            TOverloaded{
                [&](TFormatName) { return JsonQuoted(DesignFormatName); },
                [&](TVersion) { return std::to_string(FVersion); },
                [&](TRows) { return Rows(); },
                [&](std::string TWheelInputs::*Entry) {
                    // The field's Label, such as "the Outer Dia entry", names the entry if its
                    // text cannot be written.
                    return TextValue(FInputs.*Entry, std::string(Field.Label));
                },
                [&](bool TWheelInputs::*Entry) { return Flag(FInputs.*Entry); },
                [&](int32_t TWheelInputs::*Entry) {
                    // A choice index is written by name. For example, DirectionIndex 0 becomes
                    // "cw", and -1 becomes "none".
                    return JsonQuoted(ChoiceName(FInputs.*Entry, Field.Choices));
                },
                [&](TCount Count) { return std::to_string(FInputs.*Count.Entry); },
                [&](TStyleChoice) {
                    // The style enum's value is used as an index into the field's Choices, the
                    // style names.
                    return JsonQuoted(ChoiceName(int32_t(FInputs.Artwork.Style), Field.Choices));
                },
                [&](TMicrons Length) {
                    // The shortest text that reads back as the same double.
                    return TJson(FInputs.Artwork.*Length.Entry).dump();
                },
                [&](TMillimetres Length) { return TJson(FInputs.Artwork.*Length.Entry).dump(); },
                [&](TArtworkFlag Tick) { return Flag(FInputs.Artwork.*Tick.Entry); },
                [&](TArtworkText Words) {
                    // The artwork label has no Label of its own, so its quoted field name names it
                    // in a refusal.
                    return TextValue(FInputs.Artwork.*Words.Entry, JsonQuoted(Field.Name));
                },
            },
            Field.Entry);
    }

    // Track runs from 1 to MaxTracks and indexes the track array directly. For track 3 the text
    // label reads "the entry of track 3".
    std::string Value(const TRowField& Field, int Track) const {
        return std::visit(TOverloaded{
                              [&](TTrackArray<std::string> TWheelInputs::*Entry) {
                                  return TextValue(
                                      (FInputs.*Entry)[Track],
                                      std::string(Field.Label) + " " + std::to_string(Track));
                              },
                              [&](TTrackArray<bool> TWheelInputs::*Entry) {
                                  return Flag((FInputs.*Entry)[Track]);
                              },
                          },
                          Field.Entry);
    }

    // Every row, listed whether or not it holds anything.
    std::string Rows() const {
        // The writer always lists all MaxTracks rows, one per line. Only the last row has no
        // trailing comma, which keeps the array valid JSON.
        std::string Text = "[\n";
        for (int k = 1; k <= MaxTracks; ++k) {
            Text += "    {";
            for (const TRowField& Field : RowFields) {
                if (&Field != &RowFields.front()) Text += ", ";
                Text += JsonQuoted(Field.Name) + ": " + Value(Field, k);
            }
            Text += k < MaxTracks ? "},\n" : "}\n";
        }
        return Text + "  ]";
    }

    // A text entry; one that is not UTF-8 would make a file no reader takes.
    std::string TextValue(const std::string& Text, const std::string& Label) const {
        // nlohmann's dump throws type_error on bytes that are not valid UTF-8. Here that becomes a
        // file error naming the entry.
        try {
            return TJson(Text).dump();
        } catch (const TJson::type_error&) {
            RaiseError(TErrorKind::File,
                       "Cannot write " + FName + ": " + Label + " is not UTF-8 text.");
        }
    }

    static std::string Flag(bool Value) { return Value ? "true" : "false"; }

    // All three members are references or fixed at construction, so a writer must not outlive the
    // inputs and name it was built from.
    const TWheelInputs& FInputs;
    const std::string& FName;
    const int FVersion;
};

// ---- Reading ---------------------------------------------------------------

// Judges what the syntax reader kept, in the order of the fields, so that the
// first fault a file has is the one named.
class TDesignReader {
public:
    // The reader keeps references only. In ParseDesignText the TDesignRead is a temporary, and
    // Inputs() runs within the same expression, while it still exists.
    TDesignReader(const TDesignRead& Read, const std::string& Name) : FRead(Read), FName(Name) {}

    // The format is checked first, so a JSON file that is not a design is named as such before any
    // fault in its version or fields. The version then decides which fields are unknown and which
    // are read.
    TWheelInputs Inputs() const {
        const TObjectRead& Design = FRead.Design;
        const std::optional<TValueRead>& Format = Design.Fields[IndexOf<TFormatName>()];
        // The check fails if the format field is missing, is not a string, or has the wrong text.
        if (!Format || Format->Type != TJsonType::String || Format->Text != DesignFormatName)
            RaiseError(TErrorKind::File, NotADesignMessage(FName));
        const int Version = ReadVersion(Design);
        RefuseUnknown<TDesignEntry>(Design, DesignFields, Version);
        TWheelInputs Inputs;
        ReadFields(Design, Version, Inputs);
        return Inputs;
    }

private:
    // The position in DesignFields of the first field holding alternative TKind. Format, version
    // and rows are each in the table, at 0, 1 and 9.
    template <typename TKind>
    static std::size_t IndexOf() {
        for (std::size_t i = 0; i < DesignFields.size(); ++i)
            if (std::holds_alternative<TKind>(DesignFields[i].Entry)) return i;
        return 0;
    }

    // "a.json, line 3: What."
    std::string AtLine(int Line, const std::string& What) const {
        return FName + ", line " + std::to_string(Line) + ": " + What + ".";
    }

    // Field Index of Fields, or a fault naming it: Owner names the row it
    // belongs to ("row 3", at OwnerLine), or is empty for the design itself.
    template <typename TEntry>
    const TValueRead& Field(const TObjectRead& Object, std::span<const TField<TEntry>> Fields,
                            std::size_t Index, const std::string& Owner = {},
                            int OwnerLine = 0) const {
        // Object.Fields runs parallel to the field table, so index i of one is the field i of the
        // other. An empty slot means the file lacks that field.
        if (const std::optional<TValueRead>& Value = Object.Fields[Index]) return *Value;
        const std::string Name = JsonQuoted(Fields[Index].Name);
        // A missing design field is reported without a line. A missing row field is reported at
        // the row's own line.
        if (Owner.empty())
            RaiseError(TErrorKind::File, FName + ": the field " + Name + " is missing.");
        RaiseError(TErrorKind::File, AtLine(OwnerLine, Owner + " has no " + Name));
    }

    // Only plain digits are accepted, so "1.0", "-1", "1e0" and "" are all refused here.
    int ReadVersion(const TObjectRead& Design) const {
        const std::size_t Index = IndexOf<TVersion>();
        const std::string VersionName = JsonQuoted(DesignFields[Index].Name);
        const TValueRead& Value = Field<TDesignEntry>(Design, DesignFields, Index);
        const std::string& Digits = Value.Text;
        if (Value.Type != TJsonType::Number || Digits.empty() ||
            Digits.find_first_not_of("0123456789") != std::string::npos)
            RaiseError(TErrorKind::File,
                       AtLine(Value.Line, VersionName + " must be a whole number such as 1"));
        // Beyond nine digits it is a version from far ahead, not a number to convert.
        const bool Newer =
            Digits.size() > 9 || (Digits != "0" && std::stoi(Digits) > DesignFormatVersion);
        if (Newer)
            RaiseError(TErrorKind::File, FName +
                                             " was written by a newer Pulsedisc (design version " +
                                             Digits + "); this one reads version " +
                                             std::to_string(DesignFormatVersion) + ".");
        // Leading zeros are allowed, so "0002" reads as 2. A "0" passes the newer check and is
        // refused just below.
        const int Version = std::stoi(Digits);
        if (Version < 1)
            RaiseError(TErrorKind::File, AtLine(Value.Line, VersionName + " must be 1 or more"));
        return Version;
    }

    // The first field, in the file's order, that a file of Version does not have.
    template <typename TEntry>
    void RefuseUnknown(const TObjectRead& Object, std::span<const TField<TEntry>> Fields,
                       int Version, const std::string& Owner = {}) const {
        // The search starts from the unknown name the syntax reader found, if any. Table fields
        // later than Version also count as unknown, and the smallest byte offset wins. For
        // example, in a version 1 file with "sensors" at offset 200 and "foo" at offset 350,
        // "sensors" is the one named.
        std::optional<TUnknownField> First = Object.FirstUnknown;
        for (std::size_t i = 0; i < Fields.size(); ++i) {
            const std::optional<TValueRead>& Value = Object.Fields[i];
            if (Value && Fields[i].Since > Version && (!First || Value->Offset < First->Offset))
                First = TUnknownField{std::string(Fields[i].Name), Value->Line, Value->Offset};
        }
        if (First)
            RaiseError(TErrorKind::File,
                       AtLine(First->Line, (Owner.empty() ? "" : Owner + ": ") + "unknown field " +
                                               JsonQuoted(First->Name)));
    }

    // The design's fields but its format and version, read before them.
    void ReadFields(const TObjectRead& Design, int Version, TWheelInputs& Inputs) const {
        // Fields are read in table order, so among faults in known fields the one reported comes
        // from the earliest field in the table.
        for (std::size_t i = 0; i < DesignFields.size(); ++i) {
            const TDesignField& Field = DesignFields[i];
            if (Field.Since > Version) continue;  // the entry keeps its default
            // A WhenSet field may be missing. Every Always field up to Version must be present,
            // and Field raises an error if it is not.
            if (Field.Presence == TPresence::WhenSet && !Design.Fields[i]) continue;
            // The lambda defers the lookup, so format and version, whose cases never call it,
            // raise no missing-field error here. "this->" is needed because the local Field hides
            // the member function.
            auto Value = [&] { return this->Field<TDesignEntry>(Design, DesignFields, i); };
            const std::string Label = JsonQuoted(Field.Name);
            std::visit(
                TOverloaded{
                    [](TFormatName) {},
                    [](TVersion) {},
                    [&](TRows) { ReadRows(Value(), Version, Inputs); },
                    [&](std::string TWheelInputs::*Entry) { Inputs.*Entry = Text(Value(), Label); },
                    [&](bool TWheelInputs::*Entry) { Inputs.*Entry = Flag(Value(), Label); },
                    [&](int32_t TWheelInputs::*Entry) { Inputs.*Entry = Choice(Value(), Field); },
                    [&](TCount Count) { Inputs.*Count.Entry = Number(Value(), Field, Count); },
                    [&](TStyleChoice) { Inputs.Artwork.Style = Style(Value(), Field); },
                    [&](TMicrons Length) {
                        // The lambda parameter named Length hides the member function, hence
                        // "this->Length".
                        Inputs.Artwork.*Length.Entry =
                            this->Length(Value(), Field, Length.Min, Length.Max, "micrometres");
                    },
                    [&](TMillimetres Length) {
                        Inputs.Artwork.*Length.Entry =
                            this->Length(Value(), Field, Length.Min, Length.Max, "millimetres");
                    },
                    [&](TArtworkFlag Tick) { Inputs.Artwork.*Tick.Entry = Flag(Value(), Label); },
                    [&](TArtworkText Words) {
                        Inputs.Artwork.*Words.Entry = ArtworkText(Value(), Label);
                    },
                },
                Field.Entry);
        }
    }

    void ReadRows(const TValueRead& Rows, int Version, TWheelInputs& Inputs) const {
        // A missing or empty rows list is not an error. Row k fills track k, and tracks past the
        // last row keep their defaults.
        const std::string RowsName = JsonQuoted(DesignFields[IndexOf<TRows>()].Name);
        if (Rows.Type != TJsonType::Array)
            RaiseError(TErrorKind::File,
                       AtLine(Rows.Line, RowsName + " must be a list of track rows in [ ]"));
        // The row count the syntax reader kept in RowCount is the one checked against MaxTracks,
        // before any row is read.
        if (FRead.RowCount > std::size_t(MaxTracks))
            RaiseError(
                TErrorKind::File,
                AtLine(Rows.Line, RowsName + " lists " + std::to_string(FRead.RowCount) +
                                      " rows; a wheel has at most " + std::to_string(MaxTracks)));
        for (int k = 1; k <= int(FRead.Rows.size()); ++k)
            ReadRow(FRead.Rows[std::size_t(k - 1)], Version, k, Inputs);
    }

    // Track is 1-based and doubles as the row's number in messages. For example, the third row's
    // faults start with "row 3".
    void ReadRow(const TRowRead& Row, int Version, int Track, TWheelInputs& Inputs) const {
        const std::string Owner = "row " + std::to_string(Track);
        // The expected shape is built from RowFields, giving row 3 must be {"entry": ...,
        // "no_code": ...}.
        if (Row.Value.Type != TJsonType::Object) {
            std::string Shape;
            for (const TRowField& Field : RowFields)
                Shape += (Shape.empty() ? "" : ", ") + JsonQuoted(Field.Name) + ": ...";
            RaiseError(TErrorKind::File,
                       AtLine(Row.Value.Line, Owner + " must be {" + Shape + "}"));
        }
        // An unknown field in a row is named with its owner, as in "row 3: unknown field "x"".
        RefuseUnknown<TRowEntry>(Row.Object, RowFields, Version, Owner);
        for (std::size_t i = 0; i < RowFields.size(); ++i) {
            const TRowField& Field = RowFields[i];
            if (Field.Since > Version) continue;
            // Both row fields are Always, so a row missing either one is refused at the row's
            // line.
            const TValueRead& Value =
                this->Field<TRowEntry>(Row.Object, RowFields, i, Owner, Row.Value.Line);
            const std::string Label = Owner + ": " + JsonQuoted(Field.Name);
            std::visit(TOverloaded{
                           [&](TTrackArray<std::string> TWheelInputs::*Entry) {
                               (Inputs.*Entry)[Track] = Text(Value, Label);
                           },
                           [&](TTrackArray<bool> TWheelInputs::*Entry) {
                               (Inputs.*Entry)[Track] = Flag(Value, Label);
                           },
                       },
                       Field.Entry);
        }
    }

    std::string Text(const TValueRead& Value, const std::string& Label) const {
        if (Value.Type != TJsonType::String)
            RaiseError(TErrorKind::File, AtLine(Value.Line, Label + " must be text in quotes"));
        return Value.Text;
    }

    // The label: text the vector files can engrave.
    std::string ArtworkText(const TValueRead& Value, const std::string& Label) const {
        // LabelFault gives a fault's text, or nothing when the label is acceptable. Its text
        // follows the field's name in the message.
        std::string Read = Text(Value, Label);
        if (const std::optional<std::string> Fault = LabelFault(Read))
            RaiseError(TErrorKind::File, AtLine(Value.Line, Label + ": " + *Fault));
        return Read;
    }

    bool Flag(const TValueRead& Value, const std::string& Label) const {
        if (Value.Type != TJsonType::Bool)
            RaiseError(TErrorKind::File, AtLine(Value.Line, Label + " must be true or false"));
        return Value.Flag;
    }

    // A whole number from 0 to the count's Max, written as digits.
    int32_t Number(const TValueRead& Value, const TDesignField& Field, TCount Count) const {
        // Only digits, at most nine of them, are allowed before stoi runs, so the value is never
        // negative and never overflows. For example, "12" with a Max of 8 is refused, and so is
        // "-1", because of its sign.
        const std::string& Digits = Value.Text;
        if (Value.Type == TJsonType::Number && !Digits.empty() && Digits.size() <= 9 &&
            Digits.find_first_not_of("0123456789") == std::string::npos &&
            std::stoi(Digits) <= Count.Max)
            return std::stoi(Digits);
        RaiseError(TErrorKind::File, AtLine(Value.Line, JsonQuoted(Field.Name) +
                                                            " must be a whole number from 0 to " +
                                                            std::to_string(Count.Max)));
    }

    // A number as JSON writes it, from Min to Max, in Unit ("micrometres").
    double Length(const TValueRead& Value, const TDesignField& Field, double Min, double Max,
                  const char* Unit) const {
        // from_chars must consume the whole text and give a finite value within Min..Max. For
        // example, "1e3" reads as 1000 and "12abc" is refused. The message shows Min and Max cut
        // to whole numbers.
        double Number = 0;
        const std::string& Text = Value.Text;
        const auto [End, Error] = std::from_chars(Text.data(), Text.data() + Text.size(), Number);
        if (Value.Type == TJsonType::Number && Error == std::errc() &&
            End == Text.data() + Text.size() && std::isfinite(Number) && Number >= Min &&
            Number <= Max)
            return Number;
        RaiseError(
            TErrorKind::File,
            AtLine(Value.Line, JsonQuoted(Field.Name) + " must be " + Unit + " from " +
                                   std::to_string(int(Min)) + " to " + std::to_string(int(Max))));
    }

    // One of the style names; there is always a style.
    TExportStyle Style(const TValueRead& Value, const TDesignField& Field) const {
        // The style is the position of its name in Choices, cast to TExportStyle. "none" is not
        // among the names, so a style is always set.
        if (Value.Type == TJsonType::String)
            for (std::size_t i = 0; i < Field.Choices.size(); ++i)
                if (Value.Text == Field.Choices[i]) return TExportStyle(i);
        std::string Allowed;
        for (const std::string_view Item : Field.Choices)
            Allowed += (Allowed.empty() ? "" : " or ") + JsonQuoted(Item);
        RaiseError(TErrorKind::File,
                   AtLine(Value.Line, JsonQuoted(Field.Name) + " must be " + Allowed));
    }

    // The index of the name among the field's choices, -1 for "none".
    int32_t Choice(const TValueRead& Value, const TDesignField& Field) const {
        // Names match exactly, case included. For the direction field, the fault reads must be one
        // of "cw", "ccw", or "none".
        if (Value.Type == TJsonType::String) {
            for (std::size_t i = 0; i < Field.Choices.size(); ++i)
                if (Value.Text == Field.Choices[i]) return int32_t(i);
            if (Value.Text == NoChoice) return -1;
        }
        std::string Allowed;
        for (const std::string_view Item : Field.Choices)
            Allowed += JsonQuoted(Item) + ", ";
        RaiseError(TErrorKind::File,
                   AtLine(Value.Line, JsonQuoted(Field.Name) + " must be one of " + Allowed +
                                          "or " + JsonQuoted(NoChoice)));
    }

    const TDesignRead& FRead;
    const std::string& FName;
};

}  // namespace

// The whole text is built first and then measured, so an over-long design raises an error before
// any file is touched.
std::string DesignText(const TWheelInputs& Inputs, const std::string& Name) {
    std::string Text = TDesignWriter(Inputs, Name).Text();
    if (Text.size() > MaxDesignFileSize)
        RaiseError(TErrorKind::File, "Cannot write " + Name +
                                         ": the entries are longer than a design file may be (" +
                                         std::to_string(MaxDesignFileSize >> 20) + " MB).");
    return Text;
}

TWheelInputs ParseDesignText(std::string_view Text, const std::string& Name) {
    // The size is checked before the byte order mark is removed, so those three bytes count toward
    // the limit.
    if (Text.size() > MaxDesignFileSize)
        RaiseError(TErrorKind::File, TooLarge(Name, std::to_string(Text.size())));
    // A byte order mark, as some editors write, is no part of the text.
    if (Text.starts_with("\xEF\xBB\xBF")) Text.remove_prefix(3);
    return TDesignReader(ReadDesignSyntax(Text, Name), Name).Inputs();
}

void AddDesignFile(TFileBatch& Batch, const TWheelInputs& Inputs,
                   const std::filesystem::path& Path) {
    // DesignText runs now, inside Add, so a design that cannot be written is refused before the
    // batch commits. The lambda holds its own copy of the text.
    Batch.Add(Path, [Text = DesignText(Inputs, Path.string())](TOutputFile& File) {
        File.Write(Text.data(), Text.size());
    });
}

void WriteDesignFile(const TWheelInputs& Inputs, const std::filesystem::path& Path) {
    // The batch gathers this one file, and Commit does the writing.
    TFileBatch Batch;
    AddDesignFile(Batch, Inputs, Path);
    Batch.Commit();
}

TWheelInputs ReadDesignFile(const std::filesystem::path& Path) {
    const std::string Name = Path.string();
    // The error number is passed in, so the errno read right after the failing call is the one
    // reported.
    auto CannotRead = [&](int Error) {
        return "Cannot read " + Name + ": " + std::generic_category().message(Error);
    };
    // A file known to be too large is refused before a byte of it is read.
    std::error_code Status;
    // The error_code forms report failure through Status instead of throwing. If the size cannot
    // be learned, this early check is skipped and the read loop below enforces the limit.
    if (std::filesystem::is_regular_file(Path, Status)) {
        const std::uintmax_t Size = std::filesystem::file_size(Path, Status);
        if (!Status && Size > MaxDesignFileSize)
            RaiseError(TErrorKind::File, TooLarge(Name, std::to_string(Size)));
    }
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> File(std::fopen(Path.c_str(), "rb"),
                                                               &std::fclose);
    if (!File) RaiseError(TErrorKind::File, CannotRead(errno));
    // Read as it comes, so that memory follows the file's size; one byte past
    // the limit tells a pipe or a growing file that is too large.
    std::string Text;
    // A 64 KiB buffer on the stack. A short read marks end of file or an error, and ferror below
    // tells the two apart.
    char Buffer[1 << 16];
    // The loop stops once the text passes the limit, so at most one buffer beyond the limit is
    // held. For example, a pipe giving limit + 1 bytes ends the loop and is refused as "more than"
    // the limit.
    while (Text.size() <= MaxDesignFileSize) {
        const std::size_t Read = std::fread(Buffer, 1, sizeof Buffer, File.get());
        Text.append(Buffer, Read);
        if (Read < sizeof Buffer) break;
    }
    if (std::ferror(File.get())) RaiseError(TErrorKind::File, CannotRead(errno));
    if (Text.size() > MaxDesignFileSize)
        RaiseError(TErrorKind::File,
                   TooLarge(Name, "more than " + std::to_string(MaxDesignFileSize)));
    return ParseDesignText(Text, Name);
}

}  // namespace pulsedisc
