// The preview, the full-size image and its flags, and the Save command.
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <functional>
#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>

#include "BmpReader.h"
#include "uWindowTest.h"

using namespace pulsedisc;
using pulsedisc::testing::ReadFile;

Q_DECLARE_METATYPE(TConfirmResult)

namespace {

// The whole window runs as the user nobody while one of these lives: root
// (who may write any file) sees what an ordinary user sees.
class TAsNobody {
public:
    TAsNobody() {
        const passwd* Nobody = getpwnam("nobody");
        Switched = geteuid() == 0 && Nobody && setegid(Nobody->pw_gid) == 0 &&
                   seteuid(Nobody->pw_uid) == 0;
    }
    ~TAsNobody() {
        if (!Switched) return;
        if (seteuid(0) != 0 || setegid(0) != 0) std::abort();  // the rest of the tests need root
    }
    bool Switched = false;
};

// A file-size limit (ulimit -f) on this process, with SIGXFSZ at its default,
// while one of these lives.
class TFileSizeLimit {
public:
    explicit TFileSizeLimit(rlim_t Bytes) {
        getrlimit(RLIMIT_FSIZE, &Before);
        const rlimit Limited{Bytes, Before.rlim_max};
        signal(SIGXFSZ, SIG_DFL);
        setrlimit(RLIMIT_FSIZE, &Limited);
    }
    ~TFileSizeLimit() { setrlimit(RLIMIT_FSIZE, &Before); }

private:
    rlimit Before{};
};

}  // namespace

class TSaveWheelTest : public TWindowTest {
    Q_OBJECT
    void SaveAs(const std::optional<QString>& Answer) {
        Fake.SaveAnswer = Answer;
        W->mnuSaveWheel->trigger();
    }
    // A saved file as the independent reader sees it.
    static testing::TBmpImage Image(const QByteArray& File) { return {File.toStdString()}; }

private slots:
    void init() {
        OpenWindow();
        TypeSmallWheel();
    }
    void cleanup() { CloseWindow(); }

    void StartsWithNoImage() {
        QVERIFY(!W->WheelBitmapAllocated());
        QVERIFY(!W->WheelBitmapCurrent);
        QVERIFY(!W->WheelBitmap);
    }

    void SaveWritesTheFullSizeImage() {
        SaveAs(PathOf("wheel.bmp"));
        QVERIFY(Fake.Errors.isEmpty());
        QCOMPARE(Fake.LastFilter, QString("Bitmap Files (*.bmp)"));
        QCOMPARE(Fake.LastSuffix, QString("bmp"));
        const QByteArray File = ReadFile(PathOf("wheel.bmp"));
        QCOMPARE(File.size(), 62 + 28 * 200);
        QVERIFY(File.startsWith("BM"));
        QCOMPARE(Image(File).Width(), 200);
        QCOMPARE(Image(File).IsWhite(0, 0), true);  // white background
        // The hub's cross-hair, black on the white inside of the hub (radius
        // 24 around (100, 100)): both bars drawn with the full-size pen of 3 pixels.
        QCOMPARE(Image(File).IsWhite(100, 88), false);
        QCOMPARE(Image(File).Across(100, 88, 1, 0), 3);
        QCOMPARE(Image(File).IsWhite(112, 100), false);
        QCOMPARE(Image(File).Across(112, 100, 0, 1), 3);
        QVERIFY(W->WheelBitmapAllocated());
        QVERIFY(!W->WheelBitmapCurrent);
        QCOMPARE(W->WheelBitmap->Width(), 200);

        // The dialog offers the name chosen last time.
        SaveAs(std::nullopt);
        QCOMPARE(Fake.OfferedNames, (QStringList{QString(), PathOf("wheel.bmp")}));
    }

    void NegativeFileIsTheExactInverseDrawnWithTheSamePen() {
        SaveAs(PathOf("positive.bmp"));
        Click(W->cbxNegImage);
        SaveAs(PathOf("negative.bmp"));
        const QByteArray Positive = ReadFile(PathOf("positive.bmp"));
        const QByteArray Negative = ReadFile(PathOf("negative.bmp"));
        QCOMPARE(Negative.size(), Positive.size());
        QCOMPARE(Negative.left(62), Positive.left(62));
        const int RowLength = 28;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x) {
                const int Byte = 62 + y * RowLength + x / 8;
                const int Mask = 0x80 >> (x % 8);
                QVERIFY((Positive[Byte] & Mask) != (Negative[Byte] & Mask));
            }
    }

    void NegativePreviewKeepsItsWhiteStrokes() {
        Click(W->cbxNegImage);
        Click(W->btnValidate);
        // The hub's cross, white on black, is wide enough to survive the reduction.
        QCOMPARE(W->imgThumb->pixmap().toImage().pixel(72, 72), qRgb(255, 255, 255));
        QCOMPARE(W->imgThumb->pixmap().toImage().pixel(1, 1), qRgb(0, 0, 0));
    }

    void EverySaveRendersAnewButACancelledOneKeepsTheImage() {
        SaveAs(PathOf("1.bmp"));
        // Spoil the kept image: a save that renders again repairs it.
        W->WheelBitmap->SetPixel(0, 0, clBlack);
        SaveAs(PathOf("2.bmp"));
        QCOMPARE(Image(ReadFile(PathOf("2.bmp"))).IsWhite(0, 0), true);

        SaveAs(std::nullopt);
        QVERIFY(W->WheelBitmapCurrent);
        W->WheelBitmap->SetPixel(0, 0, clBlack);
        SaveAs(PathOf("3.bmp"));
        QCOMPARE(Image(ReadFile(PathOf("3.bmp"))).IsWhite(0, 0), false);
        QCOMPARE(Fake.SaveDialogs, 4);
    }

    void SizeChangeReleasesTheImage() {
        SaveAs(PathOf("1.bmp"));
        QVERIFY(W->WheelBitmapAllocated());
        W->edODBox->setText("2.5");
        QVERIFY(!W->WheelBitmapAllocated());
        QVERIFY(!W->WheelBitmap);
        W->edODBox->setText("2.0");
        QVERIFY(!W->WheelBitmap);
        SaveAs(PathOf("2.bmp"));
        QVERIFY(W->WheelBitmapAllocated());
        QCOMPARE(ReadFile(PathOf("2.bmp")), ReadFile(PathOf("1.bmp")));
        // An unreadable size only marks the image out of date.
        SaveAs(std::nullopt);
        W->edPixInBox->setText("");
        QVERIFY(W->WheelBitmapAllocated());
        QVERIFY(!W->WheelBitmapCurrent);
    }

    void InvalidInputsStopTheSave() {
        W->TrackBox[1]->clear();
        SaveAs(PathOf("wheel.bmp"));
        QCOMPARE(Fake.Messages, QStringList{"Missing or invalid track data"});
        QCOMPARE(Fake.SaveDialogs, 0);
        QVERIFY(!W->WheelBitmapAllocated());
        QVERIFY(!QFile::exists(PathOf("wheel.bmp")));
    }

    void ExistingFileIsReplacedUnlessTheAnswerIsNo_data() {
        QTest::addColumn<TConfirmResult>("Answer");
        QTest::addColumn<bool>("Replaced");
        QTest::newRow("yes") << TConfirmResult::Yes << true;
        QTest::newRow("no or escape") << TConfirmResult::No << false;
        QTest::newRow("box closed") << TConfirmResult::Closed << true;
    }
    void ExistingFileIsReplacedUnlessTheAnswerIsNo() {
        QFETCH(TConfirmResult, Answer);
        QFETCH(bool, Replaced);
        {
            QFile Old(PathOf("wheel.bmp"));
            QVERIFY(Old.open(QIODevice::WriteOnly));
            Old.write("old");
        }
        Fake.ConfirmAnswer = Answer;
        SaveAs(PathOf("wheel.bmp"));
        QCOMPARE(Fake.Questions,
                 QStringList{"wheel.bmp already exists.  Do you wish to overwrite it?"});
        QCOMPARE(ReadFile(PathOf("wheel.bmp")).startsWith("BM"), Replaced);
        QCOMPARE(W->WheelBitmapCurrent, !Replaced);
    }

    // Awkward targets, as through the command line: the file is written where
    // writing in place would put it, or the save fails with the system's reason
    // and leaves every file as it was, with nothing new beside it.
    void AwkwardTargetsAreWrittenOrLeftAsTheyWere() {
        const QByteArray Old = "the file saved before";
        const QString Long233(229, 'n'), Long255(251, 'n');
        struct {
            const char* Name;
            std::function<void()> Setup;
            QString File;       // the name chosen in the dialog
            QString Written;    // where the wheel must be, or empty for a failed save
            QString Reason;     // why it failed
            bool Asked;         // whether the window asked before replacing
            QStringList After;  // every entry of the folder afterwards
        } const Cases[] = {
            // clang-format off
            {"name of 233 bytes", {}, Long233 + ".bmp", Long233 + ".bmp", "", false,
             {Long233 + ".bmp"}},
            {"name of 255 bytes", {}, Long255 + ".bmp", Long255 + ".bmp", "", false,
             {Long255 + ".bmp"}},
            {"link to a file not made yet",
             [&] {
                 QVERIFY(QDir(Scratch->path()).mkdir("sub"));
                 QVERIFY(symlink("sub/made.bmp", QFile::encodeName(PathOf("link.bmp"))) == 0);
             },
             "link.bmp", "sub/made.bmp", "", false,
             {"link.bmp -> sub/made.bmp", "sub", "sub/made.bmp"}},
            {"link to itself",
             [&] { QVERIFY(symlink("loop.bmp", QFile::encodeName(PathOf("loop.bmp"))) == 0); },
             "loop.bmp", "", "Too many levels of symbolic links", false,
             {"loop.bmp -> loop.bmp"}},
            // Below the 5662 bytes of the file: SIGXFSZ at its default would end the tests.
            {"file-size limit", [&] { QVERIFY(testing::WriteFile(PathOf("old.bmp"), Old)); },
             "old.bmp", "", "File too large", true, {"old.bmp"}},
            // clang-format on
        };
        for (const auto& Case : Cases) {
            QVERIFY(QDir(Scratch->path()).removeRecursively() && QDir().mkpath(Scratch->path()));
            if (Case.Setup) Case.Setup();
            if (QTest::currentTestFailed()) return;
            Fake.Errors.clear();
            Fake.Questions.clear();
            {
                std::optional<TFileSizeLimit> Limit;
                if (Case.Reason == "File too large") Limit.emplace(1024);
                SaveAs(PathOf(Case.File));
            }
            QCOMPARE(Fake.Questions.size(), Case.Asked ? 1 : 0);
            if (Case.Written.isEmpty()) {
                QCOMPARE(Fake.Errors, QStringList{"The file could not be written: Cannot write " +
                                                  PathOf(Case.File) + ": " + Case.Reason});
                QVERIFY2(W->WheelBitmapCurrent, Case.Name);
            } else {
                QVERIFY2(Fake.Errors.isEmpty(), Case.Name);
                const QByteArray File = ReadFile(PathOf(Case.Written));
                QCOMPARE(File.size(), 62 + 28 * 200);
                QVERIFY(File.startsWith("BM"));
            }
            QStringList After;
            QDirIterator Entries(
                Scratch->path(),
                QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                QDirIterator::Subdirectories);
            while (Entries.hasNext()) {
                const QString Entry = Entries.next();
                QString Name = QDir(Scratch->path()).relativeFilePath(Entry);
                char Target[PATH_MAX];
                const ssize_t Length =
                    readlink(QFile::encodeName(Entry).constData(), Target, sizeof Target);
                if (Length >= 0) Name += " -> " + QFile::decodeName(QByteArray(Target, Length));
                After << Name;
            }
            After.sort();
            QCOMPARE(After, Case.After);
            if (QFileInfo::exists(PathOf("old.bmp"))) QCOMPARE(ReadFile(PathOf("old.bmp")), Old);
        }
    }

    // In a folder anyone may write to, another user's read-only file could not
    // be written in place, so it is not replaced either.
    void AnotherUsersReadOnlyFileIsLeftAlone() {
        if (geteuid() != 0) QSKIP("only root can make another user's file");
        QVERIFY(chmod(QFile::encodeName(Scratch->path()).constData(), 0755) == 0);
        QVERIFY(QDir(Scratch->path()).mkdir("shared"));
        QVERIFY(chmod(QFile::encodeName(PathOf("shared")).constData(), 0777) ==
                0);  // no sticky bit
        const QByteArray Old = "root's file";
        {
            QFile File(PathOf("shared/old.bmp"));
            QVERIFY(File.open(QIODevice::WriteOnly));
            File.write(Old);
        }
        QVERIFY(chmod(QFile::encodeName(PathOf("shared/old.bmp")).constData(), 0444) == 0);
        {
            const TAsNobody Nobody;
            if (!Nobody.Switched) QSKIP("cannot run as nobody here");
            SaveAs(PathOf("shared/old.bmp"));
        }
        QCOMPARE(Fake.Questions,
                 QStringList{"old.bmp already exists.  Do you wish to overwrite it?"});
        QCOMPARE(Fake.Errors, QStringList{"The file could not be written: Cannot write " +
                                          PathOf("shared/old.bmp") + ": Permission denied"});
        QCOMPARE(ReadFile(PathOf("shared/old.bmp")), Old);
        QCOMPARE(QDir(PathOf("shared"))
                     .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{"old.bmp"});
        struct stat Info {};
        QVERIFY(stat(QFile::encodeName(PathOf("shared/old.bmp")).constData(), &Info) == 0);
        QCOMPARE(Info.st_uid, uid_t(0));
        QCOMPARE(Info.st_mode & 07777, mode_t(0444));
    }

    void FailedWriteIsReportedAndKeepsTheImageCurrent() {
        // A folder path through a plain file cannot be written, not even by root.
        QFile Plain(PathOf("plain"));
        QVERIFY(Plain.open(QIODevice::WriteOnly));
        Plain.close();
        SaveAs(PathOf("plain/wheel.bmp"));
        QCOMPARE(Fake.Errors.size(), 1);
        QVERIFY(W->WheelBitmapCurrent);
        QVERIFY(QApplication::overrideCursor() == nullptr);

        // An existing entry that cannot be replaced stays as it was.
        QVERIFY(QDir(Scratch->path()).mkpath("taken.bmp/inside"));
        SaveAs(PathOf("taken.bmp"));
        QCOMPARE(Fake.Errors.size(), 2);
        QVERIFY(QFileInfo(PathOf("taken.bmp/inside")).isDir());
        QVERIFY(W->WheelBitmapCurrent);
        QVERIFY(W->isEnabled());
    }
};

QTEST_MAIN(TSaveWheelTest)
#include "test_save_wheel.moc"
