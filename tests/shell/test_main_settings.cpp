// The settings through the real window: what a start puts into the controls,
// what a close writes, and a close that cannot write.
#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include "FileContents.h"
#include "frmMain.h"
#include "uDialogs.h"
#include "uNumberText.h"
#include "uSettingsStore.h"

using namespace pulsedisc;

using pulsedisc::TSettings;

namespace {

// Records the errors the window reports; the tests never answer another dialog.
class TRecordingDialogs : public TDialogs {
public:
    QStringList Errors;
    void ShowMessage(QWidget*, const QString& Text) override { Errors << "message: " + Text; }
    void ShowError(QWidget*, const QString& Text) override { Errors << Text; }
    TConfirmResult Confirm(QWidget*, const QString&) override { return TConfirmResult::No; }
    std::optional<QString> GetSaveFileName(QWidget*, const QString&, const QString&,
                                           const QString&) override {
        return std::nullopt;
    }
    bool SetupPrinter(QWidget*, QPrinter&) override { return false; }
    void RunDialog(QDialog& Dialog) override { Errors << "window: " + Dialog.windowTitle(); }
};

QByteArray Bytes(const std::vector<uint8_t>& Data) {
    return QByteArray(reinterpret_cast<const char*>(Data.data()), qsizetype(Data.size()));
}

}  // namespace

class TestMainSettings : public QObject {
    Q_OBJECT

    QTemporaryDir Dir;
    TRecordingDialogs Recorder;

    QString FilePath() const { return Dir.filePath("Pulsedisc.dat"); }

    void WriteFile(const QByteArray& Data) {
        QVERIFY(pulsedisc::testing::WriteFile(FilePath(), Data));
    }
    QByteArray ReadFile() const { return pulsedisc::testing::ReadFile(FilePath()); }

    TSettings ReadSettings() const {
        const QByteArray Data = ReadFile();
        return pulsedisc::DecodeSettings(
            {reinterpret_cast<const uint8_t*>(Data.constData()), std::size_t(Data.size())});
    }

private slots:
    void initTestCase() {
        TSettingsStore::SetFolders(TSettingsFolders{Dir.path(), Dir.filePath("user")});
        SetDialogs(&Recorder);
    }
    void cleanupTestCase() {
        SetDialogs(nullptr);
        TSettingsStore::SetFolders(std::nullopt);
    }
    void init() {
        QFile::remove(FilePath());
        QFile::remove(Dir.filePath(pulsedisc::KeptDesignFileName));  // kept entries of another test
        Recorder.Errors.clear();
    }

    void FirstStartShowsTheDefaultsAndCloseWritesThem() {
        TMain Main;
        QCOMPARE(Main.WheelTypeIndex(), 0);
        QCOMPARE(Main.edNumTracksBox->text(), QStringLiteral("1"));
        QCOMPARE(Main.edODBox->text(), QStringLiteral("2.0"));
        QCOMPARE(Main.edIDBox->text(), QStringLiteral("0.5"));
        QCOMPARE(Main.edPixInBox->text(), QStringLiteral("1200"));
        QCOMPARE(Main.edBMPSizeBox->text(), QStringLiteral("0.7"));
        QCOMPARE(Main.DirectionIndex(), 0);
        QVERIFY(!Main.cbxNegImage->isChecked());
        QVERIFY(Main.mnuToolTips->isChecked());
        QCOMPARE(Main.AppFolder.back(), QLatin1Char('/'));

        Main.show();
        Main.move(200, 100);
        Main.mnuExit->trigger();  // Exit closes like the close box
        QVERIFY(!Main.isVisible());
        TSettings Expected;
        Expected.Position = pulsedisc::TWindowPosition{Main.pos().y(), Main.pos().x()};
        QCOMPARE(ReadFile(), Bytes(pulsedisc::EncodeSettings(Expected)));
        QCOMPARE(Recorder.Errors, QStringList());
    }

    // Foreign values go to the controls as read and come back unchanged, the
    // tail of a longer file included; what the user changed is stored as typed.
    void StoredValuesComeBackAndSurviveAClose() {
        TSettings Stored;
        Stored.Position = pulsedisc::TWindowPosition{100, 200};
        Stored.WheelType = 3;
        Stored.TrackCount = 5;
        Stored.OuterDiameter = 1.23456f;
        Stored.InnerDiameter = 0.25f;
        Stored.PixelsPerInch = 600;
        Stored.Direction = 1;
        Stored.Negative = 5;
        Stored.ToolTips = 7;
        const QByteArray Tail("\x01\x02\x03\x04\x05\x06", 6);
        WriteFile(Bytes(pulsedisc::EncodeSettings(Stored)) + Tail);

        {
            TMain Main;
            QCOMPARE(Main.pos(), QPoint(200, 100));
            QCOMPARE(Main.WheelTypeIndex(), 3);
            QCOMPARE(Main.edNumTracksBox->text(), QStringLiteral("5"));
            QCOMPARE(Main.edODBox->text(), QStringLiteral("1.235"));
            QCOMPARE(Main.edIDBox->text(), QStringLiteral("0.25"));
            QCOMPARE(Main.edPixInBox->text(), QStringLiteral("600"));
            QCOMPARE(Main.edBMPSizeBox->text(),
                     QString::fromStdString(pulsedisc::BmpSizeText(600, 1.23456f)));
            QCOMPARE(Main.DirectionIndex(), 1);
            QVERIFY(Main.cbxNegImage->isChecked());
            QVERIFY(Main.mnuToolTips->isChecked());
            QCOMPARE(Main.ShowToolTips, uint8_t(7));

            Main.show();
            Main.edNumTracksBox->setText(QStringLiteral("12"));
            Main.edODBox->setText(QStringLiteral("not a number"));
            Main.edPixInBox->clear();
            Main.close();
        }
        const QByteArray After = ReadFile();
        QCOMPARE(After.size(), 40);
        QCOMPARE(After.right(6), Tail);
        TSettings Expected = Stored;
        Expected.Position = ReadSettings().Position;
        Expected.TrackCount = 12;
        Expected.OuterDiameter = 2.0f;  // the fallback for a text that is not a number
        Expected.PixelsPerInch = 1200;
        Expected.Negative = 1;
        QCOMPARE(ReadSettings(), Expected);

        QFile::remove(Dir.filePath(pulsedisc::KeptDesignFileName));  // the settings alone
        TMain Again;  // the next start shows what was stored
        QCOMPARE(Again.edNumTracksBox->text(), QStringLiteral("12"));
        QCOMPARE(Again.edODBox->text(), QStringLiteral("2.0"));
        QCOMPARE(Again.edPixInBox->text(), QStringLiteral("1200"));
        QCOMPARE(Again.ShowToolTips, uint8_t(7));
    }

    // Any stored index shows in the radio groups: none below 0, the last item past the end.
    void StoredChoicesAreClamped_data() {
        QTest::addColumn<int>("Stored");
        QTest::addColumn<int>("Shown");
        QTest::newRow("none") << -1 << -1;
        QTest::newRow("below none") << -7 << -1;
        QTest::newRow("last") << 5 << 5;
        QTest::newRow("past the last") << 7 << 5;
    }
    void StoredChoicesAreClamped() {
        QFETCH(int, Stored);
        QFETCH(int, Shown);
        TSettings S;
        S.WheelType = Stored;
        S.Direction = Stored;
        S.ToolTips = 0;
        WriteFile(Bytes(pulsedisc::EncodeSettings(S)));
        TMain Main;
        QCOMPARE(Main.WheelTypeIndex(), Shown);
        QCOMPARE(Main.DirectionIndex(), Shown < 0 ? -1 : 1);
        QVERIFY(!Main.mnuToolTips->isChecked());
    }

    // A file too short to hold the position leaves the window where it was put.
    void ShortFileMovesNothing() {
        WriteFile(QByteArray("\x10\x00\x00\x00\x20\x00", 6));
        TMain Plain;
        const QPoint Unmoved = Plain.pos();
        WriteFile(QByteArray("\x10\x00\x00\x00\x20\x00", 6));
        TMain Main;
        QCOMPARE(Main.pos(), Unmoved);
        QCOMPARE(Main.edNumTracksBox->text(), QStringLiteral("1"));
    }

    // The rows are released once, before the rest of the window, and their
    // slots cleared: a second run of the release (the destructor's) finds nothing.
    void FormDestroyReleasesTheRowsOnce() {
        auto Main = std::make_unique<TMain>();
        const QPointer<QWidget> Check = Main->NoCodeBox[1], Box = Main->TrackBox[8];
        Main->FormDestroy();
        QVERIFY(!Check && !Box);
        QVERIFY(!Main->UIHandler());
        for (int i = 1; i <= pulsedisc::MaxTracks; ++i)
            QVERIFY(!Main->NoCodeBox[i] && !Main->TrackBox[i]);
        Main.reset();
    }

    void UnwritableFolderIsReportedAndTheWindowStillCloses() {
        TSettingsStore::SetFolders(
            TSettingsFolders{Dir.filePath("Pulsedisc.dat/x"), Dir.filePath("Pulsedisc.dat/y")});
        WriteFile("a file where the folders would have to go");
        TMain Main;
        Main.show();
        QVERIFY(Main.close());
        QVERIFY(!Main.isVisible());
        // One box tells of both failures: the settings, then the kept entries.
        QCOMPARE(Recorder.Errors.size(), 1);
        const QStringList Lines = Recorder.Errors[0].split(QLatin1Char('\n'));
        QCOMPARE(Lines.size(), 2);
        QVERIFY(Lines[0].startsWith(QStringLiteral("Cannot create the folder ")));
        QVERIFY(Lines[1].startsWith(
            QStringLiteral("The entries could not be kept for the next session: Cannot ")));
        TSettingsStore::SetFolders(TSettingsFolders{Dir.path(), Dir.filePath("user")});
    }
};

QTEST_MAIN(TestMainSettings)
#include "test_main_settings.moc"
