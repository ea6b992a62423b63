/*
 * Writes each fault to the given stream through Printable, one line each.
 */
#include "uCliReport.h"

#include "uPrintable.h"

namespace pulsedisc {

void PrintFault(std::ostream& Err, std::string_view Message) {
    Err << Printable(Message) << '\n';
}

}  // namespace pulsedisc
