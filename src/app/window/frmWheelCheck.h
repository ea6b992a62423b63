// The Wheel Check window: the check's report (a table for each track, the code
// read across the tracks, the findings) beside a large view of the full-size
// image with the findings marked on it. A click on a finding takes the view
// there. Shown modal through the dialogs seam, over the image it reports on.
// Check a Scan... reads a scan of the wheel as made in its place: the same
// report, with the scan's registration, and the scan as laid onto the image.
#pragma once

#include <QDialog>

#include "uBitmap.h"
#include "uWheelCheck.h"
#include "uWheelDesign.h"

class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTextBrowser;

namespace pulsedisc {

class TWheelView;

class TWheelCheck : public QDialog {
    Q_OBJECT
public:
    // Image and Design must outlive the window.
    TWheelCheck(const TBitmap& Image, const TWheelDesign& Design, TCheckReport Report,
                QWidget* Parent = nullptr);

    QLabel* lblVerdict = nullptr;
    QTextBrowser* txtTracks = nullptr;
    QListWidget* lstFindings = nullptr;
    QLabel* lblPrinterDpi = nullptr;
    QSpinBox* edPrinterDpi = nullptr;  // 0: no printer
    TWheelView* imgWheel = nullptr;
    QPushButton* btnWhole = nullptr;
    QPushButton* btnActualSize = nullptr;
    QLabel* lblZoom = nullptr;
    QPushButton* btnCheckScan = nullptr;
    QPushButton* btnClose = nullptr;

    const TCheckReport& Report() const { return FReport; }
    // Where a finding lies on the image, in pixels.
    QPointF FindingPoint(const TCheckFinding& Finding) const;

    // The view goes to finding Row, zoomed in to see its cells.
    void lstFindingsClick(int Row);
    // The check again, warning about runs too narrow for the printer named.
    void edPrinterDpiChange();
    // Asks for a scan of the wheel and shows its check in place of the image's.
    void btnCheckScanClick();

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void CreateControls();
    void ShowReport();
    void imgWheelChange();

    const TBitmap* FImage;  // the image given, or FScanImage
    const TWheelDesign& FDesign;
    TCheckReport FReport;
    TBitmap FScanImage;  // a scan checked, as laid onto the full-size image
    QString FScanFileName;
};

}  // namespace pulsedisc
