#pragma once
// Where the running program lives, and finding the programs it starts: first beside it
// (an installed Kelvaro brings its own), then on the PATH.

#include <string>

namespace kelvaro {

// The folder of the running executable with a trailing '/', or empty if unknown.
std::string ProgramFolder();
// The full path of an executable file `name` beside the program, else on the PATH;
// empty when there is none.
std::string FindProgram(const std::string& name);

}  // namespace kelvaro
