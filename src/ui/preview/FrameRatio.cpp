/*
 * Grades an opening against the chosen standard ratios in three passes with tightening tolerances.
 * Within 0.01 the bars turn darker, within 0.002 they turn black, and within 0.005 the ratio's
 * name is given.
 */
#include "ui/preview/FrameRatio.h"

#include <cmath>

namespace kelvaro {

namespace {

constexpr double kCoarseMatch = 0.01;
constexpr double kFineMatch = 0.002;
constexpr double kNamedMatch = 0.005;

}  // namespace

FrameRatioLook LookForOpening(int width, int height, const RatioChoices& chosen) {
    FrameRatioLook look;
    // A zero or negative size keeps the default look: grey bars, the label's colour untouched, and
    // no name.
    if (width <= 0 || height <= 0) return look;
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    // Taken long side over short, so 300x200 and 200x300 both give 1.5.
    const float r = w > h ? w / h : h / w;
    const auto near = [r](const StandardRatio& ratio, double within) {
        return std::abs(static_cast<double>(r) - ratio.Value) < within;
    };

    for (std::size_t i = 0; i < kStandardRatios.size(); ++i) {
        // Example: 1000x664 gives 1.506, which is 0.006 from 3:2. It passes this pass only, so the
        // bars are 68 grey and no name is given.
        if (chosen[i] && near(kStandardRatios[i], kCoarseMatch)) {
            look.BarGrey = 68;
            look.LabelGrey = 136;
            break;
        }
    }
    for (std::size_t i = 0; i < kStandardRatios.size(); ++i) {
        if (chosen[i] && near(kStandardRatios[i], kFineMatch)) {
            look.BarGrey = 0;
            look.LabelGrey = 0;
            break;
        }
    }
    // Ratios close to each other could both be near; the later one names the opening.
    for (std::size_t i = 0; i < kStandardRatios.size(); ++i) {
        // There is no break here, unlike the passes above, so a later near ratio overwrites an
        // earlier one's name.
        if (chosen[i] && near(kStandardRatios[i], kNamedMatch))
            look.Label = QString::fromLatin1(kStandardRatios[i].Text);
    }
    return look;
}

}  // namespace kelvaro
