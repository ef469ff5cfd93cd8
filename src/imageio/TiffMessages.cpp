#include "imageio/TiffMessages.h"

#include <tiffio.h>

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace kelvaro {
namespace {

thread_local TiffMessages* listening = nullptr;

constexpr std::size_t kMostKept = 64;

std::string Format(const char* format, va_list arguments) {
    char text[512];
    va_list copy;
    va_copy(copy, arguments);
    std::vsnprintf(text, sizeof text, format != nullptr ? format : "", copy);
    va_end(copy);
    return text;
}

// Warnings about the pixels: a codec's own while it decodes (a fax line too long),
// libjpeg's inside a JPEG-compressed TIFF, corrupt data, and a guess in place of a tag
// that decides how pixels are read. The rest are about tags libtiff skips or repairs, or
// about old but sound codings.
bool IsAboutPixels(const std::string& module, const std::string& text) {
    const bool codec = module.find("Decode") != std::string::npos && module.find("Setup") == std::string::npos;
    const bool jpeg = module == "JPEGLib" || module == "LibJpeg";
    return codec || jpeg || text.find("Corrupt") != std::string::npos || text.find("assuming") != std::string::npos;
}

}  // namespace

TiffMessages::TiffMessages(TiffWarnings warnings, std::vector<std::string>* into)
    : WarningsKept(warnings), List(into != nullptr ? into : &Own), Previous(listening) {
    // Before this thread's first libtiff call: every call is made with one of these alive.
    static std::once_flag installed;
    std::call_once(installed, [] {
        TIFFSetErrorHandler(HearError);
        TIFFSetWarningHandler(HearWarning);
    });
    listening = this;
}

TiffMessages::~TiffMessages() { listening = Previous; }

void TiffMessages::HearError(const char* module, const char* format, va_list arguments) {
    // FreeImage asks libtiff about every tag it knows, and libtiff calls each one it has no
    // entry for an internal error: that says nothing about the file.
    if (listening == nullptr || (module != nullptr && std::string(module) == "TIFFFieldWithTag")) return;
    ++listening->Errors;
    listening->Keep(module, Format(format, arguments));
}

void TiffMessages::HearWarning(const char* module, const char* format, va_list arguments) {
    if (listening == nullptr || listening->WarningsKept == TiffWarnings::Ignored) return;
    const std::string text = Format(format, arguments);
    if (listening->WarningsKept == TiffWarnings::AboutPixels && !IsAboutPixels(module ? module : "", text)) return;
    ++listening->Warnings;
    listening->Keep(module, text);
}

void TiffMessages::Keep(const char* module, const std::string& text) {
    if (List->size() >= kMostKept) return;
    List->push_back(module != nullptr && *module != '\0' ? std::string(module) + ": " + text : text);
}

std::string TiffMessages::DistinctMessages(const std::vector<std::string>& messages) {
    std::vector<std::string> distinct;
    for (const std::string& message : messages) {
        if (std::find(distinct.begin(), distinct.end(), message) == distinct.end()) distinct.push_back(message);
    }
    std::string summary;
    for (const std::string& message : distinct) summary += (summary.empty() ? "" : "; ") + message;
    return summary;
}

}  // namespace kelvaro
