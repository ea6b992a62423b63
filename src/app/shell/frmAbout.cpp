/*
 * Builds the fixed-size About box from labels placed by hand and an OK button that accepts it.
 * Title lines are sized to their text and centred on the box's middle column; the other lines sit
 * at a fixed left margin. The dialog's event filter turns a left-button release on the link label
 * into lblURLClick. That reads the address from the label's tool tip and hands it to a replaceable
 * hook, or to the desktop when the hook is empty.
 */
#include "frmAbout.h"

#include <QDesktopServices>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include "uFonts.h"
#include "uVersion.h"

namespace pulsedisc {

namespace {

constexpr const char* LinkTarget = "https://en.wikipedia.org/wiki/Rotary_encoder";
constexpr int ClientWidth = 341;
constexpr int ClientHeight = 310;
// The title lines are centred on the box, whatever the length of their text.
constexpr int TitleAxis = ClientWidth / 2;

// "Version 1.0.0 --  June, 2008": the version and the month of its release.
QString VersionLine() {
    static const char* const MonthNames[] = {"January", "February", "March",     "April",
                                             "May",     "June",     "July",      "August",
                                             "September", "October", "November", "December"};
    const QString Date = QString::fromLatin1(ReleaseDate.data(), qsizetype(ReleaseDate.size()));
    // Characters 5 and 6 of the date are read as the month, so "06" gives 6 and so MonthNames[5],
    // June. Text that is not a number from 1 to 12 leaves the name empty rather than reading past
    // the table.
    const int Month = Date.mid(5, 2).toInt();
    const QString MonthName = Month >= 1 && Month <= 12 ? QString::fromLatin1(MonthNames[Month - 1])
                                                        : QString();
    return QStringLiteral("Version %1 --  %2, %3")
        .arg(QString::fromLatin1(ProgramVersion.data(), qsizetype(ProgramVersion.size())),
             MonthName, Date.left(4));
}

// One hook shared by every About box; while it holds an empty function, links go to the desktop.
TAbout::TOpenUrl& OpenUrlHook() {
    static TAbout::TOpenUrl Hook;
    return Hook;
}

// The label is sized to its text before it is placed, so callers that centre it can use its width.
QLabel* MakeLabel(QWidget* Parent, const QString& Text, int Left, int Top) {
    auto* Label = new QLabel(Text, Parent);
    Label->adjustSize();
    Label->move(Left, Top);
    return Label;
}

QLabel* MakeTitleLabel(QWidget* Parent, const QString& Text, int Top) {
    QLabel* Label = MakeLabel(Parent, Text, 0, Top);
    // Centring needs the measured width, so the label is moved a second time. A 120-pixel label
    // lands at 170 - 60 = 110.
    Label->move(TitleAxis - Label->width() / 2, Top);
    return Label;
}

void SetTextColour(QLabel* Label, const QColor& Colour) {
    QPalette Palette = Label->palette();
    Palette.setColor(QPalette::WindowText, Colour);
    Label->setPalette(Palette);
}

}  // namespace

TAbout::TAbout(QWidget* Parent)
    : QDialog(Parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("About"));
    setWindowTitle(QStringLiteral("About Pulsedisc Generator..."));
    setFont(TahomaFont(11));
    setFixedSize(ClientWidth, ClientHeight);

    Label2 = new QLabel(QStringLiteral("Pulsedisc Generator"), this);
    Label2->setFont(TahomaFont(13, TFontWeight::Bold));
    SetTextColour(Label2, QColor(0x80, 0x00, 0x00));  // maroon
    Label2->adjustSize();
    // Label2 is centred by hand here because its larger bold font must be set before adjustSize
    // measures it.
    Label2->move(TitleAxis - Label2->width() / 2, 28);

    Label1 = MakeTitleLabel(this, VersionLine(), 54);
    Label3 =
        MakeTitleLabel(this, QStringLiteral("Copyright (c) the Pulsedisc Generator authors"), 70);

    lblURL = new QLabel(QString::fromLatin1(LinkTarget), this);
    QFont LinkFont = TahomaFont(11);
    LinkFont.setUnderline(true);
    lblURL->setFont(LinkFont);
    SetTextColour(lblURL, QColor(0x00, 0x00, 0x80));  // navy
    lblURL->setCursor(Qt::PointingHandCursor);
    lblURL->setToolTip(QString::fromLatin1(LinkTarget));
    lblURL->adjustSize();
    lblURL->move(TitleAxis - lblURL->width() / 2, 86);
    // Clicks reach lblURLClick only through eventFilter, since a QLabel has no clicked signal.
    lblURL->installEventFilter(this);

    Label5 = MakeLabel(this, QStringLiteral("Free software under the MIT licence."), 16, 126);
    Label6 =
        MakeLabel(this, QStringLiteral("Provided as is, without warranty of any kind."), 16, 141);
    Label7 = MakeLabel(this, QStringLiteral("The wheel images you make belong to you."), 16, 156);

    Label9 =
        MakeLabel(this, QStringLiteral("Gray code after Frank Gray, patented in 1953."), 16, 182);
    Label10 = MakeLabel(this, QStringLiteral("Built with the Qt toolkit."), 16, 197);
    Label4 = MakeLabel(this, QStringLiteral("Thanks to the encoder-building community."), 16, 212);

    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setGeometry(133, 256, 75, 25);
    // Enter and Space work while OK has the focus, as on any focused button,
    // but the box has no default or cancel button of its own.
    btnOK->setDefault(false);
    btnOK->setAutoDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    btnOK->setFocus();
}

void TAbout::SetOpenUrl(TOpenUrl Replacement) {
    OpenUrlHook() = std::move(Replacement);
}

void TAbout::lblURLClick(QObject* Sender) {
    const auto* Label = qobject_cast<QLabel*>(Sender);
    if (!Label) return;
    const QUrl Url(Label->toolTip());
    // What the desktop does with the link is its own affair; a failure is not reported.
    if (OpenUrlHook())
        OpenUrlHook()(Url);
    else
        QDesktopServices::openUrl(Url);
}

bool TAbout::eventFilter(QObject* Watched, QEvent* Event) {
    // Only a left-button release while the pointer is still inside the label counts, so pressing
    // on the link and dragging off it opens nothing.
    if (Watched == lblURL && Event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(Event)->button() == Qt::LeftButton &&
        lblURL->rect().contains(static_cast<QMouseEvent*>(Event)->position().toPoint())) {
        lblURLClick(lblURL);
        // Returning true keeps the release from reaching the label itself.
        return true;
    }
    return QDialog::eventFilter(Watched, Event);
}

}  // namespace pulsedisc
