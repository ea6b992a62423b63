// A fresh, shown and active main window for every test function, its dialogs
// answered by TFakeDialogs, and a folder of the function's own for its files.
#pragma once

#include <memory>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include "FileContents.h"
#include "frmMain.h"
#include "uFakeDialogs.h"
#include "uRadioGroup.h"
#include "uSettingsStore.h"

class TWindowTest : public QObject {
    Q_OBJECT
protected:
    std::unique_ptr<pulsedisc::TMain> W;
    TFakeDialogs Fake;
    // Every window starts without a settings file and saves its own at close,
    // away from the test program's folder.
    std::unique_ptr<QTemporaryDir> SettingsDir;
    // The files a test function writes and reads, removed after it.
    std::unique_ptr<QTemporaryDir> Scratch;

    QString PathOf(const QString& Name) const { return Scratch->filePath(Name); }

    void OpenWindow() {
        Scratch = std::make_unique<QTemporaryDir>();
        Fake = TFakeDialogs();
        pulsedisc::SetDialogs(&Fake);
        SettingsDir = std::make_unique<QTemporaryDir>();
        pulsedisc::TSettingsStore::SetFolders(
            pulsedisc::TSettingsFolders{SettingsDir->path(), SettingsDir->path()});
        W = std::make_unique<pulsedisc::TMain>();
        W->show();
        W->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(W.get()));
    }
    void CloseWindow() {
        W.reset();
        pulsedisc::SetDialogs(nullptr);
        Scratch.reset();
    }
    // A small wheel: 200 x 200 pixels at 100 pixels per inch.
    void TypeSmallWheel() {
        W->edPixInBox->setText("100");
        Retype(W->TrackBox[1], "16");
    }

    // The user's choice of wheel type, by mouse.
    void ChooseWheelType(int Type) {
        QTest::mouseClick(W->rgpWheelType->Button(Type), Qt::LeftButton);
    }
    // Replaces a box's text as typing would, through the key filter.
    void Retype(QLineEdit* Box, const QString& Text) {
        Box->setFocus();
        Box->selectAll();
        QTest::keyClick(Box, Qt::Key_Backspace);
        QTest::keyClicks(Box, Text);
    }
    void Click(QWidget* Control) {
        QTest::mouseClick(Control, Qt::LeftButton, {}, Control->rect().center());
    }
    // "134": the rows whose control is shown.
    template <typename TControl>
    QString ShownRows(const pulsedisc::TTrackArray<TControl*>& Row) const {
        QString Rows;
        for (int i = 1; i <= pulsedisc::MaxTracks; ++i)
            if (Row[i]->isVisibleTo(W.get())) Rows += QString::number(i);
        return Rows;
    }
};
