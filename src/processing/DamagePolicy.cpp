#include "processing/DamagePolicy.h"

#include <algorithm>

namespace kelvaro {

namespace {

// The smallest preview is the quick pass's, 300 pixels on the long side; its short side
// rounds to no pixels beyond this ratio.
constexpr int kMostSidesRatio = 256;

}  // namespace

DamageJudgement JudgeDamage(const std::string& path, const LoadedPhoto& photo, bool strict) {
    DamageJudgement judgement;
    if (!photo.ok()) return judgement;
    const int width = photo.image.Width();
    const int height = photo.image.Height();
    if (std::max(width, height) / std::max(std::min(width, height), 1) > kMostSidesRatio) {
        judgement.Verdict = DamageVerdict::Refused;
        judgement.Message = path + ": the picture is " + std::to_string(width) + " x " + std::to_string(height) +
                            " pixels, too thin to correct (one side is more than " + std::to_string(kMostSidesRatio) +
                            " times the other); nothing written";
        return judgement;
    }
    if (!photo.Damaged()) return judgement;
    if (photo.missingRows > 0) {
        judgement.Verdict = DamageVerdict::Refused;
        judgement.Message = path + ": the picture is incomplete: decoding stopped " +
                            std::to_string(photo.missingRows) + " of its " + std::to_string(height) +
                            " rows before the bottom (" + photo.warning + "); nothing written";
    } else if (strict) {
        judgement.Verdict = DamageVerdict::Refused;
        judgement.Message = path + ": the file is damaged (" + photo.warning + "); nothing written";
    } else {
        judgement.Verdict = DamageVerdict::WrittenWithWarning;
        judgement.Message = path + ": the file is damaged (" + photo.warning + "); the result shows what could be read";
    }
    return judgement;
}

}  // namespace kelvaro
