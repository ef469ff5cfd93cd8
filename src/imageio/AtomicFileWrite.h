#pragma once
// Writing a file so that it is either complete or not there at all. The bytes go to a
// temporary file in the target's folder that has no name (O_TMPFILE), so nothing is left
// behind whatever ends the program, even kill -9. Only once everything is written and on
// disk does it get a short name of its own and is renamed over the target, which
// publishes it whole. Where the file system refuses unnamed files, a named temporary file
// takes its place (removed on failure and, through InterruptCleanup.h, on Ctrl-C).
//
// A file that is replaced keeps its permission bits; a file the user may not write is
// refused, as cp would refuse it, and left untouched. A failure leaves any older file as
// it was.

#include <cstdio>
#include <string>

#include "imageio/Status.h"

namespace kelvaro {

class AtomicFileWrite {
public:
    explicit AtomicFileWrite(std::string targetPath);
    ~AtomicFileWrite();  // the temporary file goes unless committed
    AtomicFileWrite(const AtomicFileWrite&) = delete;
    AtomicFileWrite& operator=(const AtomicFileWrite&) = delete;

    // Checks that the target may be written or replaced and creates the temporary file;
    // the stream is open for reading and writing.
    Status Begin();
    std::FILE* Stream() const { return OpenStream; }
    int Descriptor() const;
    // Empty while the temporary file has no name.
    const std::string& TemporaryPath() const { return TemporaryFile; }
    const std::string& TargetPath() const { return Target; }
    // Remembers the first write error the stream's user saw (errno value).
    void NoteWriteError(int error);
    bool HasWriteError() const { return WriteError != 0; }
    // False: Finish and Commit do not wait for the disk; for the files of a batch,
    // which SyncFileSystem makes durable together once the batch has ended.
    void SetSyncOnCommit(bool sync) { SyncWhenCommitted = sync; }
    bool SyncOnCommit() const { return SyncWhenCommitted; }
    // Flushes and syncs (see above); the file stays open and unpublished, e.g. for a program to read.
    Status Finish();
    // Finishes and then replaces the target.
    Status Commit();
    void Discard();

    // Named temporary files only, for file systems whose unnamed files misbehave (and
    // for the tests of that way). Affects files begun afterwards.
    static void UseNamedTemporaryFiles(bool named);

private:
    Status Fail(const std::string& what, int error);
    Status BeginNamed(const std::string& folder);

    std::string Target;
    std::string TemporaryFile;
    int InterruptTicket = -1;
    std::FILE* OpenStream = nullptr;
    int WriteError = 0;
    bool Finished = false;
    bool Committed = false;
    bool SyncWhenCommitted = true;
    bool Replacing = false;
    unsigned ReplacedMode = 0;
};

// Everything written to the file system holding `path` reaches the disk (syncfs).
Status SyncFileSystem(const std::string& path);

// Removes the temporary files in `folder` that a write of a process no longer running
// on this machine left behind (killed between naming its file and the rename, which no
// handler can clean up after); returns how many. Those of running processes and of other
// machines stay.
int RemoveStaleTemporaries(const std::string& folder);

}  // namespace kelvaro
