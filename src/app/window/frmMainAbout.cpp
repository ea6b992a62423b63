// The About command.
#include "frmAbout.h"
#include "frmMain.h"

namespace pulsedisc {

void TMain::mnuAboutClick() {
    // A new box each time, gone when it closes.
    TAbout About(this);
    About.exec();
}

}  // namespace pulsedisc
