#pragma once
// The steps of one photo's editing: each a snapshot of the corrections and
// the crop frame as they stood after one change. Walking back and forth moves
// a position through the snapshots; a new change drops those ahead of it.

#include <cstddef>
#include <deque>
#include <optional>

#include "engine/Corrections.h"
#include "engine/ParameterSignature.h"

namespace kelvaro {

struct EditState {
    Corrections Values;
    CropRect FramePart;  // the crop frame's part of the result, in the photo's pixels
};

// The options' preview sampling is not the user's work on the photo.
bool SameEdit(const EditState& a, const EditState& b);

class UndoHistory {
public:
    // Snapshots kept: the oldest goes once more would be held.
    static constexpr std::size_t kCapacity = 201;

    // A photo loaded: its state is the only one.
    void Start(const EditState& state);
    // A change ended in `state`: a new step unless nothing differs.
    // Returns true when a step was added.
    bool Record(const EditState& state);
    // The current step ended differently (a drag still moving, the frame placed
    // by the render): its snapshot takes `state` without adding a step.
    void Amend(const EditState& state);

    bool CanUndo() const { return Position > 0; }
    bool CanRedo() const { return Position + 1 < States.size(); }
    // The state to restore, or nothing at either end.
    std::optional<EditState> Undo();
    std::optional<EditState> Redo();

    std::size_t Steps() const { return States.empty() ? 0 : States.size() - 1; }
    bool Started() const { return !States.empty(); }

private:
    std::deque<EditState> States;
    std::size_t Position = 0;
};

}  // namespace kelvaro
