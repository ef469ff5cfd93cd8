#pragma once
// FreeImage tells why a load or save went wrong only through one global callback, and
// libtiff through its own handlers. While an object of this class lives, the messages both
// send on the same thread are kept here (and nothing reaches standard error), so an error
// can say why instead of just "failed".

#include <string>
#include <vector>

namespace kelvaro {

class FreeImageMessages {
public:
    FreeImageMessages();
    ~FreeImageMessages();
    FreeImageMessages(const FreeImageMessages&) = delete;
    FreeImageMessages& operator=(const FreeImageMessages&) = delete;

    const std::vector<std::string>& Collected() const { return messages_; }
    // Each distinct message once, in order, joined by "; " (decoders often repeat themselves).
    std::string Summary() const;

private:
    std::vector<std::string> messages_;
    std::vector<std::string>* previous_;
};

}  // namespace kelvaro
