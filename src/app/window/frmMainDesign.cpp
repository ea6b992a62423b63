// Design files: opening and saving the entries as typed, and keeping them from
// one session to the next so that nothing typed is lost when the window closes.
#include <filesystem>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QStringList>

#include "frmMain.h"
#include "uDesignFile.h"
#include "uDialogs.h"
#include "uNumberText.h"
#include "uSettingsStore.h"
#include "uTrackRows.h"
#include "uUIHandler.h"

namespace pulsedisc {

namespace {

QString ToQString(const std::string& Text) {
    return QString::fromStdString(Text);
}

// Moves an unreadable kept design out of the way under a name of its own, so
// that it is neither read at every start nor overwritten at the next close.
// Returns the new name, empty when it could not be moved.
QString SetAside(const QString& Path) {
    for (int i = 1; i < 100; ++i) {
        const QString Aside = Path + QStringLiteral(".unreadable") +
                              (i > 1 ? QStringLiteral("-%1").arg(i) : QString());
        if (QFileInfo::exists(Aside)) continue;
        return QFile::rename(Path, Aside) ? Aside : QString();
    }
    return {};
}

// The entries the window could not hold whole, by the labels the user knows.
QStringList CutEntries(const TWheelInputs& Wanted, const TWheelInputs& Held) {
    using TText = std::string TWheelInputs::*;
    const std::pair<const char*, TText> Texts[] = {{"# of Tracks", &TWheelInputs::NumTracksText},
                                                   {"Outer Dia", &TWheelInputs::ODText},
                                                   {"Inner Dia", &TWheelInputs::IDText},
                                                   {"Pixels / In", &TWheelInputs::PixInText}};
    QStringList Cut;
    for (const auto& [Label, Text] : Texts)
        if ((Held.*Text).size() < (Wanted.*Text).size()) Cut << QString::fromLatin1(Label);
    for (int k = 1; k <= MaxTracks; ++k)
        if (Held.TrackTexts[k].size() < Wanted.TrackTexts[k].size())
            Cut << QStringLiteral("Track %1").arg(k);
    return Cut;
}

}  // namespace

TWheelInputs TMain::TypedEntries() const {
    TWheelInputs Inputs = FUIHandler->GatherInputs();
    const std::pair<const QLineEdit*, std::string*> Boxes[] = {
        {edNumTracksBox, &Inputs.NumTracksText},
        {edODBox, &Inputs.ODText},
        {edIDBox, &Inputs.IDText},
        {edPixInBox, &Inputs.PixInText}};
    for (const auto& [Box, Text] : Boxes) {
        const auto Replaced = FReplacedEntries.find(Box);
        if (Replaced != FReplacedEntries.end() && InErrorState(Box) &&
            Box->text() == Replaced->second.Message)
            *Text = Replaced->second.Typed.toStdString();
    }
    return Inputs;
}

void TMain::SetEntries(const TWheelInputs& Inputs) {
    // Every box starts afresh: no error state, no message standing for a text.
    for (QLineEdit* Box : {edNumTracksBox, edODBox, edIDBox, edPixInBox})
        EndErrorState(Box);
    FReplacedEntries.clear();
    FUIHandler->ResetTrackBoxes();

    // The type and the count first: their handlers set the rows up afresh.
    SetWheelTypeIndex(Inputs.WheelTypeIndex);
    rgpWheelTypeClick();
    edNumTracksBox->setText(ToQString(Inputs.NumTracksText));
    edODBox->setText(ToQString(Inputs.ODText));
    edIDBox->setText(ToQString(Inputs.IDText));
    edPixInBox->setText(ToQString(Inputs.PixInText));
    SetDirectionIndex(Inputs.DirectionIndex);
    rgpDirectionClick();
    cbxNegImage->setChecked(Inputs.Negative);
    cbxNegImageClick();
    Sensors = Inputs.Sensors;
    ArtworkOptions = Inputs.Artwork;
    ShowStyleCaption();

    // Then what the rows take: entries where the user types, ticks where a
    // row may be blank, and the ticks applied last, as clicks would.
    const TWheelInputs Held = InputsInRows(Inputs);
    const TTrackRows Rows =
        TrackRowsFor(WheelTypeIndex(), TextToInt(edNumTracksBox->text().toStdString()).value_or(0));
    for (int k = 1; k <= Rows.TrackCount; ++k) {
        const TTrackRow& Row = Rows.Rows[k];
        if (Row.Entry == TRowEntry::CellCount || Row.Entry == TRowEntry::TrackString)
            TrackBox[k]->setText(ToQString(Held.TrackTexts[k]));
        if (Row.NoCode == TRowNoCode::Optional) NoCodeBox[k]->setChecked(Held.NoCode[k]);
    }
    FUIHandler->ApplyNoCodeBoxes();
    ClearThumb();
}

void TMain::mnuOpenDesignClick() {
    const std::optional<QString> Chosen =
        Dialogs().GetOpenFileName(this, DesignOpenFilter, DesignFileName);
    if (!Chosen) return;
    TWheelInputs Inputs;
    try {
        Inputs = ReadDesignFile(LocalPath(*Chosen));
    } catch (...) {
        // A bad file changes nothing in the window.
        ReportFailure("The design could not be opened");
        return;
    }
    DesignFileName = *Chosen;
    ApplyEntries(Inputs);

    // A box takes so many characters (a track box the longest track and some);
    // what a hand-edited file holds beyond that is said, not silently dropped.
    const QStringList Cut = CutEntries(InputsInRows(Inputs), FUIHandler->GatherInputs());
    if (!Cut.isEmpty())
        Dialogs().ShowMessage(
            this, QStringLiteral("Some entries of the design are longer than their boxes take "
                                 "and were cut short: %1.")
                      .arg(Cut.join(QStringLiteral(", "))));
}

void TMain::mnuSaveDesignAsClick() {
    const std::optional<QString> Chosen =
        ChooseFileToWrite(DesignFilter, DesignSuffix, DesignFileName);
    if (!Chosen) return;
    try {
        WriteDesignFile(TypedEntries(), LocalPath(*Chosen));
        ConfirmSaved(*Chosen);
    } catch (...) {
        ReportFailure("The design could not be saved");
    }
}

void TMain::RestoreKeptDesign() {
    const QString Path = TSettingsStore().KeptDesignPath();
    if (!QFileInfo(Path).isFile()) return;  // the first start, or kept nowhere
    TWheelInputs Inputs;
    try {
        Inputs = ReadDesignFile(LocalPath(Path));
    } catch (...) {
        // Never a failed start: the window opens with the settings alone.
        const QString Reason = FailureText();
        const QString Aside = SetAside(Path);
        QString Text = QStringLiteral(
                           "The entries kept from the last session could not be read; the "
                           "window starts with the last settings.\n%1\n")
                           .arg(Reason);
        Text += Aside.isEmpty()
                    ? QStringLiteral("The file will be replaced when the window closes.")
                    : QStringLiteral("The file was set aside as %1.").arg(Aside);
        Dialogs().ShowMessage(this, Text);
        return;
    }
    ApplyEntries(Inputs);
}

void TMain::KeepDesign() {
    const QString Path = TSettingsStore().KeptDesignPath();
    QDir().mkpath(QFileInfo(Path).absolutePath());
    WriteDesignFile(TypedEntries(), LocalPath(Path));
}

}  // namespace pulsedisc
