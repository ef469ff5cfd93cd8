/*
 * Computes where a preview picture is drawn, centred in the area, and where evenly spaced grid
 * lines fall; both are pure calculations on sizes.
 */
#include "ui/preview/PreviewDisplay.h"

#include <cmath>

namespace kelvaro {

namespace {

constexpr int kQuickPassLongSide = 300;
constexpr int kAreaHeightMargin = 24;

}  // namespace

PixelRect DisplayRectangle(QSize picture, QSize area, int previewSize) {
    int dw = picture.width();
    int dh = picture.height();
    if (dw < previewSize && dh < previewSize) {
        // E.g. a 200 by 150 quick pass with previewSize 600 becomes 400 by 300.
        dw = static_cast<int>(std::nearbyint(static_cast<double>(dw) * previewSize / kQuickPassLongSide));
        dh = static_cast<int>(std::nearbyint(static_cast<double>(dh) * previewSize / kQuickPassLongSide));
    }
    int fw = dw;
    int fh = dh;
    const int room = area.height() - kAreaHeightMargin;
    if (dh > room && dh > 0) {
        fh = room;
        // E.g. 600 by 900 in a 524-high area: room is 500, and the width is 500/900*600, truncated
        // to 333.
        fw = static_cast<int>(static_cast<double>(room) / dh * dw);
    }
    const int cx = area.width() / 2;
    const int cy = area.height() / 2;
    return {cx - fw / 2, cy - fh / 2, cx + fw / 2, cy + fh / 2};
}

std::vector<int> GridLinePositions(int span, int areaWidth, int lineCount) {
    std::vector<int> positions;
    const float step = static_cast<float>(areaWidth) / static_cast<float>(lineCount + 1);
    if (!(step > 0.0f)) return positions;
    // With areaWidth 800, lineCount 3 and span 600 the step is 200 and lines fall at 200 and 400;
    // 601 is not below 600, so none is drawn at the edge.
    for (int i = 1; static_cast<float>(i) * step + 1.0f < static_cast<float>(span); ++i)
        positions.push_back(static_cast<int>(std::nearbyint(static_cast<float>(i) * step)));
    return positions;
}

}  // namespace kelvaro
