// export_wheel: writes one of the benchmark wheels as SVG, PDF or DXF, so that
// bench/run-bench.sh can time the vector writers as a whole process beside the
// cairo reference's .svg and .pdf output of the same wheel.
//   export_wheel gray|incr SIDE OUT.svg|OUT.pdf|OUT.dxf [artwork|exact]
// The wheel is 2.0 inches across at SIDE / 2 pixels per inch, as the reference
// draws it: gray is the 8-track Gray wheel, incr one track of 1024 cells.
#include <cstdio>
#include <cstring>
#include <string>

#include "uDxfFile.h"
#include "uErrors.h"
#include "uPdfFile.h"
#include "uSvgFile.h"
#include "uValidation.h"

using namespace pulsedisc;

int main(int argc, char** argv) {
    if (argc < 4 || argc > 5) {
        std::fprintf(stderr,
                     "usage: export_wheel gray|incr SIDE OUT.svg|.pdf|.dxf [artwork|exact]\n");
        return 2;
    }
    TWheelInputs Inputs;
    if (std::strcmp(argv[1], "gray") == 0) {
        Inputs.WheelTypeIndex = wtGray;
        Inputs.NumTracksText = std::to_string(MaxTracks);
    } else {
        Inputs.TrackTexts[1] = "1024";
    }
    Inputs.PixInText = std::to_string(std::atoi(argv[2]) / 2);
    const std::string Out = argv[3];
    const TExportStyle Style = argc == 5 && std::strcmp(argv[4], "exact") == 0
                                   ? TExportStyle::Exact
                                   : TExportStyle::Artwork;
    try {
        const TWheelDesign Design = ValidDesign(Inputs);
        const std::string Ending = Out.size() >= 4 ? Out.substr(Out.size() - 4) : "";
        ReplaceFile(Out, [&](TOutputFile& File) {
            if (Ending == ".pdf")
                WritePdf(File, Design, Style, TPdfPage::Fit);
            else if (Ending == ".dxf")
                WriteDxf(File, Design, Style);
            else
                WriteSvg(File, Design, Style);
        });
    } catch (const TError& Error) {
        std::fprintf(stderr, "%s\n", Error.what());
        return 1;
    }
    return 0;
}
