// Where the settings file is read and written, and that a save never damages it.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "uSettingsStore.h"

using pulsedisc::TSettings;

namespace {

QByteArray ReadAll(const QString& Path) {
    QFile File(Path);
    return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}

void WriteAll(const QString& Path, const QByteArray& Data) {
    QDir().mkpath(QFileInfo(Path).absolutePath());
    QFile File(Path);
    QVERIFY(File.open(QIODevice::WriteOnly));
    File.write(Data);
}

TSettings Sample() {
    TSettings S;
    S.Position = pulsedisc::TWindowPosition{40, 50};
    S.WheelType = 3;
    S.TrackCount = 6;
    S.ToolTips = 7;
    return S;
}

}  // namespace

class TestSettingsStore : public QObject {
    Q_OBJECT

    QTemporaryDir Dir;
    QString Program, User;

    // A folder that cannot exist, whoever runs the test (root included).
    QString Impossible() const { return Dir.filePath("blocker/sub/"); }

private slots:
    void init() {
        Program = Dir.filePath("program/");
        User = Dir.filePath("user/");
        QDir(Dir.path()).removeRecursively();
        QDir().mkpath(Program);
        WriteAll(Dir.filePath("blocker"), "a file where a folder would go");
    }

    void WritableProgramFolderHoldsTheFile() {
        const TSettingsStore Store({Program, User});
        QCOMPARE(Store.SavePath(), Program + "Pulsedisc.dat");
        QVERIFY(Store.LoadPath().isEmpty());
        QCOMPARE(Store.Load(), TSettings());

        QCOMPARE(Store.Save(Sample()), std::nullopt);
        QCOMPARE(Store.LoadPath(), Program + "Pulsedisc.dat");
        QCOMPARE(Store.Load(), Sample());
        QVERIFY(!QFile::exists(User + "Pulsedisc.dat"));
    }

    void UnwritableProgramFolderFallsBackToTheUserFolder_data() {
        QTest::addColumn<bool>("ReadOnly");  // else: a folder that cannot be reached
        QTest::newRow("read-only folder") << true;
        QTest::newRow("unreachable folder") << false;
    }
    void UnwritableProgramFolderFallsBackToTheUserFolder() {
        QFETCH(bool, ReadOnly);
        if (ReadOnly && geteuid() == 0) QSKIP("root writes into read-only folders");
        const QString Folder = ReadOnly ? Program : Impossible();
        WriteAll(
            Program + "Pulsedisc.dat",
            QByteArray(reinterpret_cast<const char*>(pulsedisc::EncodeSettings(Sample()).data()),
                       34));
        if (ReadOnly) QFile::setPermissions(Program, QFile::ReadOwner | QFile::ExeOwner);

        const TSettingsStore Store({Folder, User});
        QCOMPARE(Store.SavePath(), User + "Pulsedisc.dat");
        // A file beside a read-only program seeds the user's settings.
        if (ReadOnly) QCOMPARE(Store.Load(), Sample());

        TSettings Changed = Sample();
        Changed.TrackCount = 2;
        QCOMPARE(Store.Save(Changed), std::nullopt);  // creates the user folder
        QCOMPARE(Store.LoadPath(), User + "Pulsedisc.dat");
        QCOMPARE(Store.Load(), Changed);
        QFile::setPermissions(Program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void SaveKeepsTheTailOfALongerFile() {
        const QByteArray Tail("\x01\x02\x03\x04\x05\x06", 6);
        WriteAll(Program + "Pulsedisc.dat", QByteArray(34, '\x55') + Tail);
        const TSettingsStore Store({Program, User});
        QCOMPARE(Store.Save(Sample()), std::nullopt);
        const QByteArray After = ReadAll(Program + "Pulsedisc.dat");
        QCOMPARE(After.size(), 40);
        QCOMPARE(After.right(6), Tail);
        QCOMPARE(Store.Load(), Sample());
    }

    void FailedSaveReportsAndLeavesNothingBroken() {
        const TSettingsStore Nowhere({Impossible(), Impossible()});
        const std::optional<QString> Error = Nowhere.Save(Sample());
        QVERIFY(Error.has_value());
        QVERIFY(!Error->isEmpty());

        // A folder named like the file: not a settings file, neither read nor replaced.
        QDir().mkpath(Program + "Pulsedisc.dat");
        const TSettingsStore Blocked({Program, User});
        QVERIFY(Blocked.LoadPath().isEmpty());
        QCOMPARE(Blocked.Load(), TSettings());
        QVERIFY(Blocked.Save(Sample()).has_value());
        QVERIFY(QFileInfo(Program + "Pulsedisc.dat").isDir());
    }

    void UnreadableFileGivesTheDefaults() {
        if (geteuid() == 0) QSKIP("root reads any file");
        WriteAll(Program + "Pulsedisc.dat", QByteArray(34, '\x11'));
        QFile::setPermissions(Program + "Pulsedisc.dat", QFile::WriteOwner);
        const TSettingsStore Store({Program, User});
        QCOMPARE(Store.Load(), TSettings());
        QCOMPARE(Store.Save(Sample()), std::nullopt);
        QFile::setPermissions(Program + "Pulsedisc.dat", QFile::ReadOwner | QFile::WriteOwner);
        QCOMPARE(Store.Load(), Sample());
    }
};

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "test_settings_store.moc"
