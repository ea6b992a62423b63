// The program's main block.
#include <QApplication>

#include "frmMain.h"
#include "uAppIdentity.h"
#include "uSingleInstance.h"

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
            SetRunningInstance(&Instance);
            break;
        case TLockResult::Failed:
            break;  // no lock to be had: run as if alone
    }

    ApplyDesktopIdentity();
    {
        TMain Main;
        Main.show();
        QApplication::exec();
    }
    SetRunningInstance(nullptr);
    return 0;
}
