// The single running copy inside one process: the lock, the request word and
// bringing the window forward. Real processes are tested elsewhere.
#include <unistd.h>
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
