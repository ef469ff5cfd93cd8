#pragma once
// The few things the engine asks of a drop-down list when it fills one, so the
// lens and camera tables can fill a window's list or nothing at all.

#include <string>

namespace kelvaro {

class ChoiceList {
public:
    virtual ~ChoiceList() = default;
    virtual void Clear() = 0;
    virtual void Add(const std::string& item) = 0;
    virtual void SetEnabled(bool enabled) = 0;
    // Selects without raising the list's change event.
    virtual void Select(int position) = 0;
};

}  // namespace kelvaro
