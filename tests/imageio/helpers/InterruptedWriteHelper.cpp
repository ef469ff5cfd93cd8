// Begins writing TARGET the way every result is written, says "ready" on its standard
// output once bytes are in the temporary file, and waits for a signal.
//   interrupted-write-helper TARGET named|unnamed
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "imageio/AtomicFileWrite.h"
#include "imageio/InterruptCleanup.h"

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    kelvaro::AtomicFileWrite::UseNamedTemporaryFiles(std::string(argv[2]) == "named");
    kelvaro::EndCleanlyOnInterrupt();
    kelvaro::AtomicFileWrite file(argv[1]);
    if (!file.Begin().Ok()) return 3;
    const std::vector<char> bytes(1 << 20, 'k');
    std::fwrite(bytes.data(), 1, bytes.size(), file.Stream());
    std::fflush(file.Stream());
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    for (;;) pause();
}
