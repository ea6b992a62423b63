// What the vector writers' tests share: a scratch folder, running the
// independent readers (rsvg-convert, pdftoppm, Python with ezdxf), and comparing
// a rasterised file with the drawn image or with the exact model away from edges.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "uBitmap.h"
#include "uReplaceFile.h"
#include "uWheelShapes.h"
#include "VectorCases.h"

namespace pulsedisc::testing {

namespace fs = std::filesystem;

inline std::string StyleName(TExportStyle Style) {
    return Style == TExportStyle::Exact ? "exact" : "artwork";
}

inline std::string ReadText(const fs::path& Path) {
    std::ifstream In(Path, std::ios::binary);
    return {std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
}

// The command's standard output; Status gets its exit status.
inline std::string RunCommand(const std::string& Command, int& Status) {
    std::string Out;
    FILE* Pipe = popen(Command.c_str(), "r");
    if (!Pipe) {
        Status = -1;
        return Out;
    }
    std::array<char, 4096> Buffer;
    std::size_t Got;
    while ((Got = std::fread(Buffer.data(), 1, Buffer.size(), Pipe)) > 0)
        Out.append(Buffer.data(), Got);
    const int Raw = pclose(Pipe);
    Status = WIFEXITED(Raw) ? WEXITSTATUS(Raw) : -1;
    return Out;
}

inline std::string Quoted(const fs::path& Path) {
    return "'" + Path.string() + "'";
}

class ScratchFolder {
public:
    ScratchFolder() {
        FPath = fs::temp_directory_path() /
                ("pulsedisc-vector-" + std::to_string(std::random_device()()));
        fs::create_directory(FPath);
    }
    ~ScratchFolder() { fs::remove_all(FPath); }
    const fs::path& Path() const { return FPath; }

private:
    fs::path FPath;
};

// Pixels of Read (a rasterised artwork file, the image's size) that differ from
// the drawn image where the drawn image is one colour 2 pixels around.
inline int ArtworkMismatches(const TBitmap& Read, const TBitmap& Drawn) {
    if (Read.Width() != Drawn.Width() || Read.Height() != Drawn.Height()) return -1;
    int Wrong = 0;
    for (int y = 2; y < Drawn.Height() - 2; ++y)
        for (int x = 2; x < Drawn.Width() - 2; ++x) {
            const TColor C = Drawn.Pixel(x, y);
            bool Uniform = true;
            for (int dy = -2; dy <= 2 && Uniform; ++dy)
                for (int dx = -2; dx <= 2 && Uniform; ++dx)
                    Uniform = Drawn.Pixel(x + dx, y + dy) == C;
            if (Uniform && Read.Pixel(x, y) != C) ++Wrong;
        }
    return Wrong;
}

// Pixels of Read that disagree with the exact model more than 1.5 pixels from a
// boundary. The image shows a square of SideInches with the wheel in its middle;
// ink is black, and the paper white.
inline int ExactMismatches(const TBitmap& Read, const TWheelDesign& Design, double SideInches) {
    const double Pixel = SideInches / Read.Width();
    int Wrong = 0;
    for (int y = 0; y < Read.Height(); ++y)
        for (int x = 0; x < Read.Width(); ++x) {
            const double X = (x + 0.5) * Pixel - SideInches / 2,
                         Y = SideInches / 2 - (y + 0.5) * Pixel;
            const int Ink = ExactInk(Design, X, Y, 1.5 * Pixel);
            if (Ink >= 0 && (Read.Pixel(x, y) == clBlack) != (Ink == 1)) ++Wrong;
        }
    return Wrong;
}

}  // namespace pulsedisc::testing
