#pragma once
// FreeImage tells why a load or save went wrong only through one global callback, and
// libtiff (which FreeImage reads and writes TIFFs with) through its own (TiffMessages.h).
// While an object of this class lives, the messages both send on the same thread are kept
// here, in the order said (and nothing reaches standard error), so an error can say why
// instead of just "failed".

#include <string>
#include <vector>

#include "imageio/TiffMessages.h"

namespace kelvaro {

class FreeImageMessages {
public:
    FreeImageMessages();
    ~FreeImageMessages();
    FreeImageMessages(const FreeImageMessages&) = delete;
    FreeImageMessages& operator=(const FreeImageMessages&) = delete;

    const std::vector<std::string>& Collected() const { return messages_; }
    // Each distinct message once, in order, joined by "; " (decoders often repeat themselves).
    std::string Summary() const { return TiffMessages::DistinctMessages(messages_); }

private:
    std::vector<std::string> messages_;
    std::vector<std::string>* previous_;
    // libtiff's errors, and its warnings about the pixels (the picture survives the rest).
    TiffMessages tiff_{TiffWarnings::AboutPixels, &messages_};
};

}  // namespace kelvaro
