// The program's main block: one running copy per user, then the window.
#include <QApplication>

#include "frmMain.h"
#include "uAppIdentity.h"
#include "uSingleInstance.h"

using namespace pulsedisc;

int main(int argc, char* argv[]) {
    QApplication Application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pulsedisc"));

    TSingleInstance Instance;
    switch (Instance.TryLock()) {
        case TLockResult::HeldByOther:
            // Another copy runs: it comes forward, this one leaves without a
            // window and without touching the settings. No answer changes nothing.
            Instance.RequestRestore();
            return 0;
        case TLockResult::Acquired:
            // Before anything else, so that a second start is answered even if
            // a later step fails; requests wait in the event queue until the
            // window exists.
            Instance.Listen();
            break;
        case TLockResult::Failed:
            break;  // no lock to be had: run as if alone
    }

    ApplyDesktopIdentity();
    TMain Main;
    QObject::connect(&Instance, &TSingleInstance::RestoreRequested, &Main,
                     [&Main] { BringToFront(&Main); });
    Main.show();
    return QApplication::exec();
}
