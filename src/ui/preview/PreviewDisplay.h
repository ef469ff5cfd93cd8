#pragma once
// Where a preview picture and the grid lines fall on the preview canvas.

#include <QSize>
#include <vector>

#include "pixels/ImageBuffer.h"

namespace kelvaro {

// The rectangle a picture is drawn into, centred on the canvas. A quick-pass
// result (both sides below previewSize) is enlarged to the size of a full
// preview; then only the height is fitted, to the canvas height less 24 pixels,
// so a wide picture may be cut off at the canvas's sides.
PixelRect DisplayRectangle(QSize picture, QSize canvas, int previewSize);

// Positions of the grid lines across a span of the canvas. The step is the
// canvas width divided into lineCount + 1 equal parts for both directions, so
// the cells are square and the horizontal lines stop where the height ends.
std::vector<int> GridLinePositions(int span, int canvasWidth, int lineCount);

}  // namespace kelvaro
