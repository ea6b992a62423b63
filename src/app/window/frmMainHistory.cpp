// The design history: Undo and Redo of the Edit menu, and where a step ends.
#include <QAction>

#include "frmMain.h"

namespace pulsedisc {

namespace {

// Sets a flag for as long as it lives.
class TFlagScope {
public:
    explicit TFlagScope(bool& Flag) : FFlag(Flag), FWas(Flag) { FFlag = true; }
    ~TFlagScope() { FFlag = FWas; }
    TFlagScope(const TFlagScope&) = delete;
    TFlagScope& operator=(const TFlagScope&) = delete;

private:
    bool& FFlag;
    bool FWas;
};

}  // namespace

void TMain::EndEditStep() {
    if (!FHistoryOn || FApplyingEntries) return;
    FHistory.Record(TypedEntries());
}

void TMain::ApplyEntries(const TWheelInputs& Inputs) {
    EndEditStep();  // an edit in progress stays a step of its own
    {
        const TFlagScope Applying(FApplyingEntries);
        SetEntries(Inputs);
    }
    EndEditStep();
}

void TMain::RestoreStep(const TWheelInputs& Step) {
    {
        const TFlagScope Applying(FApplyingEntries);
        SetEntries(Step);
    }
    FHistory.Settle(TypedEntries());
}

void TMain::mnuUndoClick() {
    if (!FHistoryOn) return;
    if (const std::optional<TWheelInputs> Step = FHistory.Undo(TypedEntries())) RestoreStep(*Step);
}

void TMain::mnuRedoClick() {
    if (!FHistoryOn) return;
    if (const std::optional<TWheelInputs> Step = FHistory.Redo(TypedEntries())) RestoreStep(*Step);
}

void TMain::UpdateEditMenu() {
    const TWheelInputs Current = TypedEntries();
    mnuUndo->setEnabled(FHistory.CanUndo(Current));
    mnuRedo->setEnabled(FHistory.CanRedo(Current));
}

}  // namespace pulsedisc
