/*
 * Keeps the main form's track rows in step with the track count and the wheel type, and collects
 * the form's values for checking. SetupTrackBoxes resets every row through ResetTrackBoxes, then
 * shows rows 1 to n in the wheel type's layout. It also records the range of rows whose no-code
 * tick may empty them, and ApplyNoCodeBoxes acts on that range only. GatherInputs copies every
 * control into a TWheelInputs for ValidateInputs.
 */
#include "uUIHandler.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include "frmMain.h"
#include "uNumberText.h"
#include "uRadioGroup.h"

using namespace pulsedisc;

namespace {

constexpr int NarrowBoxWidth = 42;
constexpr int WideBoxWidth = 670;
const char* const CellCountHint = "Enter the desired number of cells";
const char* const TrackStringHint = "Enter a track string.1 = filled, 0 = blank";

}  // namespace

TUIHandler::TUIHandler(TMain& Form) : Main(Form) {}

void TUIHandler::SetupTrackBoxes() {
    const std::optional<int32_t> Count = TextToInt(Main.edNumTracksBox->text().toStdString());
    if (!Count) return;  // an unreadable count leaves the rows as they are
    int32_t n = *Count;
    // A count outside 1 to MaxTracks hides every row.
    if (n < 1 || n > MaxTracks) {
        ResetTrackBoxes();
        return;
    }
    const int t = Main.WheelTypeIndex();
    ResetTrackBoxes();

    // Writing "2" runs the count's change handler, which sets the rows up for two
    // tracks from the start; this run then goes on with two tracks as well.
    const auto AtLeastTwo = [&] {
        if (n < 2) {
            n = 2;
            Main.edNumTracksBox->setText(QStringLiteral("2"));
        }
    };

    switch (t) {
        case wtUnencoded:
        case wtCustom:
            // With one track there is no optional row, so the range stays 0, 0 and
            // ApplyNoCodeBoxes does nothing; with n = 3 the range is rows 2 and 3.
            if (n > 1) {
                FirstOptionalRow = 2;
                LastOptionalRow = n;
            }
            for (int i = 1; i <= n; ++i) {
                Main.NoCodeBox[i]->show();
                QLineEdit* Box = Main.TrackBox[i];
                const bool Custom = t == wtCustom;
                Box->resize(Custom ? WideBoxWidth : NarrowBoxWidth, Box->height());
                Box->setToolTip(Custom ? TrackStringHint : CellCountHint);
                Box->show();
            }
            // Row 1's tick is shown but disabled, so the user cannot blank the first track.
            Main.NoCodeBox[1]->setEnabled(false);
            break;
        case wtIndex:
        case wtQuadrature: {
            // The range is set from n before AtLeastTwo may raise it, so a count of 1 leaves no
            // optional row.
            if (n > 2) {
                FirstOptionalRow = 3;
                LastOptionalRow = n;
            }
            AtLeastTwo();
            // Rows 3 to n show only a disabled tick, left unchecked by the reset; their track
            // boxes stay hidden.
            for (int i = 3; i <= n; ++i) {
                Main.NoCodeBox[i]->show();
                Main.NoCodeBox[i]->setEnabled(false);
            }
            // Both code tracks take their count from row 1.
            QLineEdit* Code = Main.TrackBox[1];
            Code->resize(NarrowBoxWidth, Code->height());
            Code->show();
            Main.lblCodeTrack->show();
            Main.lblIndexTrack->setText(t == wtIndex ? QStringLiteral("Index Track")
                                                     : QStringLiteral("  Code Track"));
            Main.lblIndexTrack->resize(Main.lblIndexTrack->sizeHint().width(),
                                       Main.lblIndexTrack->height());
            Main.lblIndexTrack->show();
            break;
        }
        case wtGray:
        case wtBinary:
            AtLeastTwo();
            for (int i = 1; i <= n; ++i) {
                QLineEdit* Box = Main.TrackBox[i];
                Box->show();
                Box->resize(NarrowBoxWidth, Box->height());
                // Rows 1 to n take the last n entries of CellCountTexts: row n reads entry
                // MaxTracks and row 1 reads entry MaxTracks - n + 1.
                const std::string_view Text = CellCountTexts[i + MaxTracks - n];
                Box->setText(QString::fromLatin1(Text.data(), qsizetype(Text.size())));
                Box->setReadOnly(true);
            }
            // The direction choice is enabled only for these two types; for every other type it
            // stays disabled from ResetTrackBoxes.
            Main.rgpDirection->setEnabled(true);
            break;
        default:
            break;  // no wheel type chosen: every row stays hidden
    }
}

void TUIHandler::ResetTrackBoxes() {
    // A zero range makes ApplyNoCodeBoxes do nothing until SetupTrackBoxes sets a new one.
    FirstOptionalRow = 0;
    LastOptionalRow = 0;
    Main.lblCodeTrack->hide();
    Main.lblIndexTrack->hide();
    Main.rgpDirection->setEnabled(false);
    for (int i = 1; i <= MaxTracks; ++i) {
        Main.NoCodeBox[i]->setEnabled(true);
        Main.NoCodeBox[i]->setChecked(false);
        Main.NoCodeBox[i]->hide();
        Main.TrackBox[i]->hide();
        Main.TrackBox[i]->setReadOnly(false);
        Main.TrackBox[i]->clear();
    }
}

void TUIHandler::ApplyNoCodeBoxes() {
    if (FirstOptionalRow < 1 || LastOptionalRow < FirstOptionalRow) return;
    for (int i = FirstOptionalRow; i <= LastOptionalRow; ++i) {
        QLineEdit* Box = Main.TrackBox[i];
        if (Main.NoCodeBox[i]->isChecked()) {
            Box->clear();
            Box->setReadOnly(true);
        } else {
            Box->setReadOnly(false);  // a box emptied by an earlier tick stays empty
        }
    }
}

TWheelInputs TUIHandler::GatherInputs() const {
    TWheelInputs Inputs;
    Inputs.NumTracksText = Main.edNumTracksBox->text().toStdString();
    Inputs.ODText = Main.edODBox->text().toStdString();
    Inputs.IDText = Main.edIDBox->text().toStdString();
    Inputs.PixInText = Main.edPixInBox->text().toStdString();
    Inputs.WheelTypeIndex = Main.WheelTypeIndex();
    Inputs.DirectionIndex = Main.DirectionIndex();
    Inputs.Negative = Main.cbxNegImage->isChecked();
    // Rows are numbered from 1 as on the form, and all MaxTracks rows are copied, hidden ones
    // included.
    for (int k = 1; k <= MaxTracks; ++k) {
        Inputs.NoCode[k] = Main.NoCodeBox[k]->isChecked();
        Inputs.TrackTexts[k] = Main.TrackBox[k]->text().toStdString();
    }
    return Inputs;
}

bool TUIHandler::ValidateInputs() {
    // Gathers the controls afresh on each call, so the check sees what the form shows at that
    // moment.
    return pulsedisc::ValidateInputs(GatherInputs(), Main.WheelDesign, Main);
}
