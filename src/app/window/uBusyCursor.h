// The hourglass cursor for the life of one scope, restored on every way out.
#pragma once

#include <QApplication>
#include <QCursor>

namespace pulsedisc {

class TBusyCursor {
public:
    TBusyCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~TBusyCursor() { QApplication::restoreOverrideCursor(); }
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;
};

}  // namespace pulsedisc
