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

    const std::vector<std::string>& Collected() const { return Messages; }
    // Each distinct message once, in order, joined by "; " (decoders often repeat themselves).
    std::string Summary() const { return TiffMessages::DistinctMessages(Messages); }

private:
    std::vector<std::string> Messages;
    std::vector<std::string>* Previous;
    // libtiff's errors, and its warnings about the pixels (the picture survives the rest).
    TiffMessages Tiff{TiffWarnings::AboutPixels, &Messages};
};

}  // namespace kelvaro
