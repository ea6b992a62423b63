// Design files through the real window: Open Design and Save Design As give
// back exactly the entries of every wheel type, a bad file changes nothing,
// and the entries kept at close come back at the next start.
#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>

#include "PythonDesignReader.h"
#include "uDesignFile.h"
#include "uUIHandler.h"
#include "uWindowTest.h"
#include "WheelCases.h"

using namespace pulsedisc;
using pulsedisc::testing::LocalPath;
using pulsedisc::testing::WheelCase;
using pulsedisc::testing::WheelCases;

class TDesignFilesTest : public TWindowTest {
    Q_OBJECT
    TWheelInputs Entries() const { return W->UIHandler()->GatherInputs(); }
    void Open(const QString& Path) {
        Fake.OpenAnswer = Path;
        W->mnuOpenDesign->trigger();
    }
    void SaveAs(const QString& Path) {
        Fake.SaveAnswer = Path;
        W->mnuSaveDesign->trigger();
    }
    QString KeptPath() const { return SettingsDir->filePath("Pulsedisc.pdesign"); }
    // The next start of the program, with the settings folder of the last one.
    void Restart() {
        W.reset();
        W = std::make_unique<TMain>();
        W->show();
    }

private slots:
    void init() { OpenWindow(); }
    void cleanup() { CloseWindow(); }

    void MenuItemsStandBesideTheOldOnes() {
        QStringList Captions;
        for (const QAction* Action : W->File1->actions())
            Captions << (Action->isSeparator()
                             ? "-"
                             : Action->text() + " " + Action->shortcut().toString());
        QCOMPARE(Captions, (QStringList{"&Open Design... Ctrl+O", "Save &Design As... Ctrl+Shift+S",
                                        "-", "&Save Pulsedisc As... Ctrl+S", "&Artwork Options... ",
                                        "&Export... Ctrl+E", "&Check Wheel... Ctrl+K", "-",
                                        "&Print Ctrl+P", "-", "E&xit Ctrl+Z"}));
        // The shortcuts work inside an entry box.
        W->TrackBox[1]->setFocus();
        QTest::keyClick(W->TrackBox[1], Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(Fake.OpenDialogs, 1);
        QTest::keyClick(W->TrackBox[1], Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(Fake.SaveDialogs, 1);
        QCOMPARE(Fake.LastFilter, TMain::DesignFilter);
        QCOMPARE(Fake.LastSuffix, QString("pdesign"));
        QVERIFY(Fake.LastOpenFilter.startsWith(TMain::DesignFilter));
    }

    // Opened, the entries stand as if typed (each valid design draws); saved
    // again, the file holds the same entries, for our reader and for Python's.
    void EveryWheelTypeRoundTrips() {
        for (const auto& Case : WheelCases()) {
            const QString In = PathOf("in.pdesign"), Out = PathOf("out.pdesign");
            WriteDesignFile(Case.Inputs, LocalPath(In));
            Open(In);
            QVERIFY2(Entries() == Case.Inputs, Case.Name);
            QCOMPARE(Fake.Errors, QStringList());
            Fake.Messages.clear();
            QCOMPARE(W->DrawPreview(), Case.Valid());
            if (Case.Valid()) QCOMPARE(Fake.Messages, QStringList());

            QFile::remove(Out);
            SaveAs(Out);
            QVERIFY2(ReadDesignFile(LocalPath(Out)) == Case.Inputs, Case.Name);
            QVERIFY2(testing::ReadWithPython({LocalPath(Out)}) == testing::PythonDump(Case.Inputs),
                     Case.Name);
            QCOMPARE(Fake.OfferedNames.last(), In);  // the name opened last
        }
    }

    // Opening replaces the whole design: rows of the earlier one do not linger,
    // a red box ends its error state, and the image is out of date.
    void OpeningReplacesTheDesignAndMarksTheImageOutOfDate() {
        ChooseWheelType(wtCustom);
        Retype(W->edNumTracksBox, "4");
        for (int k = 1; k <= 4; ++k)
            W->TrackBox[k]->setText("1100");
        QVERIFY(W->mnuGenerateWheelClick());
        QVERIFY(W->WheelBitmapCurrent);
        W->SetEditBoxError(ebPixIn, " > 0");

        const auto Index = WheelCase("index_large");
        WriteDesignFile(Index.Inputs, LocalPath(PathOf("index.pdesign")));
        Open(PathOf("index.pdesign"));
        QVERIFY(!W->WheelBitmapCurrent);
        QVERIFY(Entries() == Index.Inputs);
        QVERIFY(!W->InErrorState(W->edPixInBox));
        QCOMPARE(ShownRows(W->TrackBox), QString("1"));
        QVERIFY(W->lblIndexTrack->isVisibleTo(W.get()));
    }

    void BadFilesChangeNothing_data() {
        QTest::addColumn<QByteArray>("Bytes");
        QTest::addColumn<QString>("Message");  // after "The design could not be opened: PATH"
        const QByteArray Good = QByteArray::fromStdString(DesignText(TWheelInputs(), "x"));
        auto Spoiled = [&](const char* From, const char* To) {
            return QByteArray(Good).replace(From, To);
        };
        QTest::newRow("not ours") << QByteArray("{\"title\": \"a web page\"}")
                                  << " is not a Pulsedisc design file.";
        QTest::newRow("newer") << Spoiled("\"version\": 1", "\"version\": 3")
                               << " was written by a newer Pulsedisc (design version 3); this "
                                  "one reads version 2.";
        QTest::newRow("missing") << Spoiled("  \"direction\": \"cw\",\n", "")
                                 << ": the field \"direction\" is missing.";
        QTest::newRow("malformed") << Spoiled("\"tracks\": \"1\"", "\"tracks\": [1]")
                                   << ", line 5: \"tracks\" must be text in quotes.";
        QTest::newRow("binary junk") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)
                                     << " is not a Pulsedisc design file: line 1 holds bytes "
                                        "that are not text.";
        QTest::newRow("10 MB") << QByteArray()
                               << " is too large for a design file (10485760 "
                                  "bytes; a design takes at most 4 MB).";
    }
    void BadFilesChangeNothing() {
        QFETCH(QByteArray, Bytes);
        QFETCH(QString, Message);
        const QString Path = PathOf("bad.pdesign");
        QVERIFY(testing::WriteFile(Path, Bytes));
        if (Bytes.isEmpty()) QVERIFY(QFile(Path).resize(10 << 20));

        ChooseWheelType(wtUnencoded);
        Retype(W->edNumTracksBox, "2");
        Retype(W->TrackBox[1], "360");
        W->NoCodeBox[2]->click();
        QVERIFY(W->mnuGenerateWheelClick());
        const TWheelInputs Before = Entries();
        const QImage Picture = W->ThumbPicture();

        Open(Path);
        QCOMPARE(Fake.Errors, QStringList{"The design could not be opened: " + Path + Message});
        QVERIFY(Entries() == Before);
        QVERIFY(W->WheelBitmapCurrent);
        QCOMPARE(W->ThumbPicture(), Picture);
        QVERIFY(W->NoCodeBox[2]->isChecked() && W->TrackBox[2]->isReadOnly());
    }

    // A hand-edited file may hold more than a box takes: the window says what it cut.
    void EntriesLongerThanTheirBoxesAreNamed() {
        TWheelInputs Long = WheelCase("custom_long_string_blank").Inputs;
        Long.TrackTexts[4] = std::string(150000, '1');
        WriteDesignFile(Long, LocalPath(PathOf("long.pdesign")));
        Open(PathOf("long.pdesign"));
        QCOMPARE(Fake.Messages, QStringList{"Some entries of the design are longer than their "
                                            "boxes take and were cut short: Track 4."});
        QCOMPARE(W->TrackBox[4]->text().size(), W->TrackBox[4]->maxLength());
        QVERIFY(Entries().TrackTexts[1] == Long.TrackTexts[1]);
    }

    // What the user typed into a box now showing its fault message is saved,
    // not the message; replacing a file is asked first.
    void SavingKeepsTypedTextsAndAsksBeforeReplacing() {
        Retype(W->edODBox, "0.05");
        W->TrackBox[1]->setText("100");
        QVERIFY(!W->DrawPreview());
        QCOMPARE(W->edODBox->text(), QString(" > 0.1"));
        const QString Path = PathOf("typed.pdesign");
        SaveAs(Path);
        QCOMPARE(ReadDesignFile(LocalPath(Path)).ODText, std::string("0.05"));

        Retype(W->edPixInBox, "600");
        Fake.ConfirmAnswer = TConfirmResult::No;
        SaveAs(Path);
        QCOMPARE(Fake.Questions, QStringList{"typed.pdesign already exists.  Do you wish to "
                                             "overwrite it?"});
        QCOMPARE(ReadDesignFile(LocalPath(Path)).PixInText, std::string("1200"));
        Fake.ConfirmAnswer = TConfirmResult::Yes;
        SaveAs(Path);
        QCOMPARE(ReadDesignFile(LocalPath(Path)).PixInText, std::string("600"));

        // A file that cannot be written is reported.
        SaveAs(PathOf("no folder/x.pdesign"));
        QCOMPARE(Fake.Errors.size(), 1);
        QVERIFY(Fake.Errors[0].startsWith("The design could not be saved: Cannot write "));
    }

    // Exit's shortcut wins even inside an edit box, where Undo is reached for:
    // the entries come back at the next start, the settings file as it was.
    void EntriesClosedWithCtrlZComeBackAtTheNextStart() {
        const auto Custom = WheelCase("custom_long_string_blank");
        W->SetEntries(Custom.Inputs);
        Retype(W->edPixInBox, "250");
        TWheelInputs Expected = Custom.Inputs;
        Expected.PixInText = "250";
        QTest::keyClick(W->edPixInBox, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(!W->isVisible());
        QCOMPARE(QFileInfo(SettingsDir->filePath("Pulsedisc.dat")).size(), qint64(34));
        QVERIFY(ReadDesignFile(LocalPath(KeptPath())) == Expected);

        Restart();
        QVERIFY(Entries() == Expected);
        QCOMPARE(W->WheelTypeIndex(), int(wtCustom));
        QCOMPARE(ShownRows(W->TrackBox), QString("1234"));
        QVERIFY(W->NoCodeBox[3]->isChecked() && W->TrackBox[3]->isReadOnly());
        QVERIFY(!W->WheelBitmapCurrent);
        QVERIFY(W->DrawPreview());
        QCOMPARE(Fake.Messages, QStringList());
    }

    // The artwork options: one step of the history, shown under the preview,
    // saved in a version-2 design (read by us and by Python), opened again, and
    // kept for the next start; a version-1 design opens as the artwork style.
    void ArtworkOptionsAreOneStepKeptWithTheDesign() {
        const TArtworkOptions Exact{TExportStyle::Exact, -12.5, 150};
        QCOMPARE(W->lblStyle->text(), QString("Artwork style"));
        W->mnuArtworkOptions->trigger();  // cancelled: nothing changes
        QCOMPARE(Fake.OfferedArtwork.size(), 1);
        QVERIFY(Entries().Artwork == TArtworkOptions());
        Fake.ArtworkAnswer = Exact;
        W->mnuArtworkOptions->trigger();
        QVERIFY(Entries().Artwork == Exact);
        QCOMPARE(W->lblStyle->text(), QString("Exact style, -12.5 µm"));
        W->mnuUndoClick();
        QVERIFY(Entries().Artwork == TArtworkOptions());
        QCOMPARE(W->lblStyle->text(), QString("Artwork style"));
        W->mnuRedoClick();
        QVERIFY(Entries().Artwork == Exact);
        Fake.ArtworkAnswer.reset();
        W->mnuArtworkOptions->trigger();
        QVERIFY(Fake.OfferedArtwork.last() == Exact);

        const QString Out = PathOf("exact.pdesign"), Old = PathOf("old.pdesign");
        SaveAs(Out);
        QVERIFY(ReadDesignFile(LocalPath(Out)).Artwork == Exact);
        QVERIFY(testing::ReadWithPython({LocalPath(Out)}) == testing::PythonDump(Entries()));
        QVERIFY(testing::ReadFile(Out).contains("\"version\": 2,"));
        WriteDesignFile(TWheelInputs(), LocalPath(Old));
        QVERIFY(testing::ReadFile(Old).contains("\"version\": 1,"));
        Open(Old);
        QVERIFY(Entries().Artwork == TArtworkOptions());
        QCOMPARE(W->lblStyle->text(), QString("Artwork style"));
        Open(Out);
        QVERIFY(Entries().Artwork == Exact);

        QVERIFY(W->close());
        Restart();
        QVERIFY(Entries().Artwork == Exact);
        QCOMPARE(W->lblStyle->text(), QString("Exact style, -12.5 µm"));
    }

    // A kept file that cannot be read is set aside with a word to the user; the
    // window starts with the settings and keeps its entries again at close.
    void UnreadableKeptEntriesAreSetAside() {
        W->close();
        QVERIFY(
            testing::WriteFile(KeptPath(), "{\"format\": \"Pulsedisc design\", \"version\": 1,"));
        Restart();
        QCOMPARE(Fake.Messages.size(), 1);
        QVERIFY(
            Fake.Messages[0].startsWith("The entries kept from the last session could not "
                                        "be read; the window starts with the last settings."));
        QVERIFY(
            Fake.Messages[0].endsWith("The file was set aside as " + KeptPath() + ".unreadable."));
        QVERIFY2(Fake.Messages[0].contains(", line 1: the file ends before the closing '}'."),
                 qPrintable(Fake.Messages[0]));
        QVERIFY(QFile::exists(KeptPath() + ".unreadable"));
        QVERIFY(!QFile::exists(KeptPath()));
        QCOMPARE(W->edNumTracksBox->text(), QString("1"));
        QVERIFY(W->close());
        QVERIFY(ReadDesignFile(LocalPath(KeptPath())) == Entries());
        QVERIFY(testing::ReadFile(KeptPath() + ".unreadable").endsWith("\"version\": 1,"));
    }
};

QTEST_MAIN(TDesignFilesTest)
#include "test_design_files.moc"
