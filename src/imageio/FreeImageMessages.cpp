#include "imageio/FreeImageMessages.h"

#include <FreeImage.h>
#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace kelvaro {
namespace {

thread_local std::vector<std::string>* currentSink = nullptr;

void KeepMessage(FREE_IMAGE_FORMAT, const char* message) {
    if (currentSink != nullptr && message != nullptr && currentSink->size() < 64) currentSink->emplace_back(message);
}

// FreeImage reads and writes TIFFs through libtiff, which otherwise prints its own errors
// on standard error, dozens of lines for one failed write. They join the messages of the
// operation instead, so its one error can say why.
void KeepTiffError(const char* module, const char* format, va_list arguments) {
    if (currentSink == nullptr || currentSink->size() >= 64 || format == nullptr) return;
    char text[512];
    std::vsnprintf(text, sizeof text, format, arguments);
    // FreeImage asks libtiff about every tag it knows, and libtiff calls each one it has no
    // entry for an internal error: that says nothing about the file.
    if (module != nullptr && std::string(module) == "TIFFFieldWithTag") return;
    currentSink->emplace_back(module != nullptr && *module != '\0' ? std::string(module) + ": " + text
                                                                   : std::string(text));
}

// libtiff's warnings are mostly about tags it skips or repairs, which the picture survives,
// or about old but sound codings; those stay quiet. Warnings about the pixels are kept: a
// codec's own while it decodes (a fax line too long), libjpeg's inside a JPEG-compressed
// TIFF, corrupt data, and a guess in place of a tag that decides how pixels are read.
void KeepTiffDecodingWarning(const char* module, const char* format, va_list arguments) {
    char text[512];
    va_list copy;
    va_copy(copy, arguments);
    std::vsnprintf(text, sizeof text, format != nullptr ? format : "", copy);
    va_end(copy);
    const std::string name(module != nullptr ? module : "");
    const std::string said(text);
    const bool codec = name.find("Decode") != std::string::npos && name.find("Setup") == std::string::npos;
    const bool jpeg = name == "JPEGLib" || name == "LibJpeg";
    const bool aboutPixels = said.find("Corrupt") != std::string::npos || said.find("assuming") != std::string::npos;
    if (codec || jpeg || aboutPixels) KeepTiffError(module, format, arguments);
}

}  // namespace

FreeImageMessages::FreeImageMessages() : previous_(currentSink) {
    static std::once_flag installed;
    std::call_once(installed, [] {
        FreeImage_SetOutputMessage(KeepMessage);
        TIFFSetErrorHandler(KeepTiffError);
        TIFFSetWarningHandler(KeepTiffDecodingWarning);
    });
    currentSink = &messages_;
}

FreeImageMessages::~FreeImageMessages() { currentSink = previous_; }

std::string FreeImageMessages::Summary() const {
    std::vector<std::string> distinct;
    for (const std::string& message : messages_) {
        if (std::find(distinct.begin(), distinct.end(), message) == distinct.end()) distinct.push_back(message);
    }
    std::string summary;
    for (const std::string& message : distinct) {
        if (!summary.empty()) summary += "; ";
        summary += message;
    }
    return summary;
}

}  // namespace kelvaro
