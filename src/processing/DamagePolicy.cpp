#include "processing/DamagePolicy.h"

namespace kelvaro {

DamageJudgement JudgeDamage(const std::string& path, const LoadedPhoto& photo, bool strict) {
    DamageJudgement judgement;
    if (!photo.ok() || !photo.Damaged()) return judgement;
    const int height = photo.image.Height();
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
