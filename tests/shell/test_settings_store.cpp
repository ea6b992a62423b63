// Where the settings file is read and written, and that a save never damages it.
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <vector>

#include "FileContents.h"
#include "uErrors.h"
#include "uSettingsStore.h"

using namespace pulsedisc;

using pulsedisc::TSettings;

namespace {

using pulsedisc::testing::ReadFile;

// Writes the file, and the folders it is in where they are missing.
void WriteAll(const QString& Path, const QByteArray& Data) {
    QDir().mkpath(QFileInfo(Path).absolutePath());
    QVERIFY(pulsedisc::testing::WriteFile(Path, Data));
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

    // Root reads and writes any file whatever its permissions. Where the tests
    // run as root, the test function under way runs again in a copy of this
    // program as the unprivileged user nobody, with a temporary folder of its
    // own, and its outcome there is this one's.
    void RunAsNobody() {
        const passwd* Nobody = getpwnam("nobody");
        if (!Nobody) QSKIP("no user nobody to run the check as");
        const uid_t Uid = Nobody->pw_uid;
        const gid_t Gid = Nobody->pw_gid;
        QTemporaryDir Home;
        QVERIFY(Home.isValid());
        const QByteArray HomePath = QFile::encodeName(Home.path());
        QCOMPARE(chown(HomePath.constData(), Uid, Gid), 0);

        // Everything the child needs is made before the fork: it runs no more
        // than the calls that are safe there. The test runs again from a copy
        // in Home, since a build tree in root's own home folder is closed to
        // nobody.
        const QString Copy =
            Home.filePath(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
        QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), Copy));
        QVERIFY(QFile::setPermissions(Copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                QFileDevice::ExeOther | QFileDevice::ReadGroup |
                                                QFileDevice::ExeGroup));
        QByteArray Self = QFile::encodeName(Copy);
        QByteArray Function = QTest::currentTestFunction();
        QByteArray Passed = "PASS   : TestSettingsStore::" + Function + "(";
        if (const char* Tag = QTest::currentDataTag()) {
            Function += QByteArray(":") + Tag;
            Passed += Tag;
        }
        Passed += ")";
        std::vector<char*> Argv{Self.data(), Function.data(), nullptr};
        QByteArray TempDir = "TMPDIR=" + HomePath;
        std::vector<char*> Env{TempDir.data()};
        for (char** E = environ; *E; ++E)
            if (qstrncmp(*E, "TMPDIR=", 7) != 0) Env.push_back(*E);
        Env.push_back(nullptr);
        const QString OutputPath = Home.filePath("output.txt");
        const int Output = open(QFile::encodeName(OutputPath).constData(),
                                O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        QVERIFY(Output >= 0);

        constexpr int CannotBeNobody = 77;
        const pid_t Child = fork();
        if (Child == 0) {
            if (dup2(Output, 1) < 0 || dup2(Output, 2) < 0 || setgroups(0, nullptr) != 0 ||
                setgid(Gid) != 0 || setuid(Uid) != 0 ||
                access(HomePath.constData(), R_OK | W_OK | X_OK) != 0)
                _exit(CannotBeNobody);
            execve(Self.constData(), Argv.data(), Env.data());
            _exit(127);
        }
        close(Output);
        QVERIFY(Child > 0);
        int Status = 0;
        QCOMPARE(waitpid(Child, &Status, 0), Child);
        const QByteArray Report = ReadFile(OutputPath);
        if (WIFEXITED(Status) && WEXITSTATUS(Status) == CannotBeNobody)
            QSKIP("cannot run as nobody here");
        QVERIFY2(WIFEXITED(Status) && WEXITSTATUS(Status) == 0, Report.constData());
        QVERIFY2(Report.contains(Passed), Report.constData());
    }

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

        QVERIFY_THROWS_NO_EXCEPTION(Store.Save(Sample()));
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
        if (ReadOnly && geteuid() == 0) return RunAsNobody();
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
        QVERIFY_THROWS_NO_EXCEPTION(Store.Save(Changed));  // creates the user folder
        QCOMPARE(Store.LoadPath(), User + "Pulsedisc.dat");
        QCOMPARE(Store.Load(), Changed);
        QFile::setPermissions(Program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void SaveKeepsTheTailOfALongerFile() {
        const QByteArray Tail("\x01\x02\x03\x04\x05\x06", 6);
        WriteAll(Program + "Pulsedisc.dat", QByteArray(34, '\x55') + Tail);
        const TSettingsStore Store({Program, User});
        QVERIFY_THROWS_NO_EXCEPTION(Store.Save(Sample()));
        const QByteArray After = ReadFile(Program + "Pulsedisc.dat");
        QCOMPARE(After.size(), 40);
        QCOMPARE(After.right(6), Tail);
        QCOMPARE(Store.Load(), Sample());
    }

    void FailedSaveReportsAndLeavesNothingBroken() {
        const TSettingsStore Nowhere({Impossible(), Impossible()});
        try {
            Nowhere.Save(Sample());
            QFAIL("saved where no folder can be made");
        } catch (const TError& Error) {
            QCOMPARE(Error.Kind(), TErrorKind::File);
            QVERIFY(!std::string(Error.what()).empty());
        }

        // A folder named like the file: not a settings file, neither read nor replaced.
        QDir().mkpath(Program + "Pulsedisc.dat");
        const TSettingsStore Blocked({Program, User});
        QVERIFY(Blocked.LoadPath().isEmpty());
        QCOMPARE(Blocked.Load(), TSettings());
        QVERIFY_THROWS_EXCEPTION(TError, Blocked.Save(Sample()));
        QVERIFY(QFileInfo(Program + "Pulsedisc.dat").isDir());
    }

    void UnreadableFileGivesTheDefaults() {
        if (geteuid() == 0) return RunAsNobody();
        WriteAll(Program + "Pulsedisc.dat", QByteArray(34, '\x11'));
        QFile::setPermissions(Program + "Pulsedisc.dat", QFile::WriteOwner);
        const TSettingsStore Store({Program, User});
        QCOMPARE(Store.Load(), TSettings());
        QVERIFY_THROWS_NO_EXCEPTION(Store.Save(Sample()));
        QFile::setPermissions(Program + "Pulsedisc.dat", QFile::ReadOwner | QFile::WriteOwner);
        QCOMPARE(Store.Load(), Sample());
    }
};

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "test_settings_store.moc"
