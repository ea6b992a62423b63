// A deflate encoder (RFC 1951) for the filtered rows of a 1-bit image: what
// zlib's run-length strategy does (each byte a literal, or a repeat of the
// byte before it, distance 1, as a match of 3 to 258 bytes), with a Huffman
// code of its own for each block, but quick over the long runs of zero bytes
// that make up most of a wheel's filtered rows: a run is found eight bytes at
// a time, and costs one symbol for every 258 bytes, where zlib looks at every
// byte. The output is the same kind of stream as zlib's at the same settings,
// a few per cent either way in size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pulsedisc {

enum class TDeflateEnd {
    Flush,   // a sync flush: the blocks end on a byte, with an empty stored
             // block, and the stream goes on in the next piece
    Finish,  // the last block of the stream, padded to a byte
};

class TRunDeflate {
public:
    // A raw deflate stream (no zlib header) of the bytes given to Add, into
    // Out. Nothing in it refers to bytes before it: pieces made so join into
    // one stream.
    explicit TRunDeflate(std::vector<uint8_t>& Out);
    TRunDeflate(const TRunDeflate&) = delete;
    TRunDeflate& operator=(const TRunDeflate&) = delete;

    void Add(const uint8_t* Data, size_t Size);
    // Ends the blocks; the encoder takes no more bytes after it.
    void End(TDeflateEnd How);

private:
    void Push(uint16_t Symbol) {
        FSymbols[FCount++] = Symbol;
        if (FCount == FSymbols.size()) WriteBlock(false);
    }
    void WriteBlock(bool Last);

    std::vector<uint8_t>& FOut;
    std::vector<uint16_t> FSymbols;  // 0-255 a literal, 256 + n a match of n bytes
    size_t FCount = 0;               // symbols gathered for the next block
    uint64_t FBitBuffer = 0;         // bits written but not yet whole bytes of FOut
    int FBitCount = 0;
    int FLast = -1;  // the last byte added, -1 before the first
};

}  // namespace pulsedisc
