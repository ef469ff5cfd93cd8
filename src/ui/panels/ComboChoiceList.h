#pragma once
// The engine fills the lens and camera lists through ChoiceList; this is that
// interface over a QComboBox. Filling and selecting never raise the list's
// change signal, so only the user's picks (or an explicit handler call) run it.

#include "engine/ChoiceList.h"

class QComboBox;

namespace kelvaro {

class ComboChoiceList : public ChoiceList {
public:
    explicit ComboChoiceList(QComboBox* box) : Box(box) {}
    void Clear() override;
    void Add(const std::string& item) override;
    void SetEnabled(bool enabled) override;
    void Select(int position) override;

private:
    QComboBox* Box;
};

}  // namespace kelvaro
