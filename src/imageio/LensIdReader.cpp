/*
 * Asks one long-lived ExifTool process for a photo's LensID and takes that field from its JSON
 * reply. LensId holds the mutex for the whole call, makes the path absolute and normalised, runs
 * the tool against a deadline and collects the reply bytes. The first run that fails or runs out
 * of time sets Broken, and from then on every call returns empty without asking. JsonStringField
 * is a small scanner that reads only the first object's fields, in order.
 */
#include "imageio/LensIdReader.h"

#include <cstdio>
#include <filesystem>

namespace kelvaro {

namespace {

// Reads JSON string content after the opening quote at text[i]; i ends after the closing quote.
bool ReadJsonString(const std::string& text, std::size_t& i, std::string& value) {
    value.clear();
    if (i >= text.size() || text[i] != '"') return false;
    for (++i; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            ++i;
            return true;
        }
        if (c != '\\') {
            value += c;
            continue;
        }
        // A backslash at the very end leaves the string unterminated.
        if (++i >= text.size()) return false;
        switch (text[i]) {
        case 'n': value += '\n'; break;
        case 't': value += '\t'; break;
        case 'r': value += '\r'; break;
        case 'b': value += '\b'; break;
        case 'f': value += '\f'; break;
        case 'u': {
            // The four hex digits after the u must all lie inside the text.
            if (i + 4 >= text.size()) return false;
            const unsigned code = static_cast<unsigned>(std::stoul(text.substr(i + 1, 4), nullptr, 16));
            i += 4;
            // Lens names are ASCII; anything else is kept as UTF-8 of the basic plane.
            if (code < 0x80) {
                value += static_cast<char>(code);
            } else if (code < 0x800) {
                value += static_cast<char>(0xC0 | (code >> 6));
                value += static_cast<char>(0x80 | (code & 0x3F));
            } else {
                value += static_cast<char>(0xE0 | (code >> 12));
                value += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                value += static_cast<char>(0x80 | (code & 0x3F));
            }
            break;
        }
        default: value += text[i];
        }
    }
    // The text ended before the closing quote.
    return false;
}

void SkipBlanks(const std::string& text, std::size_t& i) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\n' || text[i] == '\r' || text[i] == '\t')) ++i;
}

}  // namespace

std::string JsonStringField(const std::string& json, const std::string& field) {
    std::size_t i = 0;
    SkipBlanks(json, i);
    // Anything but an array whose first element is an object yields empty.
    if (i >= json.size() || json[i] != '[') return {};
    ++i;
    SkipBlanks(json, i);
    if (i >= json.size() || json[i] != '{') return {};
    ++i;
    for (;;) {
        SkipBlanks(json, i);
        std::string key;
        if (!ReadJsonString(json, i, key)) return {};
        SkipBlanks(json, i);
        if (i >= json.size() || json[i] != ':') return {};
        ++i;
        SkipBlanks(json, i);
        std::string value;
        if (i < json.size() && json[i] == '"') {
            if (!ReadJsonString(json, i, value)) return {};
        } else {
            // A number, true/false/null, or a nested value: LensID is never one of them.
            int depth = 0;
            // A non-string value is skipped up to the comma or brace that ends it at depth 0;
            // strings inside it are read whole, so a brace within them is not counted.
            while (i < json.size() && (depth > 0 || (json[i] != ',' && json[i] != '}'))) {
                if (json[i] == '"') {
                    std::string skipped;
                    if (!ReadJsonString(json, i, skipped)) return {};
                    continue;
                }
                if (json[i] == '[' || json[i] == '{') ++depth;
                if (json[i] == ']' || json[i] == '}') --depth;
                ++i;
            }
        }
        // When the matching field holds a non-string value, value is still empty.
        if (key == field) return value;
        SkipBlanks(json, i);
        // After the object's last field comes '}', not ',', so a field that is not present returns
        // empty here.
        if (i >= json.size() || json[i] != ',') return {};
        ++i;
    }
}

LensIdReader::LensIdReader(std::string exiftoolPath, std::chrono::milliseconds answerTime)
    : Tool(std::move(exiftoolPath)), AnswerTime(answerTime) {}

LensIdReader::~LensIdReader() {
    std::lock_guard<std::mutex> lock(Mutex);
    Tool.Stop();
}

bool LensIdReader::Started() const {
    std::lock_guard<std::mutex> lock(Mutex);
    return Tool.Running();
}

std::string LensIdReader::LensId(const std::string& path) {
    std::lock_guard<std::mutex> lock(Mutex);
    if (path.empty() || Broken) return {};
    std::error_code failure;
    const std::filesystem::path absolute = std::filesystem::absolute(path, failure);
    // Paths that ExifToolCanTake refuses are never sent to the tool.
    if (failure || !ExifToolCanTake(absolute.lexically_normal().string())) return {};
    std::string answer;
    // -j asks for the JSON array that JsonStringField reads.
    const bool answered = Tool.Run({"-j", "-fast", "-LensID", absolute.lexically_normal().string()},
                                   StayOpenExifTool::Clock::now() + AnswerTime, [&](const char* bytes, std::size_t size) {
                                       answer.append(bytes, size);
                                       return true;
                                   });
    // Missing, gone, stuck or talking nonsense: the run goes on without it.
    if (!answered) {
        Broken = true;
        return {};
    }
    return JsonStringField(answer, "LensID");
}

}  // namespace kelvaro
