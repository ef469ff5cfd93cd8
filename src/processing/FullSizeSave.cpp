#include "processing/FullSizeSave.h"

#include <filesystem>
#include <system_error>

#include "engine/Render.h"
#include "imageio/BitmapOperations.h"
#include "imageio/ImageSaver.h"
#include "imageio/TiffName.h"

namespace kelvaro {

OutputFormat OutputFormatFor(const std::string& outputPath, bool sixteenBit, bool lzw, int quality) {
    OutputFormat f;
    f.Tiff = IsTiffName(outputPath);
    f.SixteenBit = f.Tiff && sixteenBit;
    f.Lzw = lzw;
    f.Quality = quality;
    return f;
}

bool SameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    return std::filesystem::equivalent(a, b, error) && !error;
}

SaveOutcome RenderAndSave(TLens& lens, RenderHost& host, const FullSizeJob& job) {
    SaveOutcome outcome;
    const Bitmap& photo = *job.Photo;
    if (SameFile(job.OutputPath, job.PhotoPath)) {
        outcome.status = Status::Failure(job.OutputPath + ": the result would replace the photo itself");
        return outcome;
    }
    // Every pixel is written by the render, so a fresh image of the output's depth will do.
    Bitmap output = AllocateBitmap24(photo.Width(), photo.Height());
    if (output && job.Format.SixteenBit) output = ConvertTo48Bits(output);
    if (!output) {
        outcome.status = Status::Failure(job.OutputPath + ": not enough memory for a " +
                                         std::to_string(photo.Width()) + " x " + std::to_string(photo.Height()) +
                                         " result");
        return outcome;
    }

    RenderRequest request;
    request.Mode = RenderMode::FullSize;
    request.ShowProgress = job.ShowProgress;
    request.Source = photo.Pixels();
    request.Target = output.Pixels();
    request.Threads = job.Threads;
    request.Exact = job.Exact;
    lens.TargetBits = request.Target.Bits;
    lens.TargetBytesPerPixel = request.Target.BytesPerPixel;
    lens.TargetPitch = request.Target.Pitch;
    const RenderResult rendered = Render(lens, host, request);
    // The output image is this function's own and goes away with it.
    lens.TargetBits = nullptr;

    const CropRect& c = rendered.Crop;
    const bool whole = c.Left == 0 && c.Top == 0 && c.Right == output.Width() && c.Bottom == output.Height();
    if (!whole) {
        Bitmap cropped = CropBitmap(output, c);
        if (!cropped) {
            outcome.status = Status::Failure(job.OutputPath + ": the crop frame holds no part of the picture");
            return outcome;
        }
        output = std::move(cropped);
    }
    if (job.RescaleToPhotoSize && (output.Width() != photo.Width() || output.Height() != photo.Height())) {
        Bitmap rescaled = RescaleBicubic(output, photo.Width(), photo.Height());
        if (!rescaled) {
            outcome.status = Status::Failure(job.OutputPath + ": the result could not be rescaled to the photo's size");
            return outcome;
        }
        output = std::move(rescaled);
    }
    const int flags = job.Format.Tiff ? TiffSaveFlags(job.Format.Lzw) : JpegSaveFlags(job.Format.Quality);
    outcome.status = SaveImage(output, job.OutputPath, flags);
    outcome.Width = output.Width();
    outcome.Height = output.Height();
    return outcome;
}

}  // namespace kelvaro
