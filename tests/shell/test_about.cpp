// The About box: its texts, the link that opens from the hint, and that every
// opening is a box of its own.
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <QAction>
#include <QTemporaryDir>

#include "frmAbout.h"
#include "frmMain.h"
#include "uSettingsStore.h"
#include "uVersion.h"

using namespace pulsedisc;

class TestAbout : public QObject {
    Q_OBJECT

    QList<QUrl> Opened;
    QTemporaryDir Dir;  // the window's settings go here

private slots:
    void init() {
        Opened.clear();
        TAbout::SetOpenUrl([this](const QUrl& Url) { Opened << Url; });
    }
    void cleanupTestCase() { TAbout::SetOpenUrl({}); }

    void ShowsNameVersionAndLink() {
        TAbout About;
        QCOMPARE(About.windowTitle(), QStringLiteral("About Pulsedisc Generator..."));
        QCOMPARE(About.size(), QSize(341, 310));
        QCOMPARE(About.Label2->text(), QStringLiteral("Pulsedisc Generator"));
        QCOMPARE(About.Label1->text(), QStringLiteral("Version 1.0.0 --  June, 2008"));
        // The version line follows the program's one version number.
        QVERIFY(About.Label1->text().contains(QLatin1String(ProgramVersion.data())));
        // The terms agree with the LICENSE file.
        QCOMPARE(About.Label5->text(), QStringLiteral("Free software under the MIT licence."));
        QCOMPARE(About.lblURL->text(), About.lblURL->toolTip());
        QVERIFY(QUrl(About.lblURL->toolTip()).scheme() == QStringLiteral("https"));
        QCOMPARE(About.btnOK->geometry(), QRect(133, 256, 75, 25));
        // Every line fits inside the box.
        for (QLabel* Label : About.findChildren<QLabel*>())
            QVERIFY2(QRect(0, 0, 341, 310).contains(Label->geometry()), qPrintable(Label->text()));
    }

    void OkIsTheOnlyFocusStop() {
        TAbout About;
        for (QWidget* Child : About.findChildren<QWidget*>())
            QCOMPARE(Child->focusPolicy() != Qt::NoFocus, Child == About.btnOK);
        QVERIFY(!About.btnOK->isDefault());
    }

    // The hint is what opens; the caption only shows it.
    void ClickOpensTheHintNotTheCaption() {
        TAbout About;
        About.show();
        About.lblURL->setText(QStringLiteral("caption"));
        About.lblURL->setToolTip(QStringLiteral("https://example.org/target"));
        QTest::mouseClick(About.lblURL, Qt::LeftButton);
        QCOMPARE(Opened, QList<QUrl>{QUrl(QStringLiteral("https://example.org/target"))});

        About.lblURLClick(About.btnOK);  // not a label: nothing opens
        QCOMPARE(Opened.size(), 1);
    }

    void OkClosesWithAccept() {
        TAbout About;
        QTimer::singleShot(0, &About, [&About] { QTest::mouseClick(About.btnOK, Qt::LeftButton); });
        QCOMPARE(About.exec(), int(QDialog::Accepted));
    }

    // The About command, twice in a row: each time a new box owned by the main
    // window, released when it closes, so what was done to the first is not
    // seen in the second.
    void EachOpeningIsIndependent() {
        TSettingsStore::SetFolders(TSettingsFolders{Dir.path(), Dir.path()});
        TMain Main;
        Main.move(0, 0);  // room around it for the box on the small offscreen desktop
        Main.show();
        QPointer<TAbout> First;
        for (int Opening = 0; Opening < 2; ++Opening) {
            QString Caption;
            QWidget* Owner = nullptr;
            QPoint Offset;  // of the box's centre from the window's
            QTimer::singleShot(0, [&] {
                auto* Box = qobject_cast<TAbout*>(QApplication::activeModalWidget());
                if (!Box) return;
                if (Opening == 0) First = Box;
                Owner = Box->parentWidget();
                Offset = Box->geometry().center() - Main.geometry().center();
                Caption = Box->lblURL->text();
                Box->lblURL->setText(QStringLiteral("changed"));
                Box->btnOK->click();
            });
            Main.mnuAbout->trigger();
            QCOMPARE(Owner, &Main);
            QVERIFY2(Offset.manhattanLength() <= 2, "centred on the main window");
            QVERIFY(Caption.startsWith(QStringLiteral("https://")));
            QVERIFY(Main.findChildren<TAbout*>().isEmpty());
        }
        QVERIFY(!First);
        TSettingsStore::SetFolders(std::nullopt);
    }
};

QTEST_MAIN(TestAbout)
#include "test_about.moc"
