#include "session/UndoHistory.h"

#include "engine/ParameterSignature.h"

namespace kelvaro {

// The same settings the unsaved-work mark compares, so that whatever counts as a
// change to save is also a step to undo.
bool SameEdit(const EditState& a, const EditState& b) {
    return SavedState(a.Values, a.FramePart) == SavedState(b.Values, b.FramePart);
}

void UndoHistory::Start(const EditState& state) {
    States.assign(1, state);
    Position = 0;
}

bool UndoHistory::Record(const EditState& state) {
    if (States.empty()) {
        Start(state);
        return false;
    }
    if (SameEdit(States[Position], state)) return false;
    States.erase(States.begin() + static_cast<std::ptrdiff_t>(Position) + 1, States.end());
    States.push_back(state);
    if (States.size() > kCapacity) States.pop_front();
    Position = States.size() - 1;
    return true;
}

void UndoHistory::Amend(const EditState& state) {
    if (States.empty())
        Start(state);
    else
        States[Position] = state;
}

std::optional<EditState> UndoHistory::Undo() {
    if (!CanUndo()) return std::nullopt;
    return States[--Position];
}

std::optional<EditState> UndoHistory::Redo() {
    if (!CanRedo()) return std::nullopt;
    return States[++Position];
}

}  // namespace kelvaro
