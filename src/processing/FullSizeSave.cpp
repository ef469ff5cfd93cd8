#include "processing/FullSizeSave.h"

#include <FreeImage.h>

#include <filesystem>
#include <system_error>

#include "engine/Render.h"
#include "imageio/AtomicFileWrite.h"
#include "imageio/BitmapOperations.h"
#include "imageio/ImageSaver.h"
#include "imageio/JpegBandWriter.h"
#include "imageio/TiffBandWriter.h"
#include "imageio/TiffName.h"

namespace kelvaro {

namespace {

std::string EmptyCropMessage(const FullSizeJob& job) {
    return job.OutputPath + ": the crop frame holds no part of the picture";
}

// A rescale to the photo's size needs the whole cropped result at once; a file
// name of another format than JPG or TIFF goes to FreeImage as it always did.
bool NeedsWholeImage(RenderHost& host, const FullSizeJob& job) {
    if (job.RescaleToPhotoSize && host.CropToFrame()) return true;
    const FREE_IMAGE_FORMAT format = FreeImage_GetFIFFromFilename(job.OutputPath.c_str());
    return !(job.Format.Tiff ? format == FIF_TIFF : format == FIF_JPEG);
}

RenderRequest FullSizeRequest(const FullSizeJob& job) {
    RenderRequest request;
    request.Mode = RenderMode::FullSize;
    request.ShowProgress = job.ShowProgress;
    request.Source = job.Photo->Pixels();
    request.Threads = job.Threads;
    request.Exact = job.Exact;
    return request;
}

// The rendered rows go straight into the encoder, band by band, and only the
// crop rectangle is rendered.
SaveOutcome RenderIntoFile(TLens& lens, RenderHost& host, const FullSizeJob& job) {
    SaveOutcome outcome;
    AtomicFileWrite file(job.OutputPath);
    file.SetSyncOnCommit(job.SyncToDisk);
    outcome.status = file.Begin();
    if (!outcome.status.ok()) return outcome;

    RenderRequest request = FullSizeRequest(job);
    RenderResult rendered;
    Status finished;
    if (job.Format.Tiff) {
        TiffBandWriter writer(file, job.OutputPath, job.Format.SixteenBit, job.Format.Lzw);
        request.Bands = &writer;
        rendered = Render(lens, host, request);
        finished = writer.Finish();
    } else {
        JpegBandWriter writer(file, job.OutputPath, job.Format.Quality);
        request.Bands = &writer;
        rendered = Render(lens, host, request);
        finished = writer.Finish();
    }
    const CropRect& c = rendered.Crop;
    if (c.Right <= c.Left || c.Bottom <= c.Top) {
        outcome.status = Status::Failure(EmptyCropMessage(job));
        return outcome;
    }
    // A write error is the reason whatever the encoder made of it; else the encoder's own.
    if (!file.HasWriteError() && (!finished.ok() || !rendered.Completed)) {
        outcome.status = finished.ok() ? Status::Failure("Cannot write " + job.OutputPath + ": the encoder refused a band")
                                       : finished;
        return outcome;
    }
    outcome.status = file.Commit();  // reports a write error the encoder ran into
    outcome.Width = c.Right - c.Left;
    outcome.Height = c.Bottom - c.Top;
    return outcome;
}

// The whole result as one image: rendered, cropped, rescaled and saved with FreeImage.
SaveOutcome RenderWholeImage(TLens& lens, RenderHost& host, const FullSizeJob& job) {
    SaveOutcome outcome;
    const Bitmap& photo = *job.Photo;
    // Every pixel is written by the render, so a fresh image of the output's depth will do.
    Bitmap output = AllocateBitmap24(photo.Width(), photo.Height());
    if (output && job.Format.SixteenBit) output = ConvertTo48Bits(output);
    if (!output) {
        outcome.status = Status::Failure(job.OutputPath + ": not enough memory for a " +
                                         std::to_string(photo.Width()) + " x " + std::to_string(photo.Height()) +
                                         " result");
        return outcome;
    }

    RenderRequest request = FullSizeRequest(job);
    request.Target = output.Pixels();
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
            outcome.status = Status::Failure(EmptyCropMessage(job));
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

}  // namespace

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
    if (SameFile(job.OutputPath, job.PhotoPath)) {
        SaveOutcome outcome;
        outcome.status = Status::Failure(job.OutputPath + ": the result would replace the photo itself");
        return outcome;
    }
    return NeedsWholeImage(host, job) ? RenderWholeImage(lens, host, job) : RenderIntoFile(lens, host, job);
}

}  // namespace kelvaro
