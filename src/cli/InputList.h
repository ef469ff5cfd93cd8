#pragma once
// --from: the inputs of a run listed in a file or on standard input, one path a line.

#include <string>
#include <vector>

namespace kelvaro::cli {

// Appends the listed paths (empty lines skipped, a trailing '\r' dropped); empty on
// success, else the message.
std::string ReadInputList(const std::string& from, std::vector<std::string>& inputs);

}  // namespace kelvaro::cli
