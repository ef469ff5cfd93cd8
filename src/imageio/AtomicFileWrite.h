#pragma once
// Writing a file so that it is either complete or not there at all: the bytes go to a
// hidden temporary file in the same folder, which replaces the target by a rename only
// once everything is written and on disk. A failure leaves any older file untouched.

#include <cstdio>
#include <string>

#include "imageio/Status.h"

namespace kelvaro {

class AtomicFileWrite {
public:
    explicit AtomicFileWrite(std::string targetPath);
    ~AtomicFileWrite();  // removes the temporary file unless committed
    AtomicFileWrite(const AtomicFileWrite&) = delete;
    AtomicFileWrite& operator=(const AtomicFileWrite&) = delete;

    // Creates the temporary file; the stream is open for reading and writing.
    Status Begin();
    std::FILE* Stream() const { return stream_; }
    const std::string& TemporaryPath() const { return temporaryPath_; }
    // Remembers the first write error the stream's user saw (errno value).
    void NoteWriteError(int error);
    bool HasWriteError() const { return writeError_ != 0; }
    // False: Commit renames without waiting for the disk; for the files of a batch,
    // which SyncFileSystem makes durable together once the batch has ended.
    void SetSyncOnCommit(bool sync) { syncOnCommit_ = sync; }
    // Flushes, syncs (see above), closes and renames over the target.
    Status Commit();
    void Discard();

private:
    Status Fail(const std::string& what, int error);

    std::string targetPath_;
    std::string temporaryPath_;
    std::FILE* stream_ = nullptr;
    int writeError_ = 0;
    bool committed_ = false;
    bool syncOnCommit_ = true;
};

// Everything written to the file system holding `path` reaches the disk (syncfs).
Status SyncFileSystem(const std::string& path);

}  // namespace kelvaro
