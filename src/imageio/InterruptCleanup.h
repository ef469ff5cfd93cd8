#pragma once
// Files that must not outlive an interrupted program. A temporary file normally has no
// name at all (AtomicFileWrite.h); the few moments it has one, and the whole life of a
// named temporary file where the file system refuses unnamed ones, its name is kept here.
// Once EndCleanlyOnInterrupt has run, SIGINT and SIGTERM remove every file kept here and
// end the program with 130 or 143 (128 + the signal), as a shell reports them.

#include <string>

namespace kelvaro {

// Returns a ticket for ForgetOnInterrupt, or -1 when every place is taken (the file then
// is removed only by its owner). A folder kept here is removed once the files in it are.
int RemoveOnInterrupt(const std::string& path);
void ForgetOnInterrupt(int ticket);

void EndCleanlyOnInterrupt();

}  // namespace kelvaro
