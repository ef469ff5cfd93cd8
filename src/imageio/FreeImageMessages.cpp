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
    currentSink->emplace_back(module != nullptr && *module != '\0' ? std::string(module) + ": " + text : std::string(text));
}

// libtiff's warnings are about tags it skips or repairs, which the picture survives; the
// decoder's own verdict on the pixels comes through its errors.
void DropTiffWarning(const char*, const char*, va_list) {}

}  // namespace

FreeImageMessages::FreeImageMessages() : previous_(currentSink) {
    static std::once_flag installed;
    std::call_once(installed, [] {
        FreeImage_SetOutputMessage(KeepMessage);
        TIFFSetErrorHandler(KeepTiffError);
        TIFFSetWarningHandler(DropTiffWarning);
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
