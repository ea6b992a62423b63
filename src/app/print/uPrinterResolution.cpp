#include "uPrinterResolution.h"

#include <cups/cups.h>
#include <algorithm>
#include <cmath>
#include <memory>
#include <QPrinter>
#include <QPrinterInfo>

namespace pulsedisc {

namespace {

struct TDestFree {
    void operator()(cups_dest_t* Dest) const { cupsFreeDests(1, Dest); }
};
struct TDestInfoFree {
    void operator()(cups_dinfo_t* Info) const { cupsFreeDestInfo(Info); }
};

// The default resolution of a CUPS queue ("name" or "name/instance") in dots per
// inch, horizontally; 0 when the queue does not tell it. Qt has no call for this.
int DefaultResolution(const QString& PrinterName) {
    const QByteArray Name = PrinterName.section('/', 0, 0).toUtf8();
    const QByteArray Instance = PrinterName.section('/', 1).toUtf8();
    const std::unique_ptr<cups_dest_t, TDestFree> Dest(cupsGetNamedDest(
        CUPS_HTTP_DEFAULT, Name.constData(), Instance.isEmpty() ? nullptr : Instance.constData()));
    if (!Dest) return 0;
    const std::unique_ptr<cups_dinfo_t, TDestInfoFree> Info(
        cupsCopyDestInfo(CUPS_HTTP_DEFAULT, Dest.get()));
    if (!Info) return 0;
    ipp_attribute_t* Default =
        cupsFindDestDefault(CUPS_HTTP_DEFAULT, Dest.get(), Info.get(), "printer-resolution");
    if (!Default || ippGetValueTag(Default) != IPP_TAG_RESOLUTION) return 0;
    int YRes = 0;
    ipp_res_t Units = IPP_RES_PER_INCH;
    const int XRes = ippGetResolution(Default, 0, &YRes, &Units);
    return Units == IPP_RES_PER_CM ? int(std::lround(XRes * 2.54)) : XRes;
}

}  // namespace

void UsePrinterResolution(QPrinter& Printer) {
    if (Printer.outputFormat() != QPrinter::NativeFormat) return;
    // A job is rasterised at the printer's default resolution unless it asks for
    // another, so at that resolution our pixels are the ones that reach paper.
    const int Default = DefaultResolution(Printer.printerName());
    if (Default > 0) {
        Printer.setResolution(Default);
        return;
    }
    // QPrinter::supportedResolutions() answers 72 for every CUPS printer; the
    // printer's own list is in its QPrinterInfo.
    const QList<int> Supported =
        QPrinterInfo::printerInfo(Printer.printerName()).supportedResolutions();
    if (!Supported.isEmpty() && !Supported.contains(Printer.resolution()))
        Printer.setResolution(*std::max_element(Supported.begin(), Supported.end()));
}

}  // namespace pulsedisc
