#pragma once
// An environment variable set for one scope and put back as it was at its end, even when
// a failed assertion leaves the scope early.

#include <cstdlib>
#include <optional>
#include <string>

namespace kelvaro::test {

class ScopedEnvironment {
public:
    ScopedEnvironment(std::string name, const std::string& value) : Name(std::move(name)) {
        if (const char* previous = std::getenv(Name.c_str())) Previous = previous;
        setenv(Name.c_str(), value.c_str(), 1);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
    ~ScopedEnvironment() {
        if (Previous) {
            setenv(Name.c_str(), Previous->c_str(), 1);
        } else {
            unsetenv(Name.c_str());
        }
    }

private:
    std::string Name;
    std::optional<std::string> Previous;
};

}  // namespace kelvaro::test
