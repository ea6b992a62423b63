// The About command.
#include "frmAbout.h"
#include "frmMain.h"

void TMain::mnuAboutClick() {
    // A new box each time, gone when it closes.
    TAbout About(this);
    About.exec();
}
