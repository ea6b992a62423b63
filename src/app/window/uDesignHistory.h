// TDesignHistory: the steps Undo and Redo walk through, each the whole set of
// entries as it stood. A step is recorded by comparing: whatever changed the
// entries since the last step (typing, a click, a reset of the rows, an opened
// design) becomes one step when the window says a step ends.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>

#include "uValidation.h"

namespace pulsedisc {

class TDesignHistory {
public:
    // Steps kept for Undo; the oldest goes when a new one would pass it.
    static constexpr size_t DefaultCapacity = 200;
    explicit TDesignHistory(size_t Capacity = DefaultCapacity) : FCapacity(Capacity) {}

    // Starts afresh at Entries, with nothing to undo or redo.
    void Reset(const TWheelInputs& Entries);
    // Ends a step at Entries: when they differ from the last step's, the last
    // step can be undone and whatever could be redone is gone. True when a step
    // was recorded.
    bool Record(const TWheelInputs& Entries);
    // The entries one step back from Current (which is recorded first), or
    // nothing when there is no step back.
    std::optional<TWheelInputs> Undo(const TWheelInputs& Current);
    // The entries one step forward, or nothing. Entries changed since the last
    // undo are a new step, and nothing is left to redo.
    std::optional<TWheelInputs> Redo(const TWheelInputs& Current);
    // The entries the window holds after it took a step back or forward; a box
    // may hold less than the step asked for.
    void Settle(const TWheelInputs& Held) { FCurrent = Held; }

    bool CanUndo(const TWheelInputs& Current) const { return !FUndo.empty() || Current != FCurrent; }
    bool CanRedo(const TWheelInputs& Current) const { return !FRedo.empty() && Current == FCurrent; }
    size_t UndoSteps() const { return FUndo.size(); }

private:
    size_t FCapacity;
    std::deque<TWheelInputs> FUndo;  // oldest first
    std::deque<TWheelInputs> FRedo;  // the next one to redo last
    TWheelInputs FCurrent;           // the entries of the last step
};

}  // namespace pulsedisc
