#include "cli/InputList.h"

#include <fstream>
#include <iostream>

namespace kelvaro::cli {

std::string ReadInputList(const std::string& from, std::vector<std::string>& inputs) {
    std::ifstream file;
    if (from != "-") {
        file.open(from);
        if (!file) return "option --from: cannot read " + from;
    }
    std::istream& in = from == "-" ? std::cin : file;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) inputs.push_back(line);
    }
    if (in.bad()) return "option --from: cannot read " + (from == "-" ? std::string("standard input") : from);
    return {};
}

}  // namespace kelvaro::cli
