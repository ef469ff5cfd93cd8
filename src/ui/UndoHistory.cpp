/*
 * Keeps a linear list of edit states together with a cursor, Position. Start resets the list to
 * one state. Record adds a state that differs from the current one, after dropping any redo tail
 * and trimming the oldest entries beyond kCapacity. Amend overwrites the current entry. Undo and
 * Redo move the cursor and return the state it lands on.
 */
#include "ui/UndoHistory.h"

#include <tuple>

namespace kelvaro {

namespace {

// std::tie builds a tuple of references, so == compares every listed field in turn. A field left
// off this list would never make two states differ, and Record would skip a change to it.
auto Fields(const Corrections& v) {
    return std::tie(v.Rotation, v.PerspectiveV, v.PerspectiveH, v.Projection, v.Linear, v.FitCorners, v.CenterEdgesH,
                    v.CenterEdgesV, v.SlimFat, v.RotationFinal, v.Distortion, v.HV, v.Scale, v.AutoCrop,
                    v.KeepProportions, v.LensPosition, v.CameraPosition, v.FocalLength, v.Warp, v.ShiftX, v.ShiftY);
}

auto Fields(const CropMargins& m) {
    return std::tie(m.PanelLeftWidth, m.PanelRightWidth, m.PanelTopHeight, m.PanelBottomHeight);
}

}  // namespace

bool SameEdit(const EditState& a, const EditState& b) {
    return Fields(a.Values) == Fields(b.Values) && Fields(a.Frame) == Fields(b.Frame);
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
    // Drops the redo tail. For example, with [A,B,C,D] and Position 1 after two undos, recording E
    // gives [A,B,E] with Position 2.
    States.erase(States.begin() + static_cast<std::ptrdiff_t>(Position) + 1, States.end());
    States.push_back(state);
    // At most one state is dropped from the front. Position is set afterwards from the new size,
    // so it still points at the newest state.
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
