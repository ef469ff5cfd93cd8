// The decode helper's reader of a photo's headers, a child process of its own: it never
// outlives the helper, and one that does not answer costs only the camera fields. A forked
// process of the test stands in for the helper, starting the reader as the helper does;
// the photo is a FIFO no one writes to, whose opening waits for ever.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "TestImages.h"
#include "imageio/HeaderExifReader.h"

namespace kelvaro {
namespace {

using namespace std::chrono_literals;

// The process's state letter and parent from /proc; state 0 when it is gone.
struct ProcessState {
    char state = 0;
    pid_t parent = 0;
};

ProcessState StateOf(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    ProcessState found;
    if (!std::getline(stat, line)) return found;
    const std::size_t nameEnd = line.rfind(')');  // the name may hold spaces and brackets
    if (nameEnd == std::string::npos || line.size() < nameEnd + 4) return found;
    found.state = line[nameEnd + 2];
    found.parent = static_cast<pid_t>(std::stol(line.substr(nameEnd + 4)));
    return found;
}

// Dead: gone, or a zombie that whoever adopted it has not collected.
bool Dead(pid_t pid) {
    const char state = StateOf(pid).state;
    return state == 0 || state == 'Z' || state == 'X';
}

bool DiesWithin(pid_t pid, std::chrono::seconds time) {
    const auto deadline = std::chrono::steady_clock::now() + time;
    while (!Dead(pid)) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

// Kills what is still there when the test ends, whatever it found.
struct Stragglers {
    pid_t helper = -1;
    pid_t reader = -1;
    ~Stragglers() {
        if (reader > 0 && !Dead(reader)) kill(reader, SIGKILL);
        if (helper > 0) {
            kill(helper, SIGKILL);
            waitpid(helper, nullptr, 0);
        }
    }
};

std::string NeverWrittenPhoto(const test::ScratchFolder& folder) {
    const std::string path = folder.File("never.jpg");
    EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
    return path;
}

TEST(HeaderExifReader, DiesWithTheHelperKilledWhileItReads) {
    test::ScratchFolder folder;
    const std::string photo = NeverWrittenPhoto(folder);
    int told[2];
    ASSERT_EQ(pipe(told), 0);
    Stragglers left;
    left.helper = fork();
    ASSERT_GE(left.helper, 0);
    if (left.helper == 0) {
        const HeaderExifReader reader = StartHeaderExifReader(photo);
        if (write(told[1], &reader.Child, sizeof reader.Child) != static_cast<ssize_t>(sizeof reader.Child)) _exit(1);
        for (;;) pause();
    }
    close(told[1]);
    ASSERT_EQ(read(told[0], &left.reader, sizeof left.reader), static_cast<ssize_t>(sizeof left.reader));
    close(told[0]);
    ASSERT_GT(left.reader, 0);
    EXPECT_FALSE(Dead(left.reader));
    EXPECT_EQ(StateOf(left.reader).parent, left.helper);

    kill(left.helper, SIGKILL);
    waitpid(left.helper, nullptr, 0);
    left.helper = -1;
    EXPECT_TRUE(DiesWithin(left.reader, 20s)) << "the reader " << left.reader << " outlived its helper";
}

TEST(HeaderExifReader, OneThatDoesNotAnswerInTimeIsStoppedAndCostsOnlyTheFields) {
    test::ScratchFolder folder;
    const std::string photo = NeverWrittenPhoto(folder);
    const HeaderExifReader reader = StartHeaderExifReader(photo, 200ms);
    ASSERT_GT(reader.Child, 0);
    const CameraExif camera = CollectHeaderExif(reader);
    EXPECT_TRUE(camera.Make.empty() && camera.Model.empty() && camera.LensModel.empty());
    EXPECT_EQ(camera.FocalLength, 0.0);
    // Collected: no longer this process's child.
    EXPECT_EQ(waitpid(reader.Child, nullptr, WNOHANG), -1);
    EXPECT_TRUE(Dead(reader.Child));
}

}  // namespace
}  // namespace kelvaro
