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

TEST(RemoveStaleTemporaries, RemovesThoseOfDeadWritesOnly) {
    test::ScratchFolder folder;
    const pid_t killed = test::StartWriteInProgress(KELVARO_INTERRUPTED_WRITE_HELPER, folder.File("a.jpg"));
    kill(killed, SIGKILL);
    WaitForExit(killed);
    ASSERT_EQ(folder.Listing().size(), 1u);  // its temporary file, under its name

    const pid_t running = test::StartWriteInProgress(KELVARO_INTERRUPTED_WRITE_HELPER, folder.File("b.jpg"));
    test::WriteBytes(folder.File(".kelvaro-notes.tmp"), {'x'});  // not one of ours: a name of another form
    EXPECT_EQ(RemoveStaleTemporaries(folder.Path().string()), 1);
    EXPECT_EQ(folder.Listing().size(), 2u);  // the running write's file and the other file
    kill(running, SIGTERM);
    WaitForExit(running);
    EXPECT_EQ(folder.Listing().size(), 1u);
}

}  // namespace
}  // namespace kelvaro
