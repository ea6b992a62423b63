// Where the manual (doc/manual/index.html in the sources) is found: installed
// with the program under share/doc/pulsedisc/manual/, or, for a program run from
// its build tree, in the sources it was built from.
#pragma once

#include <QString>
#include <QStringList>

namespace pulsedisc {

// The places looked at, in order, for a program in ProgramFolder.
QStringList ManualCandidates(const QString& ProgramFolder);

// The first of them that exists, empty when none does.
QString FindManual(const QString& ProgramFolder);

}  // namespace pulsedisc
