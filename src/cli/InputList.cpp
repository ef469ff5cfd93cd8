/*
 * Reads a list of input paths from a file or standard input, split at newlines or NULs, checking
 * each entry with NotAPath. ReadInputList reads the whole source first, then cuts it, and appends
 * to the caller's vector only once every entry has passed, so a bad entry leaves inputs untouched.
 */
#include "cli/InputList.h"

#include <limits.h>

#include <fstream>
#include <iostream>
#include <iterator>

namespace kelvaro::cli {

namespace {

// Empty when `entry` can name a file, else why it cannot.
std::string NotAPath(const std::string& entry) {
    if (entry.find('\0') != std::string::npos)
        return "holds a NUL character (for a NUL-separated list, as find -print0 makes, use --from0)";
    // PATH_MAX counts the terminating NUL, so an entry of PATH_MAX characters already cannot fit.
    if (entry.size() >= PATH_MAX) return "is longer than any path";
    std::size_t start = 0;
    // Checks each part between slashes against NAME_MAX; `<=` lets a trailing slash give an empty
    // last part, as "a/b/" gives a, b and an empty part.
    while (start <= entry.size()) {
        const std::size_t slash = entry.find('/', start);
        const std::size_t end = slash == std::string::npos ? entry.size() : slash;
        if (end - start > NAME_MAX) return "has a name longer than any file's";
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return {};
}

}  // namespace

std::string ReadInputList(const std::string& from, ListSeparator separator, std::vector<std::string>& inputs) {
    const std::string option = separator == ListSeparator::Nul ? "option --from0" : "option --from";
    const std::string source = from == "-" ? std::string("standard input") : from;
    std::ifstream file;
    if (from != "-") {
        file.open(from, std::ios::binary);
        if (!file) return option + ": cannot read " + from;
    }
    std::istream& in = from == "-" ? std::cin : file;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return option + ": cannot read " + source;

    const char cut = separator == ListSeparator::Nul ? '\0' : '\n';
    std::vector<std::string> listed;
    std::size_t start = 0, number = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find(cut, start), text.size());
        std::string entry = text.substr(start, end - start);
        start = end + 1;
        // Empty entries are counted too, so the number in a message is the line or entry number in
        // the list itself.
        ++number;
        if (separator == ListSeparator::Line && !entry.empty() && entry.back() == '\r') entry.pop_back();
        if (entry.empty()) continue;
        if (const std::string why = NotAPath(entry); !why.empty())
            return option + ": entry " + std::to_string(number) + " of " + source + " " + why + "; nothing done";
        listed.push_back(std::move(entry));
    }
    inputs.insert(inputs.end(), listed.begin(), listed.end());
    return {};
}

}  // namespace kelvaro::cli
