#pragma once
// Where the running program lives, and finding the programs it starts: Kelvaro's
// own helpers only where this copy of Kelvaro keeps them, other tools beside the
// program or on the PATH.

#include <string>

namespace kelvaro {

// The folder of the running executable with a trailing '/', or empty if unknown.
std::string ProgramFolder();
// The full path of an executable file `name` beside the program, else on the PATH;
// empty when there is none.
std::string FindProgram(const std::string& name);

// Where Kelvaro's own helper programs live: ../libexec/kelvaro/ from the
// program's folder (the build's install layout decides), as installed and in the
// build tree alike; with a trailing '/', empty if the program's folder is unknown.
std::string HelperFolder();
// The full path of the helper `name` there, else empty. Never the PATH nor a
// path fixed at build time: a program copied without its helper must not run
// another Kelvaro's.
std::string FindHelperProgram(const std::string& name);

}  // namespace kelvaro
