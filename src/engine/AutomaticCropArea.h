#pragma once
// The automatic crop: the part of the full-size result that the photo covers, as the
// window's frame shows it with "Auto" on and as kelvaro-cli's --crop auto and the batch
// cut it. It is worked out from the full-size geometry alone (the lens, the values and the
// photo's size), never from a preview's pixels, so every caller gets the same rectangle
// whatever size its preview has.
//
// The rule is the covered-area walk of the previews, run over the full-size pixels:
// column by column, walking up each column, a pixel past the photo's right (left) edge
// pulls the right (left) bound to its column when it lies between the top and bottom
// bounds, and one past the bottom (top) edge pulls that bound to its row when it lies
// between the left and right bounds, each test seeing the bounds as the previous ones left
// them. "Between" keeps a margin of 10 pixels of a 1024-pixel picture, scaled to the
// photo, so that the uncovered corners move no side. The rectangle is then widened to keep
// at least the middle fifth, and reduced about its centre to the photo's proportions when
// "Keep proportions" is on. A photo that covers everything is kept whole.
//
// The walk visits a grid of the full-size pixels (about 512 points on the long side), so
// it costs the same few milliseconds for any photo. Each bound it finds is then carried to
// the full-size pixels: the pixels between it and the next grid line inwards are looked at,
// and a bound moves on while the first column or row inside it still holds a pixel past its
// side between the other bounds. So no uncovered side reaches into the crop, and the bounds
// are those of a walk over every pixel to within a grid step or two (that walk's bounds
// depend a little on the band each was found in, which narrows as it goes on).

#include "engine/Corrections.h"
#include "engine/PreparedLens.h"
#include "engine/PassGeometry.h"
#include "pixels/ImageBuffer.h"

namespace kelvaro {

// The walk's bounds (the last uncovered column or row on each side, -1 or the size where
// none) made the crop: the middle fifth kept, the photo's proportions when asked.
CropRect FinishAutomaticCrop(int left, int top, int right, int bottom, int W, int H, bool keepProportions);

// `map` is the full-size render's mapping (output and photo of one size), `g` its photo.
CropRect AutomaticCropArea(const PixelMapper& map, const PassGeometry& g, bool keepProportions);

// The other rule, "without empty areas": the largest rectangle of the full-size result
// that the photo covers wholly, of `aspect` (width / height) or, when it is 0, of any
// proportions; centred as far as the covered area lets it be. The covered area is looked
// at on the same grid as the walk's; the rectangle's sides are then moved inwards while
// any full-size pixel along them is uncovered, and outwards, by up to two grid steps,
// while the pixels beyond them are all covered. Where nothing is covered, the middle fifth.
CropRect LargestCoveredRectangle(const PixelMapper& map, const PassGeometry& g, double aspect);

// The automatic crop of a photo of photoWidth x photoHeight corrected with `values`, by
// the rule they choose (CropInside: LargestCoveredRectangle, of the photo's proportions
// with KeepProportions, else of any; otherwise AutomaticCropArea), with `lens` prepared
// for them and that size: the mapping is built as the full-size render builds it.
CropRect FullSizeAutomaticCrop(const PreparedLens& lens, const Corrections& values, int photoWidth, int photoHeight);

}  // namespace kelvaro
