// The run-length deflate encoder, read back by zlib's inflate: every kind of
// run and byte, in pieces joined as the PNG writer joins them, comes back as
// it went in.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "uRunDeflate.h"

using namespace pulsedisc;

namespace {

// Raw inflate of Stream; empty with a note on failure.
std::vector<uint8_t> Inflate(const std::vector<uint8_t>& Stream, size_t Expected, bool& Ended) {
    z_stream Z{};
    EXPECT_EQ(inflateInit2(&Z, -15), Z_OK);
    std::vector<uint8_t> Out(Expected + 1024);
    Z.next_in = const_cast<uint8_t*>(Stream.data());
    Z.avail_in = uInt(Stream.size());
    Z.next_out = Out.data();
    Z.avail_out = uInt(Out.size());
    const int Result = inflate(&Z, Z_FINISH);
    Ended = Result == Z_STREAM_END && Z.avail_in == 0;
    Out.resize(Out.size() - Z.avail_out);
    inflateEnd(&Z);
    return Out;
}

// Data cut into Pieces, each deflated on its own, the last one ending the stream.
std::vector<uint8_t> Deflated(const std::vector<uint8_t>& Data, size_t Pieces) {
    std::vector<uint8_t> Stream;
    for (size_t p = 0; p < Pieces; ++p) {
        const size_t From = Data.size() * p / Pieces, To = Data.size() * (p + 1) / Pieces;
        std::vector<uint8_t> Piece;
        TRunDeflate Deflate(Piece);
        // Given in two calls, so that a run goes on across them.
        const size_t Middle = From + (To - From) / 3;
        Deflate.Add(Data.data() + From, Middle - From);
        Deflate.Add(Data.data() + Middle, To - Middle);
        Deflate.End(p + 1 == Pieces ? TDeflateEnd::Finish : TDeflateEnd::Flush);
        Stream.insert(Stream.end(), Piece.begin(), Piece.end());
    }
    return Stream;
}

}  // namespace

TEST(RunDeflate, EveryKindOfDataInflatesBack) {
    std::mt19937 Random(11);
    auto Bytes = [&](size_t N, int Values) {
        std::vector<uint8_t> Data(N);
        for (uint8_t& B : Data)
            B = uint8_t(Random() % unsigned(Values));
        return Data;
    };
    // Runs of every length around the match limits, of zero and other bytes.
    std::vector<uint8_t> Runs;
    for (size_t Length = 1; Length < 800; Length += Length < 270 ? 1 : 37)
        Runs.insert(Runs.end(), Length, uint8_t(Length % 3 == 0 ? 0 : Length % 256));
    // Rows as the Up filter leaves them: zeros, a few bytes where edges moved.
    std::vector<uint8_t> Rows;
    for (int y = 0; y < 400; ++y) {
        std::vector<uint8_t> Row(601, 0);
        Row[0] = 2;
        for (int e = 0; e < 12; ++e)
            Row[1 + Random() % 600] = uint8_t(Random());
        Rows.insert(Rows.end(), Row.begin(), Row.end());
    }
    const struct {
        const char* Name;
        std::vector<uint8_t> Data;
    } Cases[] = {
        {"nothing", {}},
        {"one byte", {7}},
        {"zeros, over a megabyte", std::vector<uint8_t>((1 << 20) + 5, 0)},
        {"every byte value, at random", Bytes(200000, 256)},
        {"two values, at random", Bytes(100000, 2)},
        {"runs about the match limits", Runs},
        {"filtered rows", Rows},
    };
    for (const auto& Case : Cases) {
        for (const size_t Pieces : {size_t(1), size_t(3)}) {
            SCOPED_TRACE(std::string(Case.Name) + ", " + std::to_string(Pieces) + " pieces");
            bool Ended = false;
            const std::vector<uint8_t> Back = Inflate(Deflated(Case.Data, Pieces), Case.Data.size(), Ended);
            EXPECT_TRUE(Ended);
            EXPECT_TRUE(Back == Case.Data) << Back.size() << " bytes for " << Case.Data.size();
        }
    }
}

// As small as zlib's run-length strategy at level 1 makes it, within a few per
// cent, on rows like a wheel's; far smaller than the data.
TEST(RunDeflate, AsSmallAsZlibsRunLengthStrategy) {
    std::mt19937 Random(5);
    std::vector<uint8_t> Rows;
    std::vector<int> Edges(40);
    for (int& X : Edges)
        X = int(Random() % 4800);
    for (int y = 0; y < 2000; ++y) {
        std::vector<uint8_t> Row(601, 0);
        Row[0] = 2;
        for (int& X : Edges) {
            X = (X + int(Random() % 3) - 1 + 4800) % 4800;
            if (Random() % 3 == 0) Row[size_t(1 + X / 8)] = uint8_t(0x80u >> (X % 8));
        }
        Rows.insert(Rows.end(), Row.begin(), Row.end());
    }
    const std::vector<uint8_t> Ours = Deflated(Rows, 1);
    z_stream Z{};
    ASSERT_EQ(deflateInit2(&Z, 1, Z_DEFLATED, -15, 8, Z_RLE), Z_OK);
    std::vector<uint8_t> Theirs(deflateBound(&Z, uLong(Rows.size())));
    Z.next_in = Rows.data();
    Z.avail_in = uInt(Rows.size());
    Z.next_out = Theirs.data();
    Z.avail_out = uInt(Theirs.size());
    ASSERT_EQ(deflate(&Z, Z_FINISH), Z_STREAM_END);
    Theirs.resize(Theirs.size() - Z.avail_out);
    deflateEnd(&Z);
    EXPECT_LT(double(Ours.size()), 1.05 * double(Theirs.size()));
    EXPECT_LT(Ours.size(), Rows.size() / 8);
}
