/*
 * Joins the projection words of kProjectionWords into one sentence-style list for help text and
 * messages.
 */
#include "engine/CorrectionFields.h"

#include <iterator>

namespace kelvaro {

std::string ProjectionWordList() {
    std::string text;
    const size_t count = std::size(kProjectionWords);
    // No separator before the first word, " or " before the last, ", " elsewhere: four words read
    // "a, b, c or d".
    for (size_t i = 0; i < count; ++i)
        text += std::string(i == 0 ? "" : i + 1 == count ? " or " : ", ") + std::string(kProjectionWords[i].Word);
    return text;
}

}  // namespace kelvaro
