// Real copies of pulsedisc, started side by side without a display: one runs,
// every other start brings it forward and ends at once with exit code 0.
#include <memory>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <vector>

namespace {

constexpr int StartTimeoutMs = 20000;

}  // namespace

class TestInstanceProcesses : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> Dir;
    QString Program;  // a copy of the program in a folder of its own, so its settings stay there
    std::vector<std::unique_ptr<QProcess>> Started;

    QString RuntimeFolder() const { return Dir->filePath("runtime"); }
    QString SettingsPath() const { return Dir->filePath("app/Pulsedisc.dat"); }

    QProcess* Start() {
        auto Process = std::make_unique<QProcess>();
        QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
        Env.insert("QT_QPA_PLATFORM", "offscreen");
        Env.insert("XDG_RUNTIME_DIR", RuntimeFolder());
        Env.insert("XDG_CONFIG_HOME", Dir->filePath("config"));
        Env.insert("HOME", Dir->path());
        Env.insert("PULSEDISC_TRACE_INSTANCE", "1");
        Process->setProcessEnvironment(Env);
        Process->setProcessChannelMode(QProcess::SeparateChannels);
        Process->start(Program, {});
        Started.push_back(std::move(Process));
        return Started.back().get();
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
        Dir = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir().mkpath(Dir->filePath("app")));
        QVERIFY(QDir().mkdir(RuntimeFolder()));
        QFile::setPermissions(RuntimeFolder(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        Program = Dir->filePath("app/pulsedisc");
        QVERIFY(QFile::copy(QStringLiteral(PULSEDISC_BINARY), Program));
    }

    void cleanup() {
        for (auto& Process : Started) {
            Process->kill();
            Process->waitForFinished(5000);
        }
        Started.clear();
        Dir.reset();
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

    // A running copy that does not answer (still starting, or stuck) does not
    // hold a second start up.
    void SecondStartEndsWithoutAnAnswer() {
        QLockFile Held(QDir(RuntimeFolder()).filePath("PulsediscGenerator_by_Quillon.lock"));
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
            QFile::exists(QDir(RuntimeFolder()).filePath("PulsediscGenerator_by_Quillon.lock")));

        QProcess* Next = Start();
        QVERIFY(WaitForLine(Next, "listening"));
        ExpectQuickEnd(Start());
        QVERIFY(WaitForLine(Next, "restore"));
    }
};

QTEST_GUILESS_MAIN(TestInstanceProcesses)
#include "test_instance_processes.moc"
