// TVectorText: the text of a vector file built in memory and handed to a
// TOutputFile in large pieces. Numbers are written compactly: fixed point with
// the decimals the file's unit needs, trailing zeros and a bare "." dropped,
// never "-0" (1.5 -> "1.5", 2.0 -> "2", -0.00001 -> "0"), always with ".".
#pragma once

#include <string>
#include <string_view>

#include "uReplaceFile.h"

namespace pulsedisc {

class TVectorText {
public:
    explicit TVectorText(TOutputFile& File) : FFile(File) { FText.reserve(BufferSize + 256); }
    ~TVectorText() { Flush(); }
    TVectorText(const TVectorText&) = delete;
    TVectorText& operator=(const TVectorText&) = delete;

    TVectorText& operator<<(std::string_view Text) {
        FText += Text;
        if (FText.size() >= BufferSize) Flush();
        return *this;
    }
    TVectorText& operator<<(char C) {
        FText += C;
        return *this;
    }
    // Value with at most Decimals decimals.
    TVectorText& Number(double Value, int Decimals);
    TVectorText& Integer(long long Value);
    void Flush();

private:
    static constexpr std::size_t BufferSize = 1 << 16;
    TOutputFile& FFile;
    std::string FText;
};

// Value as TVectorText writes it.
std::string CompactNumber(double Value, int Decimals);

}  // namespace pulsedisc
