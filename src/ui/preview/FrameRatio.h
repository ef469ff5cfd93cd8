#pragma once
// How the crop frame shows that its opening matches a standard aspect ratio:
// darker bars the closer the match, and the ratio's name once it is close.

#include <QString>
#include <array>

namespace kelvaro {

struct StandardRatio {
    const char* Text;
    double Value;  // long side over short side, as written (1.3333, not 4/3)
};

// In the order they are tested; the options dialog chooses which ones count.
inline constexpr std::array<StandardRatio, 6> kStandardRatios{{
    {"1:1", 1.0},
    {"3:2", 1.5},
    {"4:3", 1.3333},
    {"16:9", 1.7777},
    {"5:4", 1.25},
    {"7:5", 1.4},
}};

using RatioChoices = std::array<bool, kStandardRatios.size()>;

struct FrameRatioLook {
    int BarGrey = 102;   // red, green and blue of the bars
    int LabelGrey = -1;  // the label's font colour; -1 keeps what it had
    QString Label;       // empty when no chosen ratio is close enough
};

// For an opening of width x height pixels (either way round).
FrameRatioLook LookForOpening(int width, int height, const RatioChoices& chosen);

}  // namespace kelvaro
