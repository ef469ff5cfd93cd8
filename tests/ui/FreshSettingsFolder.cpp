// Every window test program starts with settings of its own: a new, empty
// settings folder for the process, removed when it ends. Without it the windows
// would read and write the settings of whoever runs the tests, and the test
// programs, running side by side, each other's.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

class FreshSettingsFolder {
public:
    FreshSettingsFolder() {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp == '/' ? tmp : "/tmp") + "/kelvaro-test-settings-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        folder_ = pattern;
        setenv("XDG_CONFIG_HOME", folder_.c_str(), 1);
    }
    ~FreshSettingsFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

private:
    std::string folder_;
};

const FreshSettingsFolder kFreshSettingsFolder;

}  // namespace
