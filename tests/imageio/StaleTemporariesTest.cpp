// A write killed between naming its temporary file and the rename (SIGKILL, a power cut)
// leaves that file behind, where no handler can remove it; the next write into the folder
// does, and leaves alone the temporary files of writes still going on.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include "TestImages.h"
#include "imageio/AtomicFileWrite.h"
#include "imageio/ChildProcess.h"

namespace kelvaro {
namespace {

// A write of `target` in another process, stopped while its temporary file has a name.
pid_t StartWriteInProgress(const std::string& target) {
    int ends[2];
    EXPECT_EQ(pipe2(ends, O_CLOEXEC), 0);
    ChildDescriptors descriptors;
    descriptors.Output = ends[1];
    std::string error;
    const pid_t child = StartProcess(KELVARO_INTERRUPTED_WRITE_HELPER, {target, "named"}, descriptors, error);
    close(ends[1]);
    EXPECT_GT(child, 0) << error;
    char ready[6] = {};
    EXPECT_EQ(read(ends[0], ready, sizeof ready), 6);
    close(ends[0]);
    return child;
}

TEST(RemoveStaleTemporaries, RemovesThoseOfDeadWritesOnly) {
    test::ScratchFolder folder;
    const pid_t killed = StartWriteInProgress(folder.File("a.jpg"));
    kill(killed, SIGKILL);
    WaitForExit(killed);
    ASSERT_EQ(folder.Listing().size(), 1u);  // its temporary file, under its name

    const pid_t running = StartWriteInProgress(folder.File("b.jpg"));
    test::WriteBytes(folder.File(".kelvaro-notes.tmp"), {'x'});  // not one of ours: a name of another form
    EXPECT_EQ(RemoveStaleTemporaries(folder.Path().string()), 1);
    EXPECT_EQ(folder.Listing().size(), 2u);  // the running write's file and the other file
    kill(running, SIGTERM);
    WaitForExit(running);
    EXPECT_EQ(folder.Listing().size(), 1u);
}

}  // namespace
}  // namespace kelvaro
