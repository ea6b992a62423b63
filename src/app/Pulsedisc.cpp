// The program's main block.
#include <QApplication>

#include "frmMain.h"

int main(int argc, char* argv[]) {
    QApplication Application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pulsedisc"));
    TMain Main;
    Main.show();
    QApplication::exec();
    return 0;
}
