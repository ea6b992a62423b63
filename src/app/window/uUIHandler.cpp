/*
 * Keeps the main window's track rows in step with the count box and wheel type. SetupTrackBoxes
 * reads the count and gets the row rules from TrackRowsFor. It clears every row through
 * ResetTrackBoxes, then shows, sizes, fills and locks each row the rules name, and stores the
 * range of optional rows. ApplyNoCodeBoxes later uses that stored range to empty and lock the
 * ticked optional rows. GatherInputs copies every entry into a TWheelInputs, which ValidateInputs
 * passes, with the form's WheelDesign, to the free validation function.
 */
#include "uUIHandler.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include "frmMain.h"
#include "uNumberText.h"
#include "uRadioGroup.h"
#include "uTrackRows.h"

namespace pulsedisc {

namespace {

// Widths of a box for a cell count and of a box for a whole track string.
constexpr int NarrowBoxWidth = 42;
constexpr int WideBoxWidth = 670;
const char* const CellCountHint = "Enter the desired number of cells";
const char* const TrackStringHint = "Enter a track string.1 = filled, 0 = blank";

// Copies exactly Text.size() bytes, so the view needs no terminating zero; each byte becomes one
// character.
QString Latin1(std::string_view Text) {
    return QString::fromLatin1(Text.data(), qsizetype(Text.size()));
}

}  // namespace

TUIHandler::TUIHandler(TMain& Form) : FMain(Form) {}

void TUIHandler::SetupTrackBoxes() {
    const std::optional<int32_t> Count = TextToInt(FMain.edNumTracksBox->text().toStdString());
    if (!Count) return;  // an unreadable count leaves the rows as they are
    const TTrackRows Rows = TrackRowsFor(FMain.WheelTypeIndex(), *Count);
    // The reset comes after the rules are read but before the zero check, so a count with no rows
    // for this type leaves every row hidden; an unreadable count, by contrast, leaves the rows
    // untouched.
    ResetTrackBoxes();
    if (Rows.TrackCount == 0) return;  // no rows for this count or type
    // Writing the raised count runs the count's change handler, which sets the
    // rows up for it from the start; this run then finishes with the same rows.
    if (Rows.TrackCount != *Count) FMain.edNumTracksBox->setText(QString::number(Rows.TrackCount));

    FirstOptionalRow = Rows.FirstOptionalRow;
    LastOptionalRow = Rows.LastOptionalRow;
    // Rows are numbered from 1 up to the count, as in ResetTrackBoxes and GatherInputs.
    for (int i = 1; i <= Rows.TrackCount; ++i) {
        const TTrackRow& Row = Rows.Rows[i];
        // A row that is not Hidden shows its No Code box, but only an Optional row can tick it;
        // the others show it disabled.
        if (Row.NoCode != TRowNoCode::Hidden) {
            FMain.NoCodeBox[i]->show();
            FMain.NoCodeBox[i]->setEnabled(Row.NoCode == TRowNoCode::Optional);
        }
        if (Row.Entry == TRowEntry::None) continue;
        QLineEdit* Box = FMain.TrackBox[i];
        Box->resize(Row.Entry == TRowEntry::TrackString ? WideBoxWidth : NarrowBoxWidth,
                    Box->height());
        Box->setToolTip(Row.Entry == TRowEntry::TrackString ? TrackStringHint : CellCountHint);
        // A fixed row is filled and locked here; the next reset unlocks and clears it again.
        if (Row.Entry == TRowEntry::FixedCount) {
            Box->setText(Latin1(Row.FixedText));
            Box->setReadOnly(true);
        }
        Box->show();
    }
    // With no second label, both track labels stay hidden from the reset.
    if (!Rows.SecondLabel.empty()) {
        FMain.lblCodeTrack->show();
        FMain.lblIndexTrack->setText(Latin1(Rows.SecondLabel));
        FMain.lblIndexTrack->resize(FMain.lblIndexTrack->sizeHint().width(),
                                    FMain.lblIndexTrack->height());
        FMain.lblIndexTrack->show();
    }
    FMain.rgpDirection->setEnabled(Rows.DirectionEnabled);
}

void TUIHandler::ResetTrackBoxes() {
    FirstOptionalRow = 0;
    LastOptionalRow = 0;
    FMain.lblCodeTrack->hide();
    FMain.lblIndexTrack->hide();
    FMain.rgpDirection->setEnabled(false);
    for (int i = 1; i <= MaxTracks; ++i) {
        FMain.NoCodeBox[i]->setEnabled(true);
        FMain.NoCodeBox[i]->setChecked(false);
        FMain.NoCodeBox[i]->hide();
        FMain.TrackBox[i]->hide();
        FMain.EndErrorState(FMain.TrackBox[i]);  // a row set up afresh holds no fault
        FMain.TrackBox[i]->setReadOnly(false);
        FMain.TrackBox[i]->clear();
    }
}

void TUIHandler::ApplyNoCodeBoxes() {
    // After a reset both bounds are 0, so nothing is applied until SetupTrackBoxes sets an
    // optional range.
    if (FirstOptionalRow < 1 || LastOptionalRow < FirstOptionalRow) return;
    for (int i = FirstOptionalRow; i <= LastOptionalRow; ++i) {
        QLineEdit* Box = FMain.TrackBox[i];
        if (FMain.NoCodeBox[i]->isChecked()) {
            Box->clear();
            Box->setReadOnly(true);
        } else {
            Box->setReadOnly(false);  // a box emptied by an earlier tick stays empty
        }
    }
}

TWheelInputs TUIHandler::GatherInputs() const {
    TWheelInputs Inputs;
    Inputs.NumTracksText = FMain.edNumTracksBox->text().toStdString();
    Inputs.ODText = FMain.edODBox->text().toStdString();
    Inputs.IDText = FMain.edIDBox->text().toStdString();
    Inputs.PixInText = FMain.edPixInBox->text().toStdString();
    Inputs.WheelTypeIndex = FMain.WheelTypeIndex();
    Inputs.DirectionIndex = FMain.DirectionIndex();
    Inputs.Negative = FMain.cbxNegImage->isChecked();
    Inputs.Sensors = FMain.Sensors;
    Inputs.Artwork = FMain.ArtworkOptions;
    for (int k = 1; k <= MaxTracks; ++k) {
        Inputs.NoCode[k] = FMain.NoCodeBox[k]->isChecked();
        Inputs.TrackTexts[k] = FMain.TrackBox[k]->text().toStdString();
    }
    return Inputs;
}

// The form is passed as the third argument, so it is the form that shows any faults.
bool TUIHandler::ValidateInputs() {
    return pulsedisc::ValidateInputs(GatherInputs(), FMain.WheelDesign, FMain);
}

}  // namespace pulsedisc
