// Stands in for kelvaro-decode to show how loading copes with a helper that never answers,
// crashes, or ends without a word. The file name says which: it contains "stall", "crash"
// or "silent".

#include <unistd.h>

#include <csignal>
#include <cstring>

int main(int argc, char** argv) {
    if (argc < 3) return 1;
    const char* path = argv[2];
    if (std::strstr(path, "stall") != nullptr) {
        for (;;) pause();
    }
    if (std::strstr(path, "crash") != nullptr) std::raise(SIGSEGV);
    return 0;
}
