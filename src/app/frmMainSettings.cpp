// Reading the settings into the window at start and writing them at close.
#include <QCoreApplication>
#include <QLineEdit>
#include <QAction>
#include <QCheckBox>

#include "frmMain.h"

void TMain::LoadSettings() {
    AppFolder = QCoreApplication::applicationDirPath() + "/";
    // The defaults, until the settings file is read.
    SetWheelTypeIndex(0);
    edNumTracksBox->setText("1");
    edODBox->setText("2.0");
    edIDBox->setText("0.5");
    edPixInBox->setText("1200");
    edBMPSizeBox->setText("0.7");
    SetDirectionIndex(0);
    cbxNegImage->setChecked(false);
    ShowToolTips = 1;
    mnuToolTips->setChecked(ShowToolTips != 0);
}

void TMain::FormClose() {}
