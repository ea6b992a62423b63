/*
 * Keeps the entries of the last step in FCurrent and the steps around it in two stacks. Record
 * pushes the old step onto FUndo and empties FRedo, while Undo and Redo move FCurrent between the
 * stacks.
 */
#include "uDesignHistory.h"

#include <utility>

namespace pulsedisc {

void TDesignHistory::Reset(const TWheelInputs& Entries) {
    FUndo.clear();
    FRedo.clear();
    FCurrent = Entries;
}

bool TDesignHistory::Record(const TWheelInputs& Entries) {
    if (Entries == FCurrent) return false;
    FUndo.push_back(std::exchange(FCurrent, Entries));
    if (FUndo.size() > FCapacity) FUndo.pop_front();
    FRedo.clear();
    return true;
}

std::optional<TWheelInputs> TDesignHistory::Undo(const TWheelInputs& Current) {
    Record(Current);
    if (FUndo.empty()) return std::nullopt;
    FRedo.push_back(std::exchange(FCurrent, std::move(FUndo.back())));
    FUndo.pop_back();
    return FCurrent;
}

std::optional<TWheelInputs> TDesignHistory::Redo(const TWheelInputs& Current) {
    // Entries changed since the last step become a new step, and recording it has already emptied
    // FRedo.
    if (Record(Current) || FRedo.empty()) return std::nullopt;
    FUndo.push_back(std::exchange(FCurrent, std::move(FRedo.back())));
    FRedo.pop_back();
    return FCurrent;
}

}  // namespace pulsedisc
