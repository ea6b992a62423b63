// Real copies of pulsedisc, started side by side without a display: one runs,
// every other start brings it forward and ends at once with exit code 0.
//
// The copies find their lock and socket from the user's identity alone, so to
// meet only each other (not a copy someone runs, nor the copies of a test run
// beside this one) they run as a user of their own: a uid nobody else has,
// which needs root. Elsewhere the tests skip.
#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <vector>

namespace {

constexpr int StartTimeoutMs = 20000;

// Whether this process may start others as any user.
bool CanSwitchUser(uid_t Uid) {
    if (geteuid() != 0) return false;
    const pid_t Child = fork();
    if (Child == 0)
        _exit(setgroups(0, nullptr) == 0 && setgid(Uid) == 0 && setuid(Uid) == 0 ? 0 : 1);
    int Status = 0;
    return Child > 0 && waitpid(Child, &Status, 0) == Child && WIFEXITED(Status) &&
           WEXITSTATUS(Status) == 0;
}

}  // namespace

class TestInstanceProcesses : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> Dir;
    QString Program;  // a copy of the program in a folder of its own, so its settings stay there
    std::vector<std::unique_ptr<QProcess>> Started;
    uid_t User = 0;  // the copies' own user

    QString RuntimeFolder() const { return Dir->filePath("runtime"); }
    QString SettingsPath() const { return Dir->filePath("app/Pulsedisc.dat"); }
    // Where the copies keep their lock and socket: found from their uid.
    QString InstanceFolder() const { return QStringLiteral("/tmp/pulsedisc-%1").arg(User); }

    // A copy whose XDG_RUNTIME_DIR is Runtime, or unset when Runtime is empty.
    QProcess* Start(const QString& Runtime) {
        auto Process = std::make_unique<QProcess>();
        QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
        Env.insert("QT_QPA_PLATFORM", "offscreen");
        Env.remove("XDG_RUNTIME_DIR");
        if (!Runtime.isEmpty()) Env.insert("XDG_RUNTIME_DIR", Runtime);
        Env.insert("XDG_CONFIG_HOME", Dir->filePath("config"));
        Env.insert("HOME", Dir->path());
        Env.insert("PULSEDISC_TRACE_INSTANCE", "1");
        Process->setProcessEnvironment(Env);
        Process->setProcessChannelMode(QProcess::SeparateChannels);
        const uid_t Uid = User;
        Process->setChildProcessModifier([Uid] {
            if (setgroups(0, nullptr) != 0 || setgid(Uid) != 0 || setuid(Uid) != 0) _exit(126);
        });
        Process->start(Program, {});
        Started.push_back(std::move(Process));
        return Started.back().get();
    }
    QProcess* Start() { return Start(RuntimeFolder()); }

    // Hands Path and everything in it to the copies' user.
    bool GiveToUser(const QString& Path) const {
        bool Given = chown(QFile::encodeName(Path).constData(), User, User) == 0;
        QDirIterator Inside(Path, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                            QDirIterator::Subdirectories);
        while (Inside.hasNext())
            Given = lchown(QFile::encodeName(Inside.next()).constData(), User, User) == 0 && Given;
        return Given;
    }

    // Waits for Line on the process's standard output.
    static bool WaitForLine(QProcess* Process, const QByteArray& Line) {
        QByteArray Seen;
        QDeadlineTimer Deadline(StartTimeoutMs);
        while (!Deadline.hasExpired()) {
            Seen += Process->readAllStandardOutput();
            if (Seen.split('\n').contains(Line)) return true;
            if (Process->state() == QProcess::NotRunning) return false;
            Process->waitForReadyRead(100);
        }
        return false;
    }

    static void ExpectQuickEnd(QProcess* Process) {
        QVERIFY2(Process->waitForFinished(StartTimeoutMs), "a second copy kept running");
        QCOMPARE(Process->exitStatus(), QProcess::NormalExit);
        QCOMPARE(Process->exitCode(), 0);
        QVERIFY(!Process->readAllStandardOutput().contains("listening"));
    }

private slots:
    void init() {
        // A uid with no account and no folder yet.
        do {
            User = 2000000 + QRandomGenerator::global()->bounded(1000000);
        } while (getpwuid(User) || QFileInfo::exists(InstanceFolder()));
        if (!CanSwitchUser(User)) QSKIP("cannot start the copies as a user of their own here");

        Dir = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir().mkpath(Dir->filePath("app")));
        QVERIFY(QDir().mkdir(RuntimeFolder()));
        QFile::setPermissions(RuntimeFolder(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        Program = Dir->filePath("app/pulsedisc");
        QVERIFY(QFile::copy(QStringLiteral(PULSEDISC_BINARY), Program));
        QVERIFY(GiveToUser(Dir->path()));
    }

    void cleanup() {
        for (auto& Process : Started) {
            Process->kill();
            Process->waitForFinished(5000);
        }
        Started.clear();
        Dir.reset();
        QDir(InstanceFolder()).removeRecursively();
    }

    void SecondStartBringsTheFirstForward() {
        const QByteArray Settings(34, '\0');
        QFile File(SettingsPath());
        QVERIFY(File.open(QIODevice::WriteOnly));
        File.write(Settings);
        File.close();
        const QDateTime Written = QFileInfo(SettingsPath()).lastModified();

        QProcess* First = Start();
        QVERIFY(WaitForLine(First, "listening"));
        ExpectQuickEnd(Start());
        QVERIFY(WaitForLine(First, "restore"));
        // The second start left the settings alone, and so far so has the first.
        QCOMPARE(QFileInfo(SettingsPath()).lastModified(), Written);
        QFile Check(SettingsPath());
        QVERIFY(Check.open(QIODevice::ReadOnly));
        QCOMPARE(Check.readAll(), Settings);
    }

    // The environment does not part them: starts with another runtime folder,
    // or none, find the running copy all the same.
    void StartsWithDifferentRuntimeFoldersMeet() {
        const QString Other = Dir->filePath("other-runtime");
        QVERIFY(QDir().mkdir(Other));
        QVERIFY(GiveToUser(Other));
        QProcess* First = Start();
        QVERIFY(WaitForLine(First, "listening"));
        for (const QString& Runtime : {Other, QString()}) {
            ExpectQuickEnd(Start(Runtime));
            QVERIFY(WaitForLine(First, "restore"));
        }
        QVERIFY(First->state() == QProcess::Running);
    }

    // A running copy that does not answer (still starting, or stuck) does not
    // hold a second start up.
    void SecondStartEndsWithoutAnAnswer() {
        QVERIFY(QDir().mkdir(InstanceFolder()));
        QFile::setPermissions(InstanceFolder(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(GiveToUser(InstanceFolder()));
        QLockFile Held(QDir(InstanceFolder()).filePath("PulsediscGenerator_by_Quillon.lock"));
        QVERIFY(Held.tryLock(0));
        ExpectQuickEnd(Start());
        QVERIFY(!QFile::exists(SettingsPath()));
    }

    void OfTenSimultaneousStartsOneRuns() {
        constexpr int Count = 10;
        std::vector<QProcess*> Processes;
        for (int i = 0; i < Count; ++i)
            Processes.push_back(Start());

        QDeadlineTimer Deadline(StartTimeoutMs * 2);
        auto Finished = [&] {
            int N = 0;
            for (QProcess* P : Processes)
                N += P->state() == QProcess::NotRunning;
            return N;
        };
        while (Finished() < Count - 1 && !Deadline.hasExpired())
            QTest::qWait(50);
        QCOMPARE(Finished(), Count - 1);

        for (QProcess* P : Processes) {
            if (P->state() == QProcess::NotRunning) {
                QCOMPARE(P->exitStatus(), QProcess::NormalExit);
                QCOMPARE(P->exitCode(), 0);
            } else {
                QVERIFY(WaitForLine(P, "listening"));
            }
        }
    }

    // kill -9 leaves the lock file and the socket behind; neither stops the next start.
    void KilledCopyLeavesNothingThatBlocks() {
        QProcess* First = Start();
        QVERIFY(WaitForLine(First, "listening"));
        First->kill();
        QVERIFY(First->waitForFinished(5000));
        QVERIFY(
            QFile::exists(QDir(InstanceFolder()).filePath("PulsediscGenerator_by_Quillon.lock")));

        QProcess* Next = Start();
        QVERIFY(WaitForLine(Next, "listening"));
        ExpectQuickEnd(Start());
        QVERIFY(WaitForLine(Next, "restore"));
    }
};

QTEST_GUILESS_MAIN(TestInstanceProcesses)
#include "test_instance_processes.moc"
