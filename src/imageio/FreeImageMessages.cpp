/*
 * Sends FreeImage's process-wide message callback to the innermost live FreeImageMessages on the
 * calling thread. Objects nest, each restoring on destruction the one it hid, so they must end in
 * reverse order.
 */
#include "imageio/FreeImageMessages.h"

#include <FreeImage.h>

#include <mutex>

namespace kelvaro {
namespace {

thread_local std::vector<std::string>* currentSink = nullptr;

void KeepMessage(FREE_IMAGE_FORMAT, const char* message) {
    // Past 64 messages the rest are dropped.
    if (currentSink != nullptr && message != nullptr && currentSink->size() < 64) currentSink->emplace_back(message);
}

}  // namespace

FreeImageMessages::FreeImageMessages() : Previous(currentSink) {
    static std::once_flag installed;
    std::call_once(installed, [] { FreeImage_SetOutputMessage(KeepMessage); });
    currentSink = &Messages;
}

FreeImageMessages::~FreeImageMessages() { currentSink = Previous; }

}  // namespace kelvaro
