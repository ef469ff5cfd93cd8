#pragma once
// Where a preview picture and the grid lines fall on the preview area.

#include <QSize>
#include <vector>

#include "pixels/ImageBuffer.h"

namespace kelvaro {

// The rectangle a picture is drawn into, centred in the preview area. A quick-pass
// result (both sides below previewSize) is enlarged to the size of a full
// preview; then only the height is fitted, to the area's height less 24 pixels,
// so a wide picture may be cut off at the area's sides.
PixelRect DisplayRectangle(QSize picture, QSize area, int previewSize);

// Positions of the grid lines across a span of the preview area. The step is the
// area's width divided into lineCount + 1 equal parts for both directions, so
// the cells are square and the horizontal lines stop where the height ends.
std::vector<int> GridLinePositions(int span, int areaWidth, int lineCount);

}  // namespace kelvaro
