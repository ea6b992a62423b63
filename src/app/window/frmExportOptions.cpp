/*
 * Builds the Export Options dialog: a style group for every format, a page group only for a PDF,
 * and OK and Cancel buttons wired to accept and reject. Each group starts at the matching item of
 * the previous choice, and Choice reads the groups back over a copy of that choice.
 */
#include "frmExportOptions.h"

#include <QDialogButtonBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include "uRadioGroup.h"

namespace pulsedisc {

namespace {

// Room for the radio groups' items; the classic group shares its height evenly.
constexpr int ItemHeight = 24;
constexpr int GroupMinWidth = 380;

// Every group in the dialog goes through here, so all of them get the same minimum width and item
// height.
TRadioGroup* NewGroup(const QString& Caption, const QStringList& Items, QWidget* Parent) {
    auto* Group = new TRadioGroup(Caption, Items, Parent);
    Group->FitToItems(GroupMinWidth, ItemHeight);
    return Group;
}

}  // namespace

TExportOptions::TExportOptions(TExportFormat Format, const TExportChoice& Previous, QWidget* Parent)
    : QDialog(Parent), FPrevious(Previous) {
    setWindowTitle(QStringLiteral("Export Options"));
    auto* Layout = new QVBoxLayout(this);
    rgpStyle = NewGroup(QStringLiteral("Style"),
                        {QStringLiteral("Artwork: as the image shows it, pen strokes included"),
                         QStringLiteral("Exact: each filled cell its exact shape, outlines as "
                                        "hairline cut paths")},
                        this);
    // The enum value is used as the item index, which works only while the items stay in
    // TExportStyle's order.
    rgpStyle->SetItemIndex(int(Previous.Style));
    Layout->addWidget(rgpStyle);
    // For any other format rgpPage stays null, and Choice then keeps the previous page.
    if (Format == TExportFormat::Pdf) {
        rgpPage = NewGroup(QStringLiteral("Page"),
                           {QStringLiteral("Fit: the wheel and its scale with a margin"),
                            QStringLiteral("A4: 210 x 297 mm, the wheel centred"),
                            QStringLiteral("Letter: 8.5 x 11 in, the wheel centred")},
                           this);
        rgpPage->SetItemIndex(int(Previous.Page));
        Layout->addWidget(rgpPage);
    }
    btnsOkCancel = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    Layout->addWidget(btnsOkCancel);
    connect(btnsOkCancel, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(btnsOkCancel, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

TExportChoice TExportOptions::Choice() const {
    // Starting from the copy keeps every field that no group edits as it was.
    TExportChoice Choice = FPrevious;
    Choice.Style = TExportStyle(rgpStyle->ItemIndex());
    // The null check covers every format that is not a PDF, where the page group was never made.
    if (rgpPage) Choice.Page = TPdfPage(rgpPage->ItemIndex());
    return Choice;
}

}  // namespace pulsedisc
