#pragma once
// A folder of the program's own in the temporary folder ($TMPDIR), for files that must
// exist under a name for a moment (a photo read from a pipe, a link with a plain name),
// removed with everything in it when its owner ends, and on Ctrl-C and SIGTERM
// (InterruptCleanup.h). Made readable by this user only.

#include <string>
#include <vector>

namespace kelvaro {

class PrivateFolder {
public:
    // `prefix` starts the folder's name ("kelvaro-exif"); Path() is empty when none could be made.
    explicit PrivateFolder(const std::string& prefix);
    PrivateFolder(PrivateFolder&& other) noexcept;
    PrivateFolder& operator=(PrivateFolder&&) = delete;
    ~PrivateFolder();

    const std::string& Path() const { return Folder; }
    // The path of `name` in the folder, to be removed with it (the file is not made here).
    std::string File(const std::string& name);

private:
    std::string Folder;
    std::vector<int> Tickets;  // the folder's first, then its files'
};

}  // namespace kelvaro
