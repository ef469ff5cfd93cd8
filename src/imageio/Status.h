#pragma once
// The outcome of an operation that can fail for a reason a photographer should read.

#include <string>
#include <utility>

namespace kelvaro {

struct [[nodiscard]] Status {
    std::string Error;  // a whole sentence naming the file and the reason; empty on success

    bool Ok() const { return Error.empty(); }

    static Status Success() { return {}; }
    static Status Failure(std::string why) { return {why.empty() ? std::string("unknown error") : std::move(why)}; }
};

}  // namespace kelvaro
