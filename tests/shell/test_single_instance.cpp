// The single running copy inside one process: the lock, the request word and
// bringing the window forward. Real processes are tested elsewhere.
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include "uSingleInstance.h"

using namespace pulsedisc;

class TestSingleInstance : public QObject {
    Q_OBJECT

private slots:
    void RuntimeFolderIsPrivate() {
        const QString Folder = TSingleInstance::DefaultFolder();
        QVERIFY(!Folder.isEmpty());
        const QFileInfo Info(Folder);
        QVERIFY(Info.isDir());
        QCOMPARE(Info.ownerId(), uint(getuid()));
        QCOMPARE(Info.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                       QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
                 QFile::Permissions());
    }

    // The folder comes from the uid alone: the user's runtime folder when it is
    // private, else one of the program's own in the temporary folder, which is
    // used only when it is private too.
    void FolderIsFoundFromTheUid_data() {
        QTest::addColumn<QString>("RunUserMode");  // of RunUser/<uid>: "" none, "link"
        QTest::addColumn<QString>("TempMode");     // of Temp/pulsedisc-<uid>, before
        QTest::addColumn<bool>("OtherUser");       // asked for another user's folder
        QTest::addColumn<QString>("Chosen");       // "run", "temp" or "" (none)
        QTest::addColumn<QString>("TempModeAfter");
        // clang-format off
        QTest::newRow("runtime folder") << "700" << "" << false << "run" << "";
        QTest::newRow("none: made") << "" << "" << false << "temp" << "700";
        QTest::newRow("runtime readable by others") << "755" << "" << false << "temp" << "700";
        QTest::newRow("runtime a link") << "link" << "" << false << "temp" << "700";
        QTest::newRow("made before") << "" << "700" << false << "temp" << "700";
        QTest::newRow("readable by others") << "" << "750" << false << "" << "750";
        QTest::newRow("writable by others") << "" << "733" << false << "" << "733";
        QTest::newRow("a link") << "" << "link" << false << "" << "link";
        QTest::newRow("another user's") << "" << "700" << true << "" << "700";
        // clang-format on
    }
    void FolderIsFoundFromTheUid() {
        QFETCH(QString, RunUserMode);
        QFETCH(QString, TempMode);
        QFETCH(bool, OtherUser);
        QFETCH(QString, Chosen);
        QFETCH(QString, TempModeAfter);
        QTemporaryDir Dir;
        const QString RunUser = Dir.filePath("run"), Temp = Dir.filePath("tmp");
        QVERIFY(QDir().mkpath(RunUser) && QDir().mkpath(Temp));
        // Named after the uid asked for; made by (and so owned by) the user running the test.
        const uint Uid = OtherUser ? getuid() + 1 : getuid();
        const QString Id = QString::number(Uid);
        const QString Runtime = RunUser + "/" + Id, Own = Temp + "/pulsedisc-" + Id;
        // A folder of the given mode, or a link to a private folder.
        auto Make = [&](const QString& Path, const QString& Mode) {
            if (Mode.isEmpty()) return;
            if (Mode == "link") {
                QVERIFY(QDir().mkpath(Path + "-real"));
                QVERIFY(chmod(QFile::encodeName(Path + "-real").constData(), 0700) == 0);
                QVERIFY(QFile::link(Path + "-real", Path));
                return;
            }
            QVERIFY(QDir().mkpath(Path));
            QVERIFY(chmod(QFile::encodeName(Path).constData(), Mode.toUInt(nullptr, 8)) == 0);
        };
        Make(Runtime, RunUserMode);
        Make(Own, TempMode);

        const QString Expected = Chosen == "run" ? Runtime : Chosen == "temp" ? Own : QString();
        QCOMPARE(TSingleInstance::FolderForUser(Uid, RunUser, Temp), Expected);
        // What is in the temporary folder afterwards: never a changed folder.
        QString After;
        struct stat Info {};
        if (lstat(QFile::encodeName(Own).constData(), &Info) == 0)
            After = S_ISLNK(Info.st_mode) ? "link" : QString::number(Info.st_mode & 07777, 8);
        QCOMPARE(After, TempModeAfter);
    }

    void OnlyOneHoldsTheLock() {
        QTemporaryDir Dir;
        TSingleInstance First(Dir.path()), Second(Dir.path());
        QCOMPARE(First.TryLock(), TLockResult::Acquired);
        QCOMPARE(Second.TryLock(), TLockResult::HeldByOther);
        QVERIFY(!Second.Listen());  // only the holder may answer
    }

    void NoFolderMeansRunAnyway() {
        TSingleInstance Instance(QStringLiteral("/nonexistent/pulsedisc-runtime"));
        QCOMPARE(Instance.TryLock(), TLockResult::Failed);
        TSingleInstance NoRuntime{QString()};
        QCOMPARE(NoRuntime.TryLock(), TLockResult::Failed);
    }

    void RestoreRequestReachesTheRunningCopy() {
        QTemporaryDir Dir;
        TSingleInstance Running(Dir.path()), Starting(Dir.path());
        QVERIFY(!Starting.RequestRestore(200));  // nobody listens yet: no answer, no hang
        QCOMPARE(Running.TryLock(), TLockResult::Acquired);
        QVERIFY(Running.Listen());
        QSignalSpy Restored(&Running, &TSingleInstance::RestoreRequested);
        QVERIFY(Starting.RequestRestore());
        QVERIFY(Restored.wait(5000));
        QVERIFY(Starting.RequestRestore());
        QTRY_COMPARE(Restored.count(), 2);
    }

    // Anything but the one request word is dropped and the connection closed.
    void ForeignRequestsAreIgnored_data() {
        QTest::addColumn<QByteArray>("Request");
        QTest::newRow("other word") << QByteArray("HELLO!!\n");
        QTest::newRow("word and more") << QByteArray("RESTORE\nRESTORE\n");
        QTest::newRow("word without end") << QByteArray("RESTORE");
        QTest::newRow("nothing") << QByteArray();
    }
    void ForeignRequestsAreIgnored() {
        QFETCH(QByteArray, Request);
        QTemporaryDir Dir;
        TSingleInstance Running(Dir.path());
        QCOMPARE(Running.TryLock(), TLockResult::Acquired);
        QVERIFY(Running.Listen());
        QSignalSpy Restored(&Running, &TSingleInstance::RestoreRequested);

        QLocalSocket Peer;
        Peer.connectToServer(Running.SocketPath());
        QVERIFY(Peer.waitForConnected(2000));
        Peer.write(Request);
        Peer.flush();
        // The running copy hangs up, at once or after its wait for a request.
        QTRY_COMPARE_WITH_TIMEOUT(Peer.state(), QLocalSocket::UnconnectedState, 5000);
        QCOMPARE(Restored.count(), 0);
    }

    // A socket file left by a copy that died does not stop the next one from listening.
    void LeftoverSocketFileIsReplaced() {
        QTemporaryDir Dir;
        TSingleInstance Running(Dir.path());
        QFile Leftover(Running.SocketPath());
        QVERIFY(Leftover.open(QIODevice::WriteOnly));
        Leftover.close();
        QCOMPARE(Running.TryLock(), TLockResult::Acquired);
        QVERIFY(Running.Listen());
    }

    void BringToFrontRestoresAMinimisedWindow() {
        QWidget Window;
        Window.showMinimized();
        QVERIFY(Window.isMinimized());
        BringToFront(&Window);
        QVERIFY(!Window.isMinimized());
        QVERIFY(Window.isVisible());

        Window.hide();
        BringToFront(&Window);
        QVERIFY(Window.isVisible());
    }
};

QTEST_MAIN(TestSingleInstance)
#include "test_single_instance.moc"
