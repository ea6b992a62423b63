/*
 * Builds and runs the Wheel Check window. The constructor makes the controls, gives the view the
 * image and puts the report's printer resolution in the spin box. ShowReport then fills the
 * verdict, the track tables and the findings list, and hands the view one mark per finding in the
 * list's order, so a row number also names its mark. A finding chosen in the list becomes an image
 * point through FindingPoint and a zoom from its track's cell size. A new printer resolution
 * reruns CheckWheel on the same image and design and refills everything through ShowReport.
 */
#include "frmWheelCheck.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "uBusyCursor.h"
#include "uCheckText.h"
#include "uDrawWheel.h"
#include "uWheelView.h"

namespace pulsedisc {

namespace {

// Minimum width of the report column and minimum side of the square wheel view, in screen pixels.
constexpr int ReportWidth = 430;
constexpr int ViewSide = 640;
// A finding is shown with about this many cells of its track across the view,
// but never less than four times the whole-wheel zoom nor more than 16.
constexpr double CellsAcross = 6.0;
constexpr double FindingZoomOverWhole = 4.0;
constexpr double FindingMaxZoom = 16.0;

// Report texts are escaped before they go into the rich text, so a < or & in them shows as
// written.
QString Html(const std::string& Text) {
    return QString::fromStdString(Text).toHtmlEscaped();
}

}  // namespace

TWheelCheck::TWheelCheck(const TBitmap& Image, const TWheelDesign& Design, TCheckReport Report,
                         QWidget* Parent)
    : QDialog(Parent), FImage(Image), FDesign(Design), FReport(std::move(Report)) {
    setWindowTitle(QStringLiteral("Wheel Check"));
    CreateControls();
    imgWheel->SetImage(&FImage);
    // If this moves the spin box off 0, it signals edPrinterDpiChange, which finds the report's
    // own resolution and returns without a second check.
    edPrinterDpi->setValue(FReport.PrinterDpi);
    ShowReport();
}

void TWheelCheck::CreateControls() {
    lblVerdict = new QLabel(this);
    lblVerdict->setWordWrap(true);
    QFont Bold = lblVerdict->font();
    Bold.setBold(true);
    lblVerdict->setFont(Bold);

    txtTracks = new QTextBrowser(this);
    txtTracks->setMinimumWidth(ReportWidth);

    lstFindings = new QListWidget(this);
    lstFindings->setWordWrap(true);
    lstFindings->setToolTip("Click a finding to see it on the wheel.");
    connect(lstFindings, &QListWidget::currentRowChanged, this, &TWheelCheck::lstFindingsClick);
    // Clicks are followed too: a click on the row already current changes no row, yet still takes
    // the view there.
    connect(lstFindings, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* Item) { lstFindingsClick(lstFindings->row(Item)); });

    lblPrinterDpi = new QLabel("Printer resolution:", this);
    edPrinterDpi = new QSpinBox(this);
    edPrinterDpi->setRange(0, MaxPrinterDpi);
    edPrinterDpi->setSingleStep(300);
    edPrinterDpi->setSuffix(" dpi");
    edPrinterDpi->setSpecialValueText("none");
    // Without keyboard tracking, the value (and so the check) changes only when typing is
    // finished, not at each digit.
    edPrinterDpi->setKeyboardTracking(false);
    edPrinterDpi->setToolTip(
        "Warn about runs narrower than two dots of a printer of this resolution.");
    lblPrinterDpi->setBuddy(edPrinterDpi);
    connect(edPrinterDpi, &QSpinBox::valueChanged, this, &TWheelCheck::edPrinterDpiChange);
    // Enter there takes the resolution typed; it does not press Close.
    edPrinterDpi->installEventFilter(this);

    imgWheel = new TWheelView(this);
    imgWheel->setMinimumSize(ViewSide, ViewSide);
    imgWheel->setToolTip(
        "The full-size image: the mouse wheel zooms, dragging moves it; + and - zoom, 0 shows "
        "the whole wheel, 1 one pixel a pixel.");
    connect(imgWheel, &TWheelView::ViewChanged, this, &TWheelCheck::imgWheelChange);

    btnWhole = new QPushButton("Whole Wheel", this);
    connect(btnWhole, &QPushButton::clicked, imgWheel, &TWheelView::ShowWhole);
    btnActualSize = new QPushButton("1:1", this);
    connect(btnActualSize, &QPushButton::clicked, this,
            [this] { imgWheel->ShowAt(imgWheel->Centre(), 1.0); });
    lblZoom = new QLabel(this);
    btnClose = new QPushButton("Close", this);
    // As the default button, Close would take Enter from anywhere in the dialog, which is why the
    // spin box filters that key.
    btnClose->setDefault(true);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);

    auto* PrinterRow = new QHBoxLayout;
    PrinterRow->addWidget(lblPrinterDpi);
    PrinterRow->addWidget(edPrinterDpi);
    PrinterRow->addStretch();
    auto* Left = new QVBoxLayout;
    Left->addWidget(lblVerdict);
    Left->addWidget(txtTracks, 3);
    Left->addWidget(new QLabel("Findings (click one to see it on the wheel):", this));
    Left->addWidget(lstFindings, 2);
    Left->addLayout(PrinterRow);

    auto* ViewRow = new QHBoxLayout;
    ViewRow->addWidget(btnWhole);
    ViewRow->addWidget(btnActualSize);
    ViewRow->addWidget(lblZoom);
    ViewRow->addStretch();
    ViewRow->addWidget(btnClose);
    auto* Right = new QVBoxLayout;
    Right->addWidget(imgWheel, 1);
    Right->addLayout(ViewRow);

    auto* Columns = new QHBoxLayout(this);
    Columns->addLayout(Left);
    Columns->addLayout(Right, 1);
}

QPointF TWheelCheck::FindingPoint(const TCheckFinding& Finding) const {
    const TWheelGeometry G = WheelGeometry(FDesign, FImage.Width());
    // Angles are in degrees, counter-clockwise from the right. y is subtracted because image rows
    // grow downwards, so 90° with radius 100 lands 100 pixels straight above the centre.
    const double Radians = Finding.Angle * std::numbers::pi / 180.0;
    // Pixel centres lie at .5: the point is the middle of the pixel read there.
    return QPointF(G.CentreX + 0.5 + Finding.Radius * std::cos(Radians),
                   G.CentreY + 0.5 - Finding.Radius * std::sin(Radians));
}

void TWheelCheck::ShowReport() {
    const bool Ok = FReport.ReadsAsDesigned();
    lblVerdict->setText(QString::fromStdString(CheckVerdictText(FReport)));
    lblVerdict->setStyleSheet(Ok ? "color: #006000" : "color: #b00000");

    QString Text = "<p>Style: " + Html(ArtworkOptionsText(FReport.Artwork)) + "</p>";
    for (const TTrackCheck& Track : FReport.Tracks) {
        Text += "<p><b>" + Html(TrackHeading(Track)) + "</b>";
        // A blank track gets its heading only, with no summary or figures table.
        if (Track.State == TTrackState::Blank) {
            Text += "</p>";
            continue;
        }
        Text += "<br>" + Html(TrackSummary(Track));
        if (const std::string Edges = TrackEdgesText(Track); !Edges.empty())
            Text += "<br>" + Html(Edges);
        Text += "</p>";
        Text +=
            "<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">"
            "<tr><th></th><th>mid-track</th><th>inner edge</th></tr>";
        for (const TFigureRow& Row : TrackFigureRows(Track))
            Text += "<tr><td>" + Html(Row.Name) + "</td><td align=\"right\">" + Html(Row.Mid) +
                    "</td><td align=\"right\">" + Html(Row.Inner) + "</td></tr>";
        Text += "</table>";
    }
    if (FReport.Code.Kind != TCodeKind::None) Text += "<p>" + Html(FReport.Code.Summary) + "</p>";
    if (const std::string Edges = EdgeAdviceText(FReport); !Edges.empty())
        Text += "<p>" + Html(Edges) + "</p>";
    txtTracks->setHtml(Text);

    // Signals are held off while the list is rebuilt, so clearing and refilling it neither runs
    // the selection handler nor moves the view.
    lstFindings->blockSignals(true);
    lstFindings->clear();
    std::vector<TViewMark> Marks;
    for (const TCheckFinding& F : FReport.Findings) {
        const bool Fault = F.Severity == TSeverity::Fault;
        auto* Item = new QListWidgetItem(
            QString::fromStdString((Fault ? "" : "Warning: ") + FindingPlace(F) + F.Text));
        Item->setForeground(Fault ? QColor(176, 0, 0) : QColor(160, 90, 0));
        lstFindings->addItem(Item);
        Marks.push_back({FindingPoint(F), Fault});
    }
    // This row has no finding behind it: with no findings, row 0 fails the range test in
    // lstFindingsClick, so clicking it does nothing.
    if (FReport.Findings.empty()) lstFindings->addItem("None: every track reads as designed.");
    lstFindings->blockSignals(false);
    imgWheel->SetMarks(std::move(Marks));
}

void TWheelCheck::lstFindingsClick(int Row) {
    if (Row < 0 || Row >= int(FReport.Findings.size())) return;
    const TCheckFinding& F = FReport.Findings[size_t(Row)];
    // The narrowest cells of the finding's track, or of all for the code.
    double Cell = 0.0;
    for (const TTrackCheck& Track : FReport.Tracks)
        if ((F.Track == 0 || Track.Track == F.Track) && Track.Cells > 0)
            Cell = Cell > 0.0 ? std::min(Cell, Track.Mid.CellPixels) : Track.Mid.CellPixels;
    const double Side = std::min(imgWheel->width(), imgWheel->height());
    // Aims for about six of the narrowest cells across the shorter side of the view, held between
    // four times the whole-wheel zoom and 16. With a side of 640, cells of 20 pixels give 640 /
    // 120 ≈ 5.3, while cells of 4 give 26.7 and are held at 16. When no cell is found, the cell
    // counts as 1 pixel.
    const double Zoom = std::clamp(Side / (CellsAcross * std::max(Cell, 1.0)),
                                   FindingZoomOverWhole * imgWheel->WholeZoom(), FindingMaxZoom);
    // Marks were given in the findings' order, so the row also picks the mark shown as selected.
    imgWheel->SetSelectedMark(Row);
    imgWheel->ShowAt(FindingPoint(F), Zoom);
}

void TWheelCheck::edPrinterDpiChange() {
    // An unchanged value costs no new check.
    if (edPrinterDpi->value() == FReport.PrinterDpi) return;
    {
        // The busy cursor ends with this block, before the report is redrawn.
        TBusyCursor Busy;
        FReport = CheckWheel(FImage, FDesign, {edPrinterDpi->value(), {}});
    }
    ShowReport();
}

bool TWheelCheck::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == edPrinterDpi && Event->type() == QEvent::KeyPress) {
        const int Key = static_cast<QKeyEvent*>(Event)->key();
        if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
            edPrinterDpi->interpretText();  // runs the check when the value changed
            // The key is consumed here, so Enter does not go on to press the default Close button.
            return true;
        }
    }
    return QDialog::eventFilter(Watched, Event);
}

void TWheelCheck::imgWheelChange() {
    const double Zoom = imgWheel->Zoom();
    // Above 1 the label counts view pixels per image pixel, below 1 image pixels per view pixel.
    // Zoom 2.5 reads "2.5 view pixels an image pixel" and zoom 0.25 reads "4.0 image pixels a view
    // pixel"; from a count of 10 upwards the decimal is dropped.
    lblZoom->setText(
        Zoom >= 1.0
            ? QStringLiteral("%1 view pixels an image pixel").arg(Zoom, 0, 'f', Zoom < 10 ? 1 : 0)
            : QStringLiteral("%1 image pixels a view pixel")
                  .arg(1.0 / Zoom, 0, 'f', Zoom > 0.1 ? 1 : 0));
}

}  // namespace pulsedisc
