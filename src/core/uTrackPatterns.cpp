#include "uTrackPatterns.h"

#include <algorithm>
#include <limits>

#include "uNumberText.h"

namespace pulsedisc {

namespace {

constexpr char Clear = '0';
constexpr char Filled = '1';

// Character i (from 1) of an alternating run: clear for odd i, filled for even i.
char AlternatingCell(int64_t i) {
    return i % 2 == 1 ? Clear : Filled;
}

int32_t ParsedCount(const std::string& Text) {
    return TextToInt(Text).value_or(0);
}

// Index track: one filled cell, at cell 1, marks the once-per-turn position.
TPattern IndexPattern(int32_t Count) {
    TPattern Pattern(static_cast<size_t>(std::max(Count, 0)), Clear);
    if (!Pattern.empty()) Pattern[0] = Filled;
    return Pattern;
}

// Each typed cell becomes two pattern cells: track 1 runs "0011...", track 2
// "1001...", a quarter of the clear-plus-filled period behind it.
void BuildQuadrature(TWheelDesign& Design) {
    const int32_t TypedCount = Design.CellCounts[1];
    TPattern& Track1 = Design.Patterns[1];
    TPattern& Track2 = Design.Patterns[2];
    Track1.reserve(2 * static_cast<size_t>(TypedCount));
    Track2.reserve(2 * static_cast<size_t>(TypedCount));
    for (int32_t i = 1; i <= TypedCount; ++i) {
        const char C = AlternatingCell(i);
        const char D = C == Clear ? Filled : Clear;
        Track1 += C;
        Track1 += C;
        Track2 += D;
        Track2 += C;
    }
    Design.CellCounts[1] = static_cast<int32_t>(Track1.size());
    Design.CellCounts[2] = static_cast<int32_t>(Track1.size());
}

}  // namespace

int32_t PowerOfTwo(int32_t n) {
    if (n <= 0) return 1;
    if (n > 30) return 0;  // does not fit; callers never ask for more than 8
    return int32_t{1} << n;
}

TPattern AlternatingPattern(int32_t Count) {
    TPattern Pattern;
    Pattern.reserve(static_cast<size_t>(std::max(Count, 0)));
    for (int32_t i = 1; i <= Count; ++i)
        Pattern += AlternatingCell(i);
    return Pattern;
}

void BuildGrayTracks(TWheelDesign& Design, int32_t n) {
    if (n < 1 || n > MaxTracks) return;
    constexpr int Rows = 256;  // every 8-bit code
    constexpr int Columns = MaxTracks;

    // Table[Row][Column], both from 1; column 8 holds the least significant bit.
    char Table[Rows + 1][Columns + 1];
    for (auto& Row : Table)
        std::fill(std::begin(Row), std::end(Row), Clear);
    Table[1][8] = Clear;
    Table[2][8] = Filled;

    // Each step mirrors the k-1 bit code below itself and sets the new top bit
    // in the mirrored half: the reflected Gray code.
    for (int k = 2; k <= n; ++k) {
        const int m = PowerOfTwo(k);
        for (int i = 1; i <= m / 2; ++i)
            std::copy(std::begin(Table[i]), std::end(Table[i]), std::begin(Table[m + 1 - i]));
        for (int i = 1; i <= m; ++i)
            Table[i][9 - k] = i <= m / 2 ? Clear : Filled;
    }

    // Column 9 - t read down is the bit string of track t.
    const int m = PowerOfTwo(n);
    for (int t = 1; t <= n; ++t)
        for (int Row = 1; Row <= m; ++Row)
            Design.Patterns[t] += Table[Row][9 - t];
}

int32_t RowCellCount(const TWheelDesign& Design, int k) {
    if (Design.WheelType != wtGray) return Design.CellCounts[k];
    return PowerOfTwo(std::clamp(Design.TrackCount, 0, MaxTracks) - k + 1);
}

void SetCellCounts(TWheelDesign& Design, const TTrackArray<std::string>& TrackTexts) {
    const int32_t n = std::clamp(Design.TrackCount, 0, MaxTracks);
    switch (Design.WheelType) {
        case wtUnencoded:
            for (int k = 1; k <= n; ++k)
                if (!Design.Blank[k]) Design.CellCounts[k] = ParsedCount(TrackTexts[k]);
            break;
        case wtIndex:
        case wtQuadrature:
            Design.CellCounts[1] = ParsedCount(TrackTexts[1]);
            Design.CellCounts[2] = Design.CellCounts[1];
            break;
        case wtGray:
            for (int k = 1; k <= n; ++k)
                Design.CellCounts[k] = PowerOfTwo(n);
            break;
        case wtBinary:
            // The read-only row texts hold 2^(n-k+1); the counts come back from them.
            for (int k = 1; k <= n; ++k)
                Design.CellCounts[k] = ParsedCount(TrackTexts[k]);
            break;
        case wtCustom:
            for (int k = 1; k <= n; ++k) {
                if (Design.Blank[k]) continue;
                // A string past the int range still counts as too many cells.
                const size_t Length =
                    std::min<size_t>(TrackTexts[k].size(), std::numeric_limits<int32_t>::max());
                Design.CellCounts[k] = static_cast<int32_t>(Length);
            }
            break;
        default:
            break;  // no wheel type chosen: every count stays 0
    }
}

void BuildPatterns(TWheelDesign& Design, const TTrackArray<std::string>& TrackTexts) {
    const int32_t n = std::clamp(Design.TrackCount, 0, MaxTracks);
    switch (Design.WheelType) {
        case wtUnencoded:
        case wtBinary:
            for (int k = 1; k <= n; ++k)
                if (!Design.Blank[k] && Design.CellCounts[k] > 0)
                    Design.Patterns[k] = AlternatingPattern(Design.CellCounts[k]);
            break;
        case wtIndex:
            Design.Patterns[1] = AlternatingPattern(Design.CellCounts[1]);
            Design.Patterns[2] = IndexPattern(Design.CellCounts[1]);
            break;
        case wtQuadrature:
            BuildQuadrature(Design);
            break;
        case wtGray:
            BuildGrayTracks(Design, n);
            break;
        case wtCustom:
            for (int k = 1; k <= n; ++k)
                if (!Design.Blank[k]) Design.Patterns[k] = TrackTexts[k];
            break;
        default:
            break;
    }
    // Index and quadrature wheels always build two tracks; with a single track
    // the second must not linger above TrackCount.
    for (int k = n + 1; k <= MaxTracks; ++k) {
        Design.CellCounts[k] = 0;
        Design.Patterns[k].clear();
    }
}

}  // namespace pulsedisc
