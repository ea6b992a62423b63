// The Print command end to end: the real window, fake dialogs, and a virtual
// PDF printer on a private CUPS server (tests/app/cups-printer-start.sh). What
// reaches paper is read back from the PDF that the printer writes.
#include <cmath>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "frmMain.h"
#include "uDialogs.h"
#include "uImageScale.h"
#include "uPrintLayout.h"
#include "uSettingsStore.h"

using namespace pulsedisc;

namespace {

// Answers the dialogs as a test tells it to, and records what was asked.
class TPrintDialogs : public TDialogs {
public:
    QString PrinterName;
    bool SetupAccepted = true;
    int SetupResolution = 0;  // 0 leaves the printer's own
    QString OutputFile;       // print to this file instead
    TConfirmResult Answer = TConfirmResult::Yes;

    int SetupCalls = 0;
    QStringList Questions;
    QStringList Errors;
    QStringList Messages;

    void ShowMessage(QWidget*, const QString& Text) override { Messages << Text; }
    void ShowError(QWidget*, const QString& Text) override { Errors << Text; }
    TConfirmResult Confirm(QWidget*, const QString& Question) override {
        Questions << Question;
        return Answer;
    }
    std::optional<QString> GetSaveFileName(QWidget*, const QString&, const QString&,
                                           const QString&) override {
        Errors << "unexpected save dialog";
        return std::nullopt;
    }
    bool SetupPrinter(QWidget*, QPrinter& Printer) override {
        ++SetupCalls;
        if (!SetupAccepted) return false;
        Printer.setOutputFileName(OutputFile);
        if (OutputFile.isEmpty()) Printer.setPrinterName(PrinterName);
        if (SetupResolution) Printer.setResolution(SetupResolution);
        return true;
    }
    void RunDialog(QDialog& Dialog) override { Errors << "unexpected " + Dialog.windowTitle(); }
};

QString Run(const QString& Program, const QStringList& Arguments) {
    QProcess Process;
    Process.start(Program, Arguments);
    if (!Process.waitForFinished(60000) || Process.exitCode() != 0)
        qWarning() << Program << Arguments << Process.readAllStandardError();
    return QString::fromLocal8Bit(Process.readAllStandardOutput());
}

// pdfimages -list: page num type width height color comp bpc enc interp object ID x-ppi y-ppi ...
struct TPdfImage {
    QString Type;
    int Width = 0, Height = 0, Bpc = 0, XPpi = 0, YPpi = 0;
    QString Interp;
};

QList<TPdfImage> ListImages(const QString& Pdf) {
    QList<TPdfImage> Images;
    const QStringList Lines = Run("pdfimages", {"-list", Pdf}).split('\n', Qt::SkipEmptyParts);
    for (qsizetype i = 2; i < Lines.size(); ++i) {
        const QStringList F = Lines[i].simplified().split(' ');
        if (F.size() < 14) continue;
        Images.push_back(
            {F[2], F[3].toInt(), F[4].toInt(), F[7].toInt(), F[12].toInt(), F[13].toInt(), F[9]});
    }
    return Images;
}

int PageCount(const QString& Pdf) {
    for (const QString& Line : Run("pdfinfo", {Pdf}).split('\n'))
        if (Line.startsWith("Pages:")) return Line.mid(6).trimmed().toInt();
    return -1;
}

bool IsBlack(const QImage& Image, int x, int y) {
    return qGray(Image.pixel(x, y)) < 128;
}

// The one image of Pdf as it was stored, pixel for pixel.
QImage PrintedImage(const QString& Pdf) {
    QTemporaryDir Dir;
    Run("pdfimages", {"-png", Pdf, Dir.filePath("img")});
    return QImage(Dir.filePath("img-000.png"));
}

// Pixels of Printed other than those of Full rescaled to Printed's size.
int WrongPixels(const QImage& Printed, const TBitmap& Full) {
    TBitmap Expected(Printed.width(), Printed.height());
    StretchBitmap(Full, Expected);
    int Wrong = 0;
    for (int y = 0; y < Printed.height(); ++y)
        for (int x = 0; x < Printed.width(); ++x)
            Wrong += IsBlack(Printed, x, y) != (Expected.Pixel(x, y) == clBlack);
    return Wrong;
}

}  // namespace

// QSKIP returns from the function it stands in, so it cannot live in a helper.
#define REQUIRE_PRINTER() \
    if (!FSkip.isEmpty()) QSKIP(qPrintable("no virtual printer: " + FSkip))

class TestPrint : public QObject {
    Q_OBJECT

    QString FSkip;
    QString FPrinter;
    QString FPrinter600;  // supports 300 and 600 dpi only
    QDir FOut;
    TPrintDialogs FDialogs;
    std::unique_ptr<QTemporaryDir> FSettingsDir;
    std::unique_ptr<TMain> FMain;

    QStringList Pdfs() const { return FOut.entryList({"*.pdf"}, QDir::Files, QDir::Name); }

    // Jobs the server has seen, finished or not.
    int JobCount() const {
        return int(Run("lpstat", {"-W", "all", "-o"}).split('\n', Qt::SkipEmptyParts).size());
    }

    // Waits until the server has no job left and returns the PDFs it wrote.
    QStringList WaitForPdfs(const QStringList& Before) const {
        QStringList New;
        QElapsedTimer Timer;
        Timer.start();
        while (New.isEmpty() && Timer.elapsed() < 120000) {
            QTest::qWait(200);
            if (!Run("lpstat", {"-o"}).trimmed().isEmpty()) continue;
            for (const QString& Name : Pdfs())
                if (!Before.contains(Name)) New << FOut.filePath(Name);
        }
        return New;
    }

    // A custom wheel of one track "10": the upper half of the ring filled.
    void SetHalfRingWheel(const QString& PixIn) {
        FMain->SetWheelTypeIndex(wtCustom);
        FMain->rgpWheelTypeClick();
        FMain->edNumTracksBox->setText("1");
        FMain->edODBox->setText("2.0");
        FMain->edIDBox->setText("0.5");
        FMain->edPixInBox->setText(PixIn);
        FMain->TrackBox[1]->setText("10");
        FMain->SetDirectionIndex(drIncrCW);
        FMain->cbxNegImage->setChecked(false);
    }

private slots:
    void initTestCase() {
        const QString EnvFile = qEnvironmentVariable("PULSEDISC_PRINT_ENV");
        QFile File(EnvFile);
        if (EnvFile.isEmpty() || !File.open(QIODevice::ReadOnly)) {
            FSkip = "the printer set-up left no description (" + EnvFile + ")";
        } else {
            for (const QString& Line : QString::fromUtf8(File.readAll()).split('\n')) {
                const QString Key = Line.section('=', 0, 0), Value = Line.section('=', 1);
                if (Key == "PULSEDISC_PRINT_SKIP") FSkip = Value;
                if (Key == "CUPS_SERVER") qputenv("CUPS_SERVER", Value.toLocal8Bit());
                if (Key == "PULSEDISC_PRINTER") FPrinter = Value;
                if (Key == "PULSEDISC_PRINTER_600") FPrinter600 = Value;
                if (Key == "PULSEDISC_PDF_OUT") FOut.setPath(Value);
            }
        }
        // CI runs as root with CUPS installed: a missing printer there is a fault.
        if (!FSkip.isEmpty() && !qEnvironmentVariableIsEmpty("CI"))
            QFAIL(qPrintable("no virtual printer on CI: " + FSkip));
        FDialogs.PrinterName = FPrinter;
        SetDialogs(&FDialogs);
    }
    void cleanupTestCase() { SetDialogs(nullptr); }

    void init() {
        FDialogs = TPrintDialogs();
        FDialogs.PrinterName = FPrinter;
        // A window that starts from the default settings, whatever lies beside the test.
        FSettingsDir = std::make_unique<QTemporaryDir>();
        TSettingsStore::SetFolders(
            TSettingsFolders{FSettingsDir->path() + "/", FSettingsDir->path() + "/"});
        FMain = std::make_unique<TMain>();
    }
    void cleanup() {
        FMain.reset();
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    void PrintsTheWheelAtItsPhysicalSizeInTheMiddleOfThePage() {
        REQUIRE_PRINTER();
        // The caption with its keyboard mnemonic; the mark is not shown as text.
        QCOMPARE(FMain->mnuPrint->text(), QString("&Print"));
        QCOMPARE(FMain->mnuPrint->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
        // 1000 pixels per inch: the 2000-pixel image is rescaled to the printer's.
        SetHalfRingWheel("1000");
        // Only No stops the print: a question closed without an answer goes on.
        FDialogs.Answer = TConfirmResult::Closed;
        const QStringList Before = Pdfs();

        FMain->mnuPrint->trigger();

        QCOMPARE(FDialogs.Errors, QStringList());
        QCOMPARE(FDialogs.SetupCalls, 1);
        QVERIFY(FMain->WheelBitmapCurrent);
        QCOMPARE(FMain->WheelBitmap->Width(), 2000);

        const QStringList New = WaitForPdfs(Before);
        QCOMPARE(New.size(), 1);
        const QString Pdf = New[0];
        QCOMPARE(PageCount(Pdf), 1);
        const QList<TPdfImage> Images = ListImages(Pdf);
        QCOMPARE(Images.size(), 1);
        // The printer's default resolution, named in the question.
        const int DpiX = 300, DpiY = 300;
        QCOMPARE(FDialogs.Questions,
                 QStringList(QString::fromStdString(PrintQuestion(DpiX, DpiY))));
        const int W = int(std::lround(DpiX * 2.0)), H = int(std::lround(DpiY * 2.0));
        QCOMPARE(Images[0].Type, QString("image"));
        QCOMPARE(Images[0].Width, W);
        QCOMPARE(Images[0].Height, H);
        QCOMPARE(Images[0].Bpc, 1);
        QCOMPARE(Images[0].Interp, QString("no"));
        // Pixels per inch on paper equal to the printer's: the wheel is 2 inches across.
        QCOMPARE(Images[0].XPpi, DpiX);
        QCOMPARE(Images[0].YPpi, DpiY);

        const QImage Printed = PrintedImage(Pdf);
        QCOMPARE(Printed.size(), QSize(W, H));
        // The wheel: the filled upper half of the ring black, its lower half, the
        // hub off its cross-hair and the corners white.
        // At 1000 pixels per inch: outer radius 998, hub 250, track middle 624.
        const double Scale = W / 2000.0;
        const int C = W / 2, Mid = int(624 * Scale), Off = int(100 * Scale);
        QVERIFY(IsBlack(Printed, C, C - Mid));
        QVERIFY(!IsBlack(Printed, C, C + Mid));
        QVERIFY(IsBlack(Printed, C - Mid, C - 2 * Off));
        QVERIFY(!IsBlack(Printed, C + Off, C + Off));
        QVERIFY(!IsBlack(Printed, C - Off, C - Off));
        QVERIFY(!IsBlack(Printed, 2, 2));
        QVERIFY(IsBlack(Printed, C, C));  // the cross-hair
        // And exactly the full-size image rescaled, pixel for pixel.
        QCOMPARE(WrongPixels(Printed, *FMain->WheelBitmap), 0);

        // Centred on the page: on a 100 dpi rendering of the page the wheel's
        // box is 2 inches wide and its centre is the page's.
        QTemporaryDir Dir;
        Run("pdftoppm", {"-r", "100", "-mono", "-singlefile", Pdf, Dir.filePath("page")});
        const QImage Page(Dir.filePath("page.pbm"));
        QVERIFY(!Page.isNull());
        QRect Box;
        for (int y = 0; y < Page.height(); ++y)
            for (int x = 0; x < Page.width(); ++x)
                if (IsBlack(Page, x, y)) Box |= QRect(x, y, 1, 1);
        QVERIFY2(std::abs(Box.width() - 200) <= 2, qPrintable(QString::number(Box.width())));
        QVERIFY2(std::abs(Box.height() - 200) <= 2, qPrintable(QString::number(Box.height())));
        QVERIFY(std::abs(Box.left() + Box.right() + 1 - Page.width()) <= 4);
        QVERIFY(std::abs(Box.top() + Box.bottom() + 1 - Page.height()) <= 4);
    }

    void CancelOrNoPrintsNothingAndKeepsTheImage_data() {
        QTest::addColumn<bool>("SetupAccepted");
        QTest::addColumn<int>("Questions");
        QTest::newRow("set-up cancelled") << false << 0;
        QTest::newRow("answer No") << true << 1;
    }
    void CancelOrNoPrintsNothingAndKeepsTheImage() {
        REQUIRE_PRINTER();
        QFETCH(bool, SetupAccepted);
        QFETCH(int, Questions);
        SetHalfRingWheel("300");
        QVERIFY(FMain->mnuGenerateWheelClick());
        const int Jobs = JobCount();
        const QStringList Before = Pdfs();
        FDialogs.SetupAccepted = SetupAccepted;
        FDialogs.Answer = TConfirmResult::No;

        FMain->mnuPrintClick();

        QCOMPARE(FDialogs.SetupCalls, 1);
        QCOMPARE(FDialogs.Questions.size(), Questions);
        QCOMPARE(FDialogs.Errors, QStringList());
        QCOMPARE(JobCount(), Jobs);
        QCOMPARE(Pdfs(), Before);
        QVERIFY(FMain->WheelBitmapAllocated());
        QVERIFY(FMain->WheelBitmapCurrent);
    }

    void InvalidInputsAskForNoPrinter() {
        SetHalfRingWheel("300");
        FMain->edODBox->setText("x");
        FMain->mnuPrintClick();
        QCOMPARE(FDialogs.SetupCalls, 0);
        QCOMPARE(FDialogs.Questions, QStringList());
        QVERIFY(!FMain->WheelBitmapCurrent);
    }

    // A print that fails, before or at the start of its job, is reported, sends
    // nothing, and the next print goes through.
    void AFailedPrintIsReportedAndTheNextOneWorks_data() {
        QTest::addColumn<int>("Resolution");
        QTest::addColumn<QString>("OutputFile");
        // To a file: a printer would be set back to a resolution it has.
        QTest::newRow("print image too large for memory")
            << 50000000 << QDir::temp().filePath("pulsedisc-never-written.pdf");
        QTest::newRow("job cannot start") << 300 << QString("/nonexistent/folder/wheel.pdf");
    }
    void AFailedPrintIsReportedAndTheNextOneWorks() {
        REQUIRE_PRINTER();
        QFETCH(int, Resolution);
        QFETCH(QString, OutputFile);
        SetHalfRingWheel("300");
        const int Jobs = JobCount();
        FDialogs.SetupResolution = Resolution;
        FDialogs.OutputFile = OutputFile;

        FMain->mnuPrintClick();

        QCOMPARE(FDialogs.Errors.size(), 1);
        QVERIFY2(FDialogs.Errors[0].startsWith("The wheel could not be printed: "),
                 qPrintable(FDialogs.Errors[0]));
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        QCOMPARE(JobCount(), Jobs);
        QVERIFY(FMain->WheelBitmapCurrent);

        FDialogs.Errors.clear();
        FDialogs.SetupResolution = 300;
        FDialogs.OutputFile.clear();
        const QStringList Before = Pdfs();
        FMain->mnuPrintClick();
        QCOMPARE(FDialogs.Errors, QStringList());
        const QStringList New = WaitForPdfs(Before);
        QCOMPARE(New.size(), 1);
        const QList<TPdfImage> Images = ListImages(New[0]);
        QCOMPARE(Images.size(), 1);
        QCOMPARE(Images[0].Width, 600);
        QCOMPARE(Images[0].XPpi, 300);
    }

    // Qt prints at 1200 dpi; a printer gets its own default resolution instead,
    // the one it rasterises at, so that it is sent the very pixels it prints: a
    // 2400-pixel wheel reduced by our rule, not rescaled by the printer's. The
    // second printer supports 1200 dpi but prints at its default of 300.
    void EachPrinterPrintsAtItsDefaultResolution() {
        REQUIRE_PRINTER();
        SetHalfRingWheel("1200");
        const struct {
            QString Printer;
            int Dpi;
        } Prints[] = {{FPrinter600, 600}, {FPrinter, 300}};
        for (const auto& Print : Prints) {
            FDialogs.PrinterName = Print.Printer;
            FDialogs.Questions.clear();
            const QStringList Before = Pdfs();

            FMain->mnuPrintClick();

            QCOMPARE(FDialogs.Errors, QStringList());
            QCOMPARE(FDialogs.Questions,
                     QStringList(QString("Attempting to print using %1 pixels/in horizontal "
                                         "resolution, %1 pixels/in vertical resolution.  Proceed?")
                                     .arg(Print.Dpi)));
            const QStringList New = WaitForPdfs(Before);
            QCOMPARE(New.size(), 1);
            const QList<TPdfImage> Images = ListImages(New[0]);
            QCOMPARE(Images.size(), 1);
            QCOMPARE(Images[0].Width, 2 * Print.Dpi);
            QCOMPARE(Images[0].Height, 2 * Print.Dpi);
            QCOMPARE(Images[0].XPpi, Print.Dpi);
            QCOMPARE(Images[0].YPpi, Print.Dpi);
            QCOMPARE(Images[0].Bpc, 1);
            QCOMPARE(WrongPixels(PrintedImage(New[0]), *FMain->WheelBitmap), 0);
        }
    }
};

QTEST_MAIN(TestPrint)
#include "test_print.moc"
