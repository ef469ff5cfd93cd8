#pragma once
// --from and --from0: the inputs of a run listed in a file or on standard input, one path
// a line, or one path per NUL-terminated entry (as `find -print0` writes them).

#include <string>
#include <vector>

namespace kelvaro::cli {

enum class ListSeparator { Line, Nul };

// Appends the listed paths (empty entries skipped; in a list of lines a trailing '\r'
// dropped); empty on success, else the message. Nothing is appended when any entry is not
// a path: a line holding a NUL (a NUL-separated list read as lines would be cut at its
// first NUL and its photos misnamed), or an entry too long for a path.
std::string ReadInputList(const std::string& from, ListSeparator separator, std::vector<std::string>& inputs);

}  // namespace kelvaro::cli
