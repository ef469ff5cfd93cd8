#pragma once
// A ChoiceList that remembers what the engine put into it.

#include <string>
#include <vector>

#include "engine/ChoiceList.h"

namespace kelvaro::testing {

struct RecordingChoiceList : ChoiceList {
    std::vector<std::string> items;
    bool enabled = true;
    int selected = -1;

    void Clear() override { items.clear(); }
    void Add(const std::string& item) override { items.push_back(item); }
    void SetEnabled(bool e) override { enabled = e; }
    void Select(int position) override { selected = position; }
};

}  // namespace kelvaro::testing
