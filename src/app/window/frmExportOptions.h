// The Export Options dialog: how an SVG, PDF or DXF file draws the wheel (the
// style) and, for a PDF, the page. Shown through TDialogs::GetExportOptions,
// so that tests answer it; a BMP or PNG file has no options and no dialog.
#pragma once

#include <QDialog>

#include "uDialogs.h"
#include "uExportFormats.h"

class QDialogButtonBox;

namespace pulsedisc {

class TRadioGroup;

class TExportOptions : public QDialog {
    Q_OBJECT
public:
    // Previous is chosen at first.
    TExportOptions(TExportFormat Format, const TExportChoice& Previous, QWidget* Parent = nullptr);

    TRadioGroup* rgpStyle = nullptr;  // items in TExportStyle's order
    TRadioGroup* rgpPage = nullptr;   // items in TPdfPage's order; a PDF's only
    QDialogButtonBox* btnsOkCancel = nullptr;

    // The choice the controls show; the page is Previous's for a file without one.
    TExportChoice Choice() const;

private:
    TExportChoice FPrevious;
};

}  // namespace pulsedisc
