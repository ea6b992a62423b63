// Design files that once took the reader minutes and many times their size in
// memory: tens of thousands of fields, long lists. Each is read in a child
// process with a generous allowance of processor time, and the heap it grows
// while reading is counted and held to a small multiple of the file.
#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <string_view>

#include "uDesignFile.h"
#include "uErrors.h"

// Every allocation of this program is counted: the bytes live, and their peak.
namespace {
std::size_t LiveBytes = 0, PeakBytes = 0;
}  // namespace

void* operator new(std::size_t Size) {
    void* Block = std::malloc(std::max<std::size_t>(Size, 1));
    if (!Block) throw std::bad_alloc();
    LiveBytes += malloc_usable_size(Block);
    PeakBytes = std::max(PeakBytes, LiveBytes);
    return Block;
}
void operator delete(void* Block) noexcept {
    if (!Block) return;
    LiveBytes -= malloc_usable_size(Block);
    std::free(Block);
}
void operator delete(void* Block, std::size_t) noexcept {
    operator delete(Block);
}

using namespace pulsedisc;

namespace {

// The reader takes well under a second for any of these; a reader that compares
// each field's name with every other takes minutes.
constexpr rlim_t CpuSeconds = 20;
// The heap the reader grows, as a multiple of the file's size.
constexpr std::size_t MemoryFactor = 16;

// Runs in a child process: exits 0 when Text is refused with Expected within
// the allowance of time and memory, 1 for another message, 2 for more memory.
[[noreturn]] void ReadWithinBounds(const std::string& Text, const std::string& Expected) {
    const rlimit Cpu{CpuSeconds, CpuSeconds + 1};
    setrlimit(RLIMIT_CPU, &Cpu);
    const std::size_t Before = LiveBytes;
    PeakBytes = LiveBytes;
    std::string Message = "read";
    try {
        ParseDesignText(Text, "a.json");
    } catch (const TError& Error) {
        Message = Error.what();
    }
    const std::size_t Grown = PeakBytes - Before;
    if (Message != Expected) {
        std::fprintf(stderr, "%s\n", Message.c_str());
        std::_Exit(1);
    }
    if (Grown > MemoryFactor * Text.size()) {
        std::fprintf(stderr, "the heap grew by %zu bytes for %zu bytes of file\n", Grown,
                     Text.size());
        std::_Exit(2);
    }
    std::_Exit(0);
}

// {"k0": 0,\n"k1": 0,\n ... } with Fields fields: about 12 bytes each.
std::string ManyFields(int Fields, const std::string& Last = {}) {
    std::string Text = "{";
    for (int i = 0; i < Fields; ++i)
        Text += "\"k" + std::to_string(i) + "\": 0,\n";
    return Text + Last + "\"end\": 0}\n";
}

// Names of one to three letters or digits, without spaces: nearly the most
// names a file of its size can hold.
std::string ShortNames(int Fields) {
    static constexpr std::string_view Digits =
        "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string Text = "{";
    for (int i = 0; i < Fields; ++i) {
        std::string Name;
        for (int n = i; Name.empty() || n > 0; n /= int(Digits.size()))
            Name += Digits[std::size_t(n) % Digits.size()];
        Text += (i ? ",\"" : "\"") + Name + "\":0";
    }
    return Text + "}";
}

std::string LongList(int Items) {
    std::string Text = "{\"x\": [0";
    for (int i = 1; i < Items; ++i)
        Text += ",0";
    return Text + "]}";
}

TEST(DesignFileLimits, ManyFieldsAndLongListsTakeLittleTimeAndMemory) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        const char* Name;
        std::string Text;
        std::string Expected;
    } Cases[] = {
        {"80,000 fields", ManyFields(80000), "a.json is not a Pulsedisc design file."},
        {"80,000 fields, the first given again last", ManyFields(80000, "\"k0\": 1,\n"),
         "a.json, line 80001: the field \"k0\" is given twice."},
        {"150,000 short names", ShortNames(150000), "a.json is not a Pulsedisc design file."},
        {"a list of 500,000 numbers", LongList(500000), "a.json is not a Pulsedisc design file."},
    };
    for (const auto& Case : Cases)
        EXPECT_EXIT(ReadWithinBounds(Case.Text, Case.Expected), ::testing::ExitedWithCode(0), "")
            << Case.Name;
}

}  // namespace
