// Writing PNG files. libpng writes the signature and the chunks before the
// image data (IHDR, pHYs); the image data itself is compressed here on every
// core, the way pigz does: the rows are cut into pieces, each piece is
// compressed as a raw deflate stream of its own ended by a sync flush (the last
// one as the stream's end), and the pieces joined in order make one zlib
// stream whose Adler-32 is combined from the pieces' own (adler32_combine). A
// piece needs no data of another: runs only look one byte back, so little is
// lost at the joins. The deflate encoder is our own run-length one
// (uRunDeflate.h), which skips the long runs of zero bytes a word at a time. Of an image still being drawn, a piece is compressed as soon as its
// rows and the row above them are final. libpng reports a fault by a long jump
// back to the caller's setjmp; every call into it is wrapped in a small
// function that holds no object with a destructor, so that the jump skips
// nothing.
#include "uPngFile.h"

#include <png.h>
#include <zlib.h>

#include "uRunDeflate.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <csetjmp>
#include <cstring>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace pulsedisc {

namespace {

constexpr double MetresPerInch = 0.0254;
constexpr int OneBit = 1;
// A wheel's rows are long runs of 0x00 and 0xFF bytes, and each row is nearly
// the one above it. The Up filter leaves mostly zero bytes, which a run-length
// deflate packs fast: on the 28800-pixel Gray wheel 0.9 MB, as fast as no
// filter (1.3 MB) and zlib level 1's default strategy (2.2 MB), ten times
// faster than level 6 (1.6 MB); on a 1024-cell wheel 8.4 MB, where the others
// give 12 to 13 MB.
constexpr uint8_t FilterUp = 2;  // the filter-type byte before each row
constexpr int WindowBits = 15;   // 32 KB, as the zlib header says (matches go 1 byte back)
// Uncompressed bytes in a piece: enough that the joins cost nothing, few
// enough that every core gets pieces (28800 pixels: 145 rows, 199 pieces).
constexpr size_t PieceBytes = size_t(1) << 19;
// Pieces compressed ahead of the one being written, per core: a bound on
// what waits in memory however well the image packs.
constexpr int PiecesAheadPerCore = 4;
// Compressed bytes gathered before they go out as an IDAT chunk.
constexpr size_t IdatChunkBytes = size_t(1) << 20;

// Chunk layout: length (4 bytes, big-endian), type (4), data, CRC-32 of type
// and data (4).
constexpr std::array<uint8_t, 4> IdatType = {'I', 'D', 'A', 'T'};
constexpr std::array<uint8_t, 4> IendType = {'I', 'E', 'N', 'D'};

// zlib stream header (RFC 1950): CMF = deflate with a 2^WindowBits window;
// FLG = level "fastest" (0), no preset dictionary, check bits making the pair
// a multiple of 31.
constexpr uint8_t ZlibCmf = uint8_t(((WindowBits - 8) << 4) | Z_DEFLATED);
constexpr uint8_t ZlibFlg = uint8_t(31 - (unsigned(ZlibCmf) << 8) % 31);
static_assert(((unsigned(ZlibCmf) << 8) | ZlibFlg) % 31 == 0);

void PutU32(uint8_t* Out, uint32_t Value) {
    Out[0] = uint8_t(Value >> 24);
    Out[1] = uint8_t(Value >> 16);
    Out[2] = uint8_t(Value >> 8);
    Out[3] = uint8_t(Value);
}

void WriteChunk(TOutputFile& File, const std::array<uint8_t, 4>& Type, const uint8_t* Data,
                size_t Size) {
    uint8_t Head[8];
    PutU32(Head, uint32_t(Size));
    std::copy(Type.begin(), Type.end(), Head + 4);
    uLong Crc = crc32(0, Type.data(), uInt(Type.size()));
    if (Size > 0) Crc = crc32_z(Crc, Data, Size);
    uint8_t Tail[4];
    PutU32(Tail, uint32_t(Crc));
    File.Write(Head, sizeof Head);
    File.Write(Data, Size);
    File.Write(Tail, sizeof Tail);
}

void WriteData(png_structp Png, png_bytep Data, png_size_t Size) {
    static_cast<TOutputFile*>(png_get_io_ptr(Png))->Write(Data, Size);
}
void Flush(png_structp) {}

// libpng's faults are reported through the file, as a failed write would be.
void OnError(png_structp Png, png_const_charp) {
    png_longjmp(Png, 1);
}
void OnWarning(png_structp, png_const_charp) {}

class TPngWriter {
public:
    explicit TPngWriter(TOutputFile& File) {
        FPng = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
        if (FPng) FInfo = png_create_info_struct(FPng);
        if (FPng) png_set_write_fn(FPng, &File, WriteData, Flush);
    }
    ~TPngWriter() { png_destroy_write_struct(&FPng, &FInfo); }
    TPngWriter(const TPngWriter&) = delete;
    TPngWriter& operator=(const TPngWriter&) = delete;

    bool Created() const { return FPng && FInfo; }

    // The signature and the chunks before the image data: false when libpng
    // gave up.
    bool WriteHeader(int Width, int Height, uint32_t PixelsPerMetre) {
        if (setjmp(png_jmpbuf(FPng))) return false;
        png_set_IHDR(FPng, FInfo, png_uint_32(Width), png_uint_32(Height), OneBit,
                     PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_set_pHYs(FPng, FInfo, PixelsPerMetre, PixelsPerMetre, PNG_RESOLUTION_METER);
        png_write_info(FPng, FInfo);
        return true;
    }

private:
    png_structp FPng = nullptr;
    png_infop FInfo = nullptr;
};

// Adler-32 (RFC 1950) of Data, as adler32_z gives it, but quick over the long
// runs of zero bytes that make up most of a filtered wheel: a zero byte leaves
// the sum A as it is and adds A to the sum B, so a run of N adds N x A at once.
uLong AdlerOfMostlyZeros(uLong Adler, const uint8_t* Data, size_t Size) {
    constexpr uLong Base = 65521;  // the largest prime below 2^16
    constexpr size_t MinRun = 64;  // shorter runs go to zlib with their neighbours
    constexpr size_t Word = sizeof(uint64_t);
    auto ZeroWord = [&](size_t At) {
        uint64_t W;
        std::memcpy(&W, Data + At, Word);
        return W == 0;
    };
    size_t Start = 0;  // the first byte not summed yet
    size_t i = 0;
    while (i + Word <= Size) {
        size_t End = i;
        while (End + Word <= Size && ZeroWord(End))
            End += Word;
        if (End - i < MinRun) {
            i = End + Word;
            continue;
        }
        Adler = adler32_z(Adler, Data + Start, i - Start);
        const uLong A = Adler & 0xFFFF, B = Adler >> 16;
        Adler = ((B + (End - i) % Base * A) % Base) << 16 | A;
        Start = i = End;
    }
    return adler32_z(Adler, Data + Start, Size - Start);
}

// One piece of the image data: rows First to Last - 1, filtered and deflated.
struct TPiece {
    std::vector<uint8_t> Data;
    uLong Adler = 0;  // of the piece's uncompressed bytes
    bool Done = false;
    bool Failed = false;
    bool NotDrawn = false;  // failed: the drawing gave up before its rows were final
};

// Out[i] = Row[i] - Above[i] (mod 256), eight bytes at a time: each byte's
// difference taken with its top bit apart, so that no borrow crosses a byte.
void UpFilter(const uint8_t* Row, const uint8_t* Above, size_t Size, uint8_t* Out) {
    constexpr uint64_t Tops = 0x8080808080808080ull;
    size_t i = 0;
    for (; i + sizeof(uint64_t) <= Size; i += sizeof(uint64_t)) {
        uint64_t A, B;
        std::memcpy(&A, Row + i, sizeof A);
        std::memcpy(&B, Above + i, sizeof B);
        const uint64_t Difference = ((A | Tops) - (B & ~Tops)) ^ ((A ^ ~B) & Tops);
        std::memcpy(Out + i, &Difference, sizeof Difference);
    }
    for (; i < Size; ++i)
        Out[i] = uint8_t(Row[i] - Above[i]);
}

// Filters and compresses rows First to Last - 1 of Bitmap into Piece, through
// Filtered, which each thread keeps from piece to piece. False when the
// memory cannot be had.
bool CompressRows(const TBitmap& Bitmap, int First, int Last, bool Final,
                  std::vector<uint8_t>& Filtered, TPiece& Piece) try {
    const size_t RowBytes = (size_t(Bitmap.Width()) + 7) / 8;
    Filtered.resize(RowBytes + 1);
    Filtered[0] = FilterUp;
    uLong Adler = adler32(0, nullptr, 0);
    Piece.Data.clear();
    TRunDeflate Deflate(Piece.Data);
    for (int y = First; y < Last; ++y) {
        const uint8_t* Row = Bitmap.Row(y);
        // The row above the first counts as zeros.
        if (y == 0) {
            std::copy(Row, Row + RowBytes, Filtered.begin() + 1);
        } else {
            UpFilter(Row, Bitmap.Row(y - 1), RowBytes, Filtered.data() + 1);
        }
        Adler = AdlerOfMostlyZeros(Adler, Filtered.data(), Filtered.size());
        Deflate.Add(Filtered.data(), Filtered.size());
    }
    Deflate.End(Final ? TDeflateEnd::Finish : TDeflateEnd::Flush);
    Piece.Adler = Adler;
    return true;
} catch (const std::bad_alloc&) {
    return false;
}

// The image data of Bitmap as IDAT chunks into File, the pieces compressed on
// every core and written in order as they come.
class TParallelIdat {
public:
    TParallelIdat(TOutputFile& File, const TBitmap& Bitmap, const TRowsFinal* Final)
        : FFile(File), FBitmap(Bitmap), FFinal(Final) {
        const size_t RowBytes = (size_t(Bitmap.Width()) + 7) / 8 + 1;
        FRowsPerPiece = int(std::clamp<size_t>(PieceBytes / RowBytes, 1, size_t(Bitmap.Height())));
        FPieces.resize(size_t((Bitmap.Height() + FRowsPerPiece - 1) / FRowsPerPiece));
        FCores = int(std::max(1u, std::thread::hardware_concurrency()));
        FAhead = FCores * PiecesAheadPerCore;
    }

    void Write() {
        std::vector<std::jthread> Workers;
        for (int i = 0; i < FCores; ++i) {
            try {
                Workers.emplace_back([this] { Work(); });
            } catch (const std::system_error&) {
                break;  // fewer workers; with none the writing thread compresses
            }
        }
        const uint8_t Header[2] = {ZlibCmf, ZlibFlg};
        Put(Header, sizeof Header);
        uLong Adler = adler32(0, nullptr, 0);
        size_t Rows = 0;
        for (size_t i = 0; i < FPieces.size() && !FFile.Failed(); ++i) {
            TPiece& Piece = Workers.empty() ? CompressNow(i, FFiltered) : WaitFor(i);
            if (Piece.Failed) {
                FFile.SetError(Piece.NotDrawn ? ECANCELED : ENOMEM);
                break;
            }
            const size_t PieceRows = size_t(std::min(FRowsPerPiece, FBitmap.Height() - int(Rows)));
            Adler = adler32_combine(Adler, Piece.Adler,
                                    z_off_t(PieceRows * ((size_t(FBitmap.Width()) + 7) / 8 + 1)));
            Rows += PieceRows;
            Put(Piece.Data.data(), Piece.Data.size());
            std::vector<uint8_t>().swap(Piece.Data);
            std::lock_guard Lock(FMutex);
            FWritten = i + 1;
            FChanged.notify_all();
        }
        {
            std::lock_guard Lock(FMutex);
            FStop = true;
            FChanged.notify_all();
        }
        Workers.clear();
        if (FFile.Failed()) return;
        uint8_t Trailer[4];
        PutU32(Trailer, uint32_t(Adler));
        Put(Trailer, sizeof Trailer);
        WriteChunk(FFile, IdatType, FBuffer.data(), FBuffer.size());
        WriteChunk(FFile, IendType, nullptr, 0);
    }

private:
    // Compressed bytes go out as IDAT chunks of IdatChunkBytes.
    void Put(const uint8_t* Data, size_t Size) {
        while (Size > 0) {
            const size_t Take = std::min(Size, IdatChunkBytes - FBuffer.size());
            FBuffer.insert(FBuffer.end(), Data, Data + Take);
            Data += Take;
            Size -= Take;
            if (FBuffer.size() == IdatChunkBytes) {
                WriteChunk(FFile, IdatType, FBuffer.data(), FBuffer.size());
                FBuffer.clear();
            }
        }
    }

    TPiece& CompressNow(size_t i, std::vector<uint8_t>& Filtered) {
        TPiece& Piece = FPieces[i];
        const int First = int(i) * FRowsPerPiece;
        const int Last = std::min(First + FRowsPerPiece, FBitmap.Height());
        // The Up filter reads the row above the piece as well.
        if (!WaitForRows(FFinal, std::max(First - 1, 0), Last)) {
            Piece.Failed = Piece.NotDrawn = true;
            return Piece;
        }
        Piece.Failed = !CompressRows(FBitmap, First, Last, i + 1 == FPieces.size(), Filtered, Piece);
        return Piece;
    }

    TPiece& WaitFor(size_t i) {
        std::unique_lock Lock(FMutex);
        FChanged.wait(Lock, [&] { return FPieces[i].Done; });
        return FPieces[i];
    }

    void Work() {
        std::vector<uint8_t> Filtered;
        for (;;) {
            size_t i;
            {
                std::unique_lock Lock(FMutex);
                FChanged.wait(Lock, [&] {
                    return FStop || FNext >= FPieces.size() || FNext < FWritten + size_t(FAhead);
                });
                if (FStop || FNext >= FPieces.size()) return;
                i = FNext++;
            }
            CompressNow(i, Filtered);
            std::lock_guard Lock(FMutex);
            FPieces[i].Done = true;
            FChanged.notify_all();
        }
    }

    TOutputFile& FFile;
    const TBitmap& FBitmap;
    const TRowsFinal* FFinal;  // nothing for an image already drawn
    int FRowsPerPiece = 1;
    int FCores = 1;
    int FAhead = 1;
    std::vector<TPiece> FPieces;
    std::vector<uint8_t> FBuffer;
    std::vector<uint8_t> FFiltered;  // the writing thread's row, when it compresses itself
    std::mutex FMutex;
    std::condition_variable FChanged;
    size_t FNext = 0;     // the next piece for a worker
    size_t FWritten = 0;  // pieces written
    bool FStop = false;
};

}  // namespace

uint32_t PixelsPerMetre(int32_t PixelsPerInch) {
    return uint32_t(std::lround(PixelsPerInch / MetresPerInch));
}

void WritePng(TOutputFile& File, const TBitmap& Bitmap, int32_t PixelsPerInch,
              const TRowsFinal* Final) {
    if (Bitmap.IsEmpty() || PixelsPerInch <= 0) {
        File.SetError(EINVAL);  // a PNG has at least one pixel, a resolution above 0
        return;
    }
    {
        TPngWriter Writer(File);
        if (!Writer.Created() ||
            !Writer.WriteHeader(Bitmap.Width(), Bitmap.Height(), PixelsPerMetre(PixelsPerInch))) {
            File.SetError(ENOMEM);
            return;
        }
    }
    if (File.Failed()) return;
    TParallelIdat(File, Bitmap, Final).Write();
}

}  // namespace pulsedisc
