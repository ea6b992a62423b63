// What the window does while the user edits: key filters, error state, size
// estimate, thumbnails, Ctrl+W, tool tips, menu shortcuts, help.
#include <QAction>
#include <QClipboard>
#include <QDesktopServices>
#include <QFile>
#include <QHelpEvent>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QToolTip>
#include <QUrl>

#include "uUIHandler.h"
#include "uWindowTest.h"

using namespace pulsedisc;

// Records the URLs the program asks the desktop to open.
class TUrlCatcher : public QObject {
    Q_OBJECT
public:
    // Every URL delivered to Open, in the order it arrived.
    QList<QUrl> Urls;
public slots:
    // QDesktopServices calls this slot by the name passed to setUrlHandler, so it must remain a
    // slot taking a const QUrl reference.
    void Open(const QUrl& Url) { Urls << Url; }
};

class TInputFeedbackTest : public TWindowTest {
    Q_OBJECT
    QLineEdit* BoxNamed(const QString& Name) const {
        if (Name == "tracks") return W->edNumTracksBox;
        if (Name == "od") return W->edODBox;
        if (Name == "id") return W->edIDBox;
        if (Name == "pixin") return W->edPixInBox;
        // Any other name, "track" in the data rows, gives the first track row's box.
        return W->TrackBox[1];
    }
    bool IsRed(QLineEdit* Box) const {
        // The base colour must equal pure red exactly; any other shade counts as not red.
        return Box->palette().color(QPalette::Base) == QColor(255, 0, 0);
    }
    QImage Resource(const char* Name) const {
        // Thumbnails come from the program's Qt resources as .bmp files named by wheel type.
        return QImage(QString(":/thumbnails/%1.bmp").arg(Name));
    }
    QImage Shown() const { return W->imgThumb->pixmap().toImage(); }
    static bool SamePicture(const QImage& A, const QImage& B) {
        // Both images are converted to RGB32 first, so an indexed resource and a 32-bit pixmap
        // with the same pixels compare equal.
        return A.convertToFormat(QImage::Format_RGB32) == B.convertToFormat(QImage::Format_RGB32);
    }

private slots:
    void init() { OpenWindow(); }
    void cleanup() { CloseWindow(); }

    void FiltersTypedCharacters_data() {
        QTest::addColumn<QString>("Box");
        QTest::addColumn<QString>("Typed");
        QTest::addColumn<QString>("Expected");
        // Only the digit survives: letters, minus, comma, space, dot and carriage return are all
        // dropped from the count of tracks.
        QTest::newRow("tracks") << "tracks"
                                << "4a-, .\r"
                                << "4";
        QTest::newRow("pixels per inch") << "pixin"
                                         << "12a-, .0"
                                         << "120";
        QTest::newRow("track box") << "track"
                                   << "5x-, .0"
                                   << "50";
        // The diameter boxes keep every dot typed, even several; typing alone does not limit the
        // number to one dot.
        QTest::newRow("outer dia") << "od"
                                   << "1a-, .5.."
                                   << "1.5..";
        // The plus sign and "e" are refused, so no sign or exponent can be typed into a diameter.
        QTest::newRow("inner dia") << "id"
                                   << "0+e,.7"
                                   << "0.7";
    }
    void FiltersTypedCharacters() {
        QFETCH(QString, Box);
        QFETCH(QString, Typed);
        QLineEdit* Edit = BoxNamed(Box);
        Edit->setFocus();
        // Clearing first means that only what this row typed is compared.
        Edit->clear();
        QTest::keyClicks(Edit, Typed);
        QTEST(Edit->text(), "Expected");
    }

    void BackspaceAndEditingKeysWork() {
        W->edODBox->setFocus();
        W->edODBox->setText("2.05");
        QTest::keyClick(W->edODBox, Qt::Key_Backspace);
        QTest::keyClick(W->edODBox, Qt::Key_Home);
        QTest::keyClick(W->edODBox, Qt::Key_Delete);
        // From "2.05", Backspace removes the 5 and gives "2.0"; Home then Delete removes the 2,
        // leaving ".0".
        QCOMPARE(W->edODBox->text(), QString(".0"));
    }

    // A paste, by either key, keeps what typing would let in; a custom string
    // keeps its 1s and 0s.
    void PasteTakesWhatTypingWould_data() {
        QTest::addColumn<QString>("Box");
        QTest::addColumn<int>("WheelType");
        QTest::addColumn<QString>("Clipboard");
        QTest::addColumn<QString>("Expected");
        QTest::newRow("tracks") << "tracks" << int(wtUnencoded) << "3 tracks." << "3";
        QTest::newRow("pixels per inch") << "pixin" << int(wtUnencoded) << "1,200 dpi" << "1200";
        QTest::newRow("outer dia") << "od" << int(wtUnencoded) << "d = 2.5in" << "2.5";
        // The leading minus and the trailing newline are dropped, as typing would drop them.
        QTest::newRow("inner dia") << "id" << int(wtUnencoded) << "-0.75\n" << "0.75";
        QTest::newRow("cell count") << "track" << int(wtUnencoded) << "1 024 cells" << "1024";
        // Only 1 and 0 survive: the 1101 and 0010 groups, then 11, with the x, the 2 and the comma
        // dropped before the final 0, give "11010010110".
        QTest::newRow("custom string")
            << "track" << int(wtCustom) << "1101 0010\r\n11x2,0" << "11010010110";
    }
    void PasteTakesWhatTypingWould() {
        QFETCH(QString, Box);
        QFETCH(int, WheelType);
        QFETCH(QString, Clipboard);
        ChooseWheelType(WheelType);
        QLineEdit* Edit = BoxNamed(Box);
        QGuiApplication::clipboard()->setText(Clipboard);
        // Both paste shortcuts are tried, each on a cleared box.
        for (const QKeyCombination Key :
             {Qt::CTRL | Qt::Key_V, Qt::SHIFT | Qt::Key_Insert}) {
            Edit->setFocus();
            Edit->clear();
            // Setting the flag before each paste lets the check after it prove that this paste
            // alone marked the image out of date.
            W->WheelBitmapCurrent = true;
            QTest::keyClick(Edit, Key.key(), Key.keyboardModifiers());
            QTEST(Edit->text(), "Expected");
            QVERIFY(!W->WheelBitmapCurrent);
        }
    }

    void ContextMenuPasteIsFilteredToo() {
        ChooseWheelType(wtCustom);
        QGuiApplication::clipboard()->setText("10 01");
        QLineEdit* Edit = W->TrackBox[1];
        Edit->clear();
        // The zero-delay timer fires inside the context menu's own event loop: it finds the open
        // popup, triggers the item whose text begins with "&Paste" and closes the menu, so
        // sendEvent can return.
        QTimer::singleShot(0, this, [] {
            auto* Menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(Menu);
            for (QAction* Item : Menu->actions())
                if (Item->text().startsWith("&Paste")) Item->trigger();
            Menu->close();
        });
        QContextMenuEvent Event(QContextMenuEvent::Mouse, Edit->rect().center(),
                                Edit->mapToGlobal(Edit->rect().center()));
        QApplication::sendEvent(Edit, &Event);
        // The space in "10 01" is filtered out even on this path.
        QCOMPARE(Edit->text(), QString("1001"));
    }

    // Ctrl+A, Ctrl+C, Ctrl+X and Ctrl+V in every kind of box.
    void StandardEditingKeysWork_data() {
        QTest::addColumn<QString>("Box");
        for (const char* Box : {"tracks", "od", "id", "pixin", "track"}) QTest::newRow(Box) << Box;
    }
    void StandardEditingKeysWork() {
        QFETCH(QString, Box);
        QLineEdit* Edit = BoxNamed(Box);
        Edit->setFocus();
        // An empty box gets "2", a character every kind of box accepts.
        const QString Text = Edit->text().isEmpty() ? QString("2") : Edit->text();
        Edit->setText(Text);
        // Deselecting first means the selection checked next comes from Ctrl+A alone.
        Edit->deselect();
        QTest::keyClick(Edit, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(Edit->selectedText(), Text);
        // Clearing the clipboard keeps an earlier test's text from passing the copy check.
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(Edit, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), Text);
        QTest::keyClick(Edit, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(Edit->text(), QString());
        QTest::keyClick(Edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(Edit->text(), Text);
    }

    void EveryKeystrokeMarksTheImageOutOfDate_data() {
        QTest::addColumn<QString>("Box");
        QTest::addColumn<QString>("Typed");
        // Even a refused character marks the image out of date, so the rule covers every keystroke
        // and not only accepted ones.
        QTest::newRow("refused letter") << "id"
                                        << "a";
        QTest::newRow("accepted digit") << "id"
                                        << "5";
        QTest::newRow("refused dot") << "pixin"
                                     << ".";
        QTest::newRow("track digit") << "track"
                                     << "7";
    }
    void EveryKeystrokeMarksTheImageOutOfDate() {
        QFETCH(QString, Box);
        QFETCH(QString, Typed);
        QLineEdit* Edit = BoxNamed(Box);
        Edit->setFocus();
        W->WheelBitmapCurrent = true;
        QTest::keyClicks(Edit, Typed);
        QVERIFY(!W->WheelBitmapCurrent);
    }

    void EditsWithoutATypedCharacterMarkTheImageOutOfDate() {
        // Otherwise a save after a print would write the image of the old entries.
        QGuiApplication::clipboard()->setText("9");
        W->edIDBox->setFocus();
        // home(false) puts the caret at the start without selecting, so Delete removes the first
        // character of the default "0.5".
        W->edIDBox->home(false);
        W->WheelBitmapCurrent = true;
        QTest::keyClick(W->edIDBox, Qt::Key_Delete);
        QCOMPARE(W->edIDBox->text(), QString(".5"));
        QVERIFY(!W->WheelBitmapCurrent);
        W->TrackBox[1]->setFocus();
        W->WheelBitmapCurrent = true;
        // Shift+Insert pastes the "9" set above into the first track box, another edit made
        // without typing a character.
        QTest::keyClick(W->TrackBox[1], Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(W->TrackBox[1]->text(), QString("9"));
        QVERIFY(!W->WheelBitmapCurrent);
    }

    void InputChangesMarkTheImageOutOfDate() {
        W->edNumTracksBox->setText("2");
        // The flag is set again before each change, so each change is checked on its own.
        const std::vector<std::function<void()>> Changes = {
            [&] { ChooseWheelType(wtCustom); },
            [&] { Click(W->NoCodeBox[2]); },
            [&] { ChooseWheelType(wtBinary); },
            [&] { QTest::mouseClick(W->rgpDirection->Button(1), Qt::LeftButton); },
            [&] { Click(W->cbxNegImage); },
        };
        for (const auto& Change : Changes) {
            W->WheelBitmapCurrent = true;
            Change();
            QVERIFY(!W->WheelBitmapCurrent);
        }
    }

    void FaultMarksTheBoxUntilClicked() {
        // An outer diameter of 0 fails validation; the box turns red with white text, its entry is
        // replaced by the hint " > 0.1", the size estimate empties and no message box appears.
        W->edODBox->setText("0");
        Click(W->btnValidate);
        QVERIFY(IsRed(W->edODBox));
        QCOMPARE(W->edODBox->palette().color(QPalette::Text), QColor(Qt::white));
        QCOMPARE(W->edODBox->text(), QString(" > 0.1"));
        QCOMPARE(W->edBMPSizeBox->text(), QString());
        QVERIFY(Fake.Messages.isEmpty());

        // Tabbing in and typing leave it red; validating again fails at the same box.
        W->cbxNegImage->setFocus();
        // Three Backtabs from the Negative box reach the outer diameter box, so this test depends
        // on the window's tab order.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), W->edODBox);
        QTest::keyClicks(W->edODBox, "3");
        QVERIFY(IsRed(W->edODBox));
        Click(W->btnValidate);
        QVERIFY(IsRed(W->edODBox));

        // A click into the red box restores the application's base colour and black text and
        // clears the hint, leaving the box empty.
        Click(W->edODBox);
        QVERIFY(!IsRed(W->edODBox));
        QCOMPARE(W->edODBox->palette().color(QPalette::Base),
                 QApplication::palette(W->edODBox).color(QPalette::Base));
        QCOMPARE(W->edODBox->palette().color(QPalette::Text), QColor(Qt::black));
        QCOMPARE(W->edODBox->text(), QString());

        // A click into a box that is not red changes nothing.
        Click(W->edIDBox);
        // The inner diameter box was not red, so its default entry stays.
        QCOMPARE(W->edIDBox->text(), QString("0.5"));
    }

    // A bad character in a long custom string: the message as always, the box
    // red with the entry kept, the caret on the character; a click ends the red.
    void TrackFaultMarksTheBoxAndPlacesTheCaret_data() {
        QTest::addColumn<int>("At");
        // The first, a middle and the last of the 2500 characters.
        QTest::newRow("start") << 0;
        QTest::newRow("middle") << 1234;
        QTest::newRow("end") << 2499;
    }
    void TrackFaultMarksTheBoxAndPlacesTheCaret() {
        QFETCH(int, At);
        ChooseWheelType(wtCustom);
        // Retyping the count to 3 sets up three track rows.
        Retype(W->edNumTracksBox, "3");
        QString Long(2500, '1');
        Long[At] = 'x';
        W->TrackBox[1]->setText("10");
        W->TrackBox[2]->setText(Long);
        W->TrackBox[3]->setText("0011");
        Click(W->btnValidate);
        // The message names only the fault class; the track and the character go in the details.
        QCOMPARE(Fake.Messages, QStringList{"Missing or invalid track data"});
        // The specified text stands alone; which track and character goes under it.
        QCOMPARE(Fake.Details,
                 QStringList{QString("Track 2: character %1 is 'x'; a custom string holds "
                                     "only 1 and 0.")
                                 .arg(At + 1)});
        // The detail counts characters from 1 while the caret position counts from 0, so for At
        // 1234 it names character 1235 and the caret stands at 1234, just before the bad
        // character.
        QVERIFY(IsRed(W->TrackBox[2]));
        QCOMPARE(W->TrackBox[2]->palette().color(QPalette::Text), QColor(Qt::white));
        QVERIFY(!IsRed(W->TrackBox[1]) && !IsRed(W->TrackBox[3]));
        QCOMPARE(W->TrackBox[2]->text(), Long);
        QCOMPARE(QApplication::focusWidget(), W->TrackBox[2]);
        QCOMPARE(W->TrackBox[2]->cursorPosition(), At);

        Click(W->TrackBox[2]);
        QVERIFY(!IsRed(W->TrackBox[2]));
        QCOMPARE(W->TrackBox[2]->palette().color(QPalette::Base),
                 QApplication::palette(W->TrackBox[2]).color(QPalette::Base));
        // Clearing the red keeps the custom string, unlike the diameter box, whose hint is
        // emptied.
        QCOMPARE(W->TrackBox[2]->text(), Long);
        // Replacing the bad character with a 0 makes every row valid, so validating again shows no
        // message.
        Long[At] = '0';
        W->TrackBox[2]->setText(Long);
        Fake.Messages.clear();
        Click(W->btnValidate);
        QCOMPARE(Fake.Messages, QStringList());
    }

    // A missing count points at its box; setting the rows up again ends the red.
    void MissingCountMarksItsBoxUntilTheRowsChange() {
        Retype(W->edNumTracksBox, "2");
        W->TrackBox[1]->setText("16");
        Click(W->btnValidate);
        QCOMPARE(Fake.Messages, QStringList{"Missing or invalid track data"});
        QCOMPARE(Fake.Details, QStringList{"Track 2 is empty."});
        QVERIFY(IsRed(W->TrackBox[2]));
        QCOMPARE(QApplication::focusWidget(), W->TrackBox[2]);
        // Changing the count rebuilds the rows, and the red on row 2 ends with it.
        Retype(W->edNumTracksBox, "3");
        QVERIFY(!IsRed(W->TrackBox[2]));
    }

    void ErrorForAnUnknownBoxDoesNothing() {
        // Neither 5 nor 0 may colour any of the four boxes or put the text into them.
        W->SetEditBoxError(5, "x");
        W->SetEditBoxError(0, "x");
        for (QLineEdit* Box : {W->edNumTracksBox, W->edODBox, W->edIDBox, W->edPixInBox}) {
            QVERIFY(!IsRed(Box));
            QVERIFY(Box->text() != "x");
        }
    }

    void FaultsShownInMessageBoxes_data() {
        QTest::addColumn<QString>("OD");
        QTest::addColumn<QString>("ID");
        QTest::addColumn<QString>("PixIn");
        QTest::addColumn<QString>("Cells");
        QTest::addColumn<QString>("Message");
        // clang-format off
        QTest::newRow("id") << "2" << "2" << "1200" << "16" << "OD must be greater than ID";
        QTest::newRow("size") << "2" << "0.5" << "14401" << "16" << "Too large!  Reduce OD or Pixels per inch.";
        QTest::newRow("small") << "2" << "0.5" << "9" << "16" << "Too small!  Increase OD or Pixels per inch.";
        QTest::newRow("track") << "2" << "0.5" << "1200" << "" << "Missing or invalid track data";
        // The expected text comes from TooManyCellsText for track 1 of an unencoded wheel, so the
        // check stays in step with the program's wording.
        QTest::newRow("cells") << "2" << "0.5" << "1200" << "100001"
                               << QString::fromStdString(TooManyCellsText(1, wtUnencoded));
        // clang-format on
    }
    void FaultsShownInMessageBoxes() {
        QFETCH(QString, OD);
        QFETCH(QString, ID);
        QFETCH(QString, PixIn);
        QFETCH(QString, Cells);
        QFETCH(QString, Message);
        W->edODBox->setText(OD);
        W->edIDBox->setText(ID);
        W->edPixInBox->setText(PixIn);
        W->TrackBox[1]->setText(Cells);
        // The thumbnail before validation is kept, so the check below can show that a failed
        // validation leaves it unchanged.
        const QImage Before = Shown();
        Click(W->btnValidate);
        QCOMPARE(Fake.Messages, QStringList{Message});
        QCOMPARE(Shown(), Before);  // a failed validation leaves the thumbnail
    }

    void SizeEstimateFollowsTheSizeEntries() {
        W->edODBox->setText("2.0");
        W->edPixInBox->setText("1200");
        // The expected values agree with (OD × pixels per inch)² / 8 / 1,000,000 at one decimal:
        // 2400² / 8 = 720,000 gives 0.7, 28800² / 8 = 103,680,000 gives 103.7 and 450² / 8 =
        // 25,312 gives 0.0.
        QCOMPARE(W->edBMPSizeBox->text(), QString("0.7"));
        W->edPixInBox->setText("14400");
        QCOMPARE(W->edBMPSizeBox->text(), QString("103.7"));
        W->edPixInBox->setText("");
        // An empty entry, like the two-dot "1.5." below, leaves no estimate.
        QCOMPARE(W->edBMPSizeBox->text(), QString());
        W->edPixInBox->setText("300");
        W->edODBox->setText("1.5");
        QCOMPARE(W->edBMPSizeBox->text(), QString("0.0"));
        W->edODBox->setText("1.5.");
        QCOMPARE(W->edBMPSizeBox->text(), QString());
    }

    void ThumbnailFollowsTheWheelType() {
        QVERIFY(!Resource("UNC").isNull());
        QVERIFY(SamePicture(Shown(), Resource("UNC")));
        // The names are indexed by wheel type number, so their order must match the numbers that
        // ChooseWheelType takes.
        const char* Names[] = {"UNC", "IDX", "TWO", "GRA", "BIN", "CUS"};
        // This order moves away from the type shown at each step and ends back at type 0, the
        // default.
        for (int Type : {5, 1, 2, 3, 4, 0}) {
            ChooseWheelType(Type);
            QVERIFY2(SamePicture(Shown(), Resource(Names[Type])), Names[Type]);
        }
        // All six differ and use only black, white and light cyan.
        for (int a = 0; a < 6; ++a) {
            const QImage Image = Resource(Names[a]);
            QCOMPARE(Image.size(), QSize(144, 144));
            // The resources load as 144 by 144 images with an 8-bit palette.
            QCOMPARE(Image.format(), QImage::Format_Indexed8);
            for (int y = 0; y < 144; ++y)
                for (int x = 0; x < 144; ++x) {
                    const QRgb c = Image.pixel(x, y);
                    QVERIFY(c == qRgb(0, 0, 0) || c == qRgb(255, 255, 255) ||
                            c == qRgb(192, 255, 255));
                }
            // Each pair is compared once, so every two thumbnails must differ.
            for (int b = a + 1; b < 6; ++b)
                QVERIFY(Resource(Names[a]) != Resource(Names[b]));
        }
    }

    void PreviewReplacesTheThumbnailUntilTheTypeChanges() {
        // With a valid cell count, validation draws a preview of the wheel in place of the type's
        // thumbnail.
        Retype(W->TrackBox[1], "16");
        Click(W->btnValidate);
        QVERIFY(Fake.Messages.isEmpty());
        const QImage Preview = Shown();
        QCOMPARE(Preview.size(), QSize(144, 144));
        QVERIFY(!SamePicture(Preview, Resource("UNC")));
        // The hub's cross runs through the centre: black there; the corner is outside the disc.
        QCOMPARE(Preview.pixel(72, 72), qRgb(0, 0, 0));
        QCOMPARE(Preview.pixel(1, 1), qRgb(255, 255, 255));
        ChooseWheelType(wtCustom);
        QVERIFY(SamePicture(Shown(), Resource("CUS")));
    }

    // Ctrl+W on a check box: one preview, so one message for a fault.
    void CtrlWOnACheckBoxShowsOneMessage_data() {
        QTest::addColumn<int>("Row");  // 0: the Negative box, else a No Code box
        QTest::newRow("Negative") << 0;
        QTest::newRow("No Code") << 2;
    }
    void CtrlWOnACheckBoxShowsOneMessage() {
        QFETCH(int, Row);
        Retype(W->edNumTracksBox, "2");
        // The outer diameter keeps its default of 2.0, so 3.0 makes validation fail.
        Retype(W->edIDBox, "3.0");  // greater than the outer diameter
        QCheckBox* Box = Row == 0 ? W->cbxNegImage : W->NoCodeBox[Row];
        Box->setFocus();
        QCOMPARE(QApplication::focusWidget(), Box);
        // A real message box takes the focus, and the window system gives it
        // back only later: the window has none while the key goes on.
        Fake.OnMessage = [] {
            if (QWidget* Focus = QApplication::focusWidget()) Focus->clearFocus();
        };
        QTest::keyClick(Box, Qt::Key_W, Qt::ControlModifier);
        QCOMPARE(Fake.Messages, QStringList{"OD must be greater than ID"});
    }

    void CtrlWPreviewsFromAnyBoxAndTypesNothing() {
        Retype(W->TrackBox[1], "16");
        // Choosing the gray type before each round resets the thumbnail, so each round must draw a
        // fresh preview of its own.
        for (Qt::KeyboardModifiers Mods : {Qt::KeyboardModifiers(Qt::ControlModifier),
                                           Qt::ControlModifier | Qt::ShiftModifier}) {
            ChooseWheelType(wtGray);
            W->edODBox->setFocus();
            QTest::keyClick(W->edODBox, Qt::Key_W, Mods);
            QVERIFY(!SamePicture(Shown(), Resource("GRA")));
            // No "w" reaches the box under either modifier.
            QCOMPARE(W->edODBox->text(), QString("2.0"));
        }
        W->edPixInBox->setFocus();
        // Without Ctrl, W is only a letter, and the pixels per inch box refuses it.
        QTest::keyClick(W->edPixInBox, Qt::Key_W);
        QCOMPARE(W->edPixInBox->text(), QString("1200"));
    }

    void ToolTipsSwitchOffEveryHint() {
        W->edNumTracksBox->setText("3");
        // A tool-tip help event is sent at 2, 2 in the control, and the visible tip's text is
        // read; no visible tip gives an empty string.
        const auto AskHint = [](QWidget* Control) {
            QHelpEvent Event(QEvent::ToolTip, QPoint(2, 2), Control->mapToGlobal(QPoint(2, 2)));
            QApplication::sendEvent(Control, &Event);
            return QToolTip::isVisible() ? QToolTip::text() : QString();
        };
        const QString CellsHint = "Enter the desired number of cells";
        const QString ODHint =
            "The outer diameter, inches.decimal, must be greater than inner diameter";
        QVERIFY(W->mnuToolTips->isChecked());
        QCOMPARE(AskHint(W->TrackBox[2]), CellsHint);
        W->mnuToolTips->trigger();
        // Switching tool tips off through the menu sets ShowToolTips to 0 and unchecks the item.
        QCOMPARE(W->ShowToolTips, uint8_t(0));
        QVERIFY(!W->mnuToolTips->isChecked());
        QVERIFY(AskHint(W->edODBox) != ODHint);
        W->mnuToolTips->trigger();
        QVERIFY(W->mnuToolTips->isChecked());
        QCOMPARE(AskHint(W->edODBox), ODHint);
        QCOMPARE(AskHint(W->TrackBox[2]), CellsHint);
        // Re-enabled hints include the rebuilt track rows, which show theirs for 9000 ms.
        QCOMPARE(W->TrackBox[2]->toolTipDuration(), 9000);
    }

    void MenuShortcutsWorkInsideEditBoxes() {
        Retype(W->TrackBox[1], "16");
        W->edODBox->setFocus();
        // Ctrl+S in an edit box opens the save dialog once, counted by the fake, instead of being
        // handled by the box.
        QTest::keyClick(W->edODBox, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(Fake.SaveDialogs, 1);
        W->edIDBox->setFocus();
        QTest::keyClicks(W->edIDBox, "1");
        // Ctrl+Z reaches the Exit action rather than undoing the typed "1", so the window closes.
        QTest::keyClick(W->edIDBox, Qt::Key_Z, Qt::ControlModifier);  // Exit, not undo
        QVERIFY(!W->isVisible());
    }

    void HelpOpensTheFileBesideTheProgram() {
        // Only a help file of that name beside the program is opened this way.
        const QString HelpFile = QCoreApplication::applicationDirPath() + "/PulsediscHelp.chm";
        QFile(HelpFile).open(QIODevice::WriteOnly);
        // The guard removes the file even when a check fails and the test returns early.
        const auto Remove = qScopeGuard([&] { QFile::remove(HelpFile); });
        TUrlCatcher Catcher;
        // File URLs go to the catcher instead of a real viewer; the handler is removed right after
        // F1, so no later test opens files through it.
        QDesktopServices::setUrlHandler("file", &Catcher, "Open");
        W->edODBox->setFocus();
        QTest::keyClick(W->edODBox, Qt::Key_F1);
        QDesktopServices::unsetUrlHandler("file");
        // F1 asks the desktop to open exactly one URL, and it is the help file beside the program.
        QCOMPARE(Catcher.Urls.size(), 1);
        QCOMPARE(Catcher.Urls[0].toLocalFile(),
                 QCoreApplication::applicationDirPath() + "/PulsediscHelp.chm");
    }
};

QTEST_MAIN(TInputFeedbackTest)
#include "test_input_feedback.moc"
