// The one way the core reports a failure: a TError whose message is fit to show
// to the user as it stands ("Cannot write wheel.bmp: Permission denied"), with a
// kind for the callers that act differently on some of them. Faults in the
// user's entries are not errors: validation reports them and returns false.
#pragma once

#include <stdexcept>
#include <string>

namespace pulsedisc {

enum class TErrorKind {
    Memory,   // an image too large for memory, or of a size that cannot be made
    File,     // a file that cannot be read or written
    Entries,  // entries meant to be valid that are not (the example wheels)
    Print,    // a page that cannot be laid out or printed
    Usage,    // a command line that cannot be understood
};

class TError : public std::runtime_error {
public:
    TError(TErrorKind Kind, const std::string& Message)
        : std::runtime_error(Message), FKind(Kind) {}
    TErrorKind Kind() const { return FKind; }

private:
    TErrorKind FKind;
};

// The one way the core throws: RaiseError(TErrorKind::File, "Cannot read a.json: ...").
[[noreturn]] inline void RaiseError(TErrorKind Kind, const std::string& Message) {
    throw TError(Kind, Message);
}

}  // namespace pulsedisc
