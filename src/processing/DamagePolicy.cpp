/*
 * Turns a decoded photo's size and the decoder's complaints into one verdict and one sentence; the
 * LoadedPhoto overload only unpacks a loaded photo for the first overload.
 */
#include "processing/DamagePolicy.h"

#include <algorithm>

namespace kelvaro {

namespace {

// The smallest preview is the quick pass's, 300 pixels on the long side; its short side
// rounds to no pixels beyond this ratio.
constexpr int kMostSidesRatio = 256;

}  // namespace

DamageJudgement JudgeDamage(const std::string& path, int width, int height, const DecodeComplaints& said,
                            bool strict) {
    DamageJudgement judgement;
    // Integer division of the long side by the short one, with the short side taken as at least 1
    // so a zero side cannot divide by zero: 2048 x 1 gives 2048 and is refused, while 513 x 2
    // gives 256 and passes.
    if (std::max(width, height) / std::max(std::min(width, height), 1) > kMostSidesRatio) {
        judgement.Verdict = DamageVerdict::Refused;
        judgement.Message = path + ": the picture is " + std::to_string(width) + " x " + std::to_string(height) +
                            " pixels, too thin to correct (one side is more than " + std::to_string(kMostSidesRatio) +
                            " times the other); nothing written";
        return judgement;
    }
    // Without a warning, MissingRows is not looked at, and the judgement stays Sound with no
    // message.
    if (said.Warning.empty()) return judgement;
    // Missing rows refuse the photo even when strict is false.
    if (said.MissingRows > 0) {
        judgement.Verdict = DamageVerdict::Refused;
        judgement.Message = path + ": the picture is incomplete: decoding stopped " +
                            std::to_string(said.MissingRows) + " of its " + std::to_string(height) +
                            " rows before the bottom (" + said.Warning + "); nothing written";
    } else if (strict) {
        judgement.Verdict = DamageVerdict::Refused;
        judgement.Message = path + ": the file is damaged (" + said.Warning + "); nothing written";
    } else {
        judgement.Verdict = DamageVerdict::WrittenWithWarning;
        judgement.Message = path + ": the file is damaged (" + said.Warning + "); the result shows what could be read";
    }
    return judgement;
}

DamageJudgement JudgeDamage(const std::string& path, const LoadedPhoto& photo, bool strict) {
    if (!photo.Ok()) return {};
    return JudgeDamage(path, photo.Image.Width(), photo.Image.Height(), {photo.Warning, photo.MissingRows}, strict);
}

}  // namespace kelvaro
