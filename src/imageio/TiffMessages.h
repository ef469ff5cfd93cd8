#pragma once
// libtiff tells why something went wrong only through one error handler and one warning
// handler for the whole process. This module alone installs them, once, and hands every
// message to the TiffMessages the calling thread registered last: the job that called
// libtiff, so that its one error can say why, whatever other module used libtiff before or
// uses it on another thread meanwhile. With none registered a message is dropped (libtiff
// would otherwise print it on standard error, dozens of lines for one failed write).
//
// Every libtiff call, FreeImage's TIFF reads and writes among them, is made while one lives
// on the calling thread (a writer called from several threads makes one per call). They
// nest, and only the innermost hears.

#include <cstdarg>
#include <string>
#include <vector>

namespace kelvaro {

enum class TiffWarnings {
    Ignored,      // mostly about tags libtiff skips or repairs, which the picture survives
    AboutPixels,  // only those that say something about the pixels (TiffMessages.cpp)
    All,
};

class TiffMessages {
public:
    // `into`: the messages join the caller's own list (FreeImageMessages), in the order said.
    explicit TiffMessages(TiffWarnings warnings = TiffWarnings::Ignored, std::vector<std::string>* into = nullptr);
    ~TiffMessages();
    TiffMessages(const TiffMessages&) = delete;
    TiffMessages& operator=(const TiffMessages&) = delete;

    bool HeardError() const { return Errors > 0; }
    // An error, or a warning of the kind kept.
    bool HeardAnything() const { return Errors + Warnings > 0; }
    // "module: text", in order; at most 64.
    const std::vector<std::string>& Collected() const { return *List; }
    std::string Summary() const { return DistinctMessages(*List); }

    // Each distinct message once, in order, joined by "; " (libraries often repeat themselves).
    static std::string DistinctMessages(const std::vector<std::string>& messages);

private:
    static void HearError(const char* module, const char* format, va_list arguments);
    static void HearWarning(const char* module, const char* format, va_list arguments);
    void Keep(const char* module, const std::string& text);

    TiffWarnings WarningsKept;
    std::vector<std::string> Own;
    std::vector<std::string>* List;
    TiffMessages* Previous;
    unsigned Errors = 0;
    unsigned Warnings = 0;
};

}  // namespace kelvaro
