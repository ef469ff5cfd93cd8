/*
 * Renders one photo at full size and writes it through one of two paths. RenderAndSave refuses an
 * output that is the photo itself, then takes the job's prepared lens or builds one. It either
 * streams the crop rectangle band by band into the JPG or TIFF encoder, or, when a rescale or the
 * file name needs it, renders a whole photo-sized image, crops and rescales it and saves it with
 * FreeImage. On both paths BeforePublish is asked after the render, and the result is published
 * only once every check has passed.
 */
#include "processing/FullSizeSave.h"

#include <FreeImage.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include "engine/Render.h"
#include "imageio/AtomicFileWrite.h"
#include "imageio/BitmapOperations.h"
#include "imageio/ImageSaver.h"
#include "imageio/JpegBandWriter.h"
#include "imageio/MetadataCopy.h"
#include "imageio/TiffBandWriter.h"
#include "imageio/TiffName.h"

namespace kelvaro {

namespace {

std::string EmptyCropMessage(const FullSizeJob& job) {
    return job.OutputPath + ": the crop frame holds no part of the picture";
}

bool IsWhole(const CropRect& c, int width, int height) {
    return c.Left == 0 && c.Top == 0 && c.Right == width && c.Bottom == height;
}

// A rescale to the photo's size needs the whole cropped result at once; a file
// name of another format than JPG or TIFF goes to FreeImage as it always did.
bool NeedsWholeImage(const FullSizeJob& job) {
    const Bitmap& photo = *job.Photo;
    // A crop equal to the whole picture needs no rescale, so such a job can still stream.
    if (job.RescaleToPhotoSize && job.Crop && !IsWhole(*job.Crop, photo.Width(), photo.Height())) return true;
    const FREE_IMAGE_FORMAT format = FreeImage_GetFIFFromFilename(job.OutputPath.c_str());
    // The file name must match the chosen encoder. With Tiff set, a name FreeImage reads as
    // anything but TIFF goes the whole-image way; without it, so does any name but a JPEG one,
    // such as a .png.
    return !(job.Format.Tiff ? format == FIF_TIFF : format == FIF_JPEG);
}

RenderRequest FullSizeRequest(const FullSizeJob& job) {
    RenderRequest request;
    request.Mode = RenderMode::FullSize;
    request.ShowProgress = job.ShowProgress;
    request.Source = job.Photo->Pixels();
    request.Threads = job.Threads;
    request.Exact = job.Exact;
    request.Arriving = job.Arriving;
    return request;
}

std::string StoppedMessage(const FullSizeJob& job) {
    return job.OutputPath + ": stopped before the result was complete";
}

// The rendered rows go straight into the encoder, band by band, and only the
// crop rectangle is rendered.
SaveOutcome RenderIntoFile(const PreparedLens& lens, const RenderControl& control, const FullSizeJob& job) {
    SaveOutcome outcome;
    const Bitmap& photo = *job.Photo;
    const CropRect c = job.Crop.value_or(CropRect{0, 0, photo.Width(), photo.Height()});
    // An empty or inverted crop is refused before any file is begun.
    if (c.Right <= c.Left || c.Bottom <= c.Top) {
        outcome.Result = Status::Failure(EmptyCropMessage(job));
        outcome.Refused = true;
        return outcome;
    }
    AtomicFileWrite file(job.OutputPath);
    file.SetSyncOnCommit(job.SyncToDisk);
    outcome.Result = file.Begin();
    if (!outcome.Result.Ok()) return outcome;
    // ExifTool reads the photo's tags while the result is rendered.
    if (job.CopyMetadata && job.Metadata != nullptr)
        job.Metadata->Prepare(job.PhotoPath, job.OutputPath, c.Right - c.Left, c.Bottom - c.Top);

    RenderRequest request = FullSizeRequest(job);
    // BandArea limits the render to the crop rectangle, so the output's size is the crop's.
    request.BandArea = c;
    bool completed = false;
    Status finished;
    if (job.Format.Tiff) {
        TiffBandWriter writer(file, job.OutputPath, job.Format.SixteenBit, job.Format.Lzw);
        request.Bands = &writer;
        completed = Render(lens, job.Values, request, control).Completed;
        // Finish is called even after a stopped render, and its status is weighed only after
        // BeforePublish.
        finished = writer.Finish();
    } else {
        JpegBandWriter writer(file, job.OutputPath, job.Format.Quality);
        request.Bands = &writer;
        completed = Render(lens, job.Values, request, control).Completed;
        finished = writer.Finish();
    }
    // The photo's own failure comes first: a render that ran out of rows says nothing more.
    if (job.BeforePublish) {
        outcome.Result = job.BeforePublish();
        if (!outcome.Result.Ok()) return outcome;
    }
    // A write error is the reason whatever the encoder made of it; else the encoder's own,
    // else the stop asked for.
    if (!file.HasWriteError() && !finished.Ok()) {
        outcome.Result = finished;
        return outcome;
    }
    if (!file.HasWriteError() && !completed) {
        outcome.Result = Status::Failure(StoppedMessage(job));
        return outcome;
    }
    outcome.Result = file.Finish();  // reports a write error the encoder ran into
    if (!outcome.Result.Ok()) return outcome;
    outcome.Width = c.Right - c.Left;
    outcome.Height = c.Bottom - c.Top;
    // With CopyMetadata, the file is published through PublishWithMetadata, which may fill
    // MetadataProblem; otherwise it is committed as it stands.
    outcome.Result = job.CopyMetadata
                         ? PublishWithMetadata(file, job.OutputPath, outcome.Width, outcome.Height,
                                               {job.PhotoPath, job.ExifTool, job.Metadata}, outcome.MetadataProblem)
                         : file.Commit();
    return outcome;
}

// The whole result as one image: rendered, cropped, rescaled and saved with FreeImage.
SaveOutcome RenderWholeImage(const PreparedLens& lens, const RenderControl& control, const FullSizeJob& job) {
    SaveOutcome outcome;
    const Bitmap& photo = *job.Photo;
    // Every pixel is written by the render, so a fresh image of the output's depth will do.
    Bitmap output = AllocateBitmap24(photo.Width(), photo.Height());
    // The render needs a target of the output's depth, so a 16-bit TIFF gets a 48-bit image.
    if (output && job.Format.SixteenBit) output = ConvertTo48Bits(output);
    if (!output) {
        outcome.Result = Status::Failure(job.OutputPath + ": not enough memory for a " + std::to_string(photo.Width()) +
                                         " x " + std::to_string(photo.Height()) + " result");
        return outcome;
    }

    RenderRequest request = FullSizeRequest(job);
    request.Target = output.Pixels();
    const bool completed = Render(lens, job.Values, request, control).Completed;
    if (job.BeforePublish) {
        outcome.Result = job.BeforePublish();
        if (!outcome.Result.Ok()) return outcome;
    }
    // BeforePublish was asked first, so its failure is reported rather than the stop.
    if (!completed) {
        outcome.Result = Status::Failure(StoppedMessage(job));
        return outcome;
    }

    const CropRect c = job.Crop.value_or(CropRect{0, 0, output.Width(), output.Height()});
    if (!IsWhole(c, output.Width(), output.Height())) {
        // On this path an empty crop is only found here, after the full render, when CropBitmap
        // gives no image.
        Bitmap cropped = CropBitmap(output, c);
        if (!cropped) {
            outcome.Result = Status::Failure(EmptyCropMessage(job));
            outcome.Refused = true;
            return outcome;
        }
        output = std::move(cropped);
    }
    // Worked case: a 2000 x 1000 crop of a 4000 x 3000 photo fits as 4000 x 2000, so it is
    // rescaled up to that size.
    const PixelSize fitting = SizeFittingInside(output.Width(), output.Height(), photo.Width(), photo.Height());
    if (job.RescaleToPhotoSize && (output.Width() != fitting.Width || output.Height() != fitting.Height)) {
        Bitmap rescaled = RescaleBicubic(output, fitting.Width, fitting.Height);
        if (!rescaled) {
            outcome.Result = Status::Failure(job.OutputPath + ": the result could not be rescaled to the photo's size");
            return outcome;
        }
        output = std::move(rescaled);
    }
    const int flags = job.Format.Tiff ? TiffSaveFlags(job.Format.Lzw) : JpegSaveFlags(job.Format.Quality);
    if (job.CopyMetadata) {
        outcome.Result = SaveImageWithMetadata(output, job.OutputPath, flags,
                                               {job.PhotoPath, job.ExifTool, job.Metadata}, outcome.MetadataProblem);
    } else {
        outcome.Result = SaveImage(output, job.OutputPath, flags);
    }
    outcome.Width = output.Width();
    outcome.Height = output.Height();
    return outcome;
}

}  // namespace

PixelSize SizeFittingInside(int width, int height, int boundWidth, int boundHeight) {
    if (width <= 0 || height <= 0) return {boundWidth, boundHeight};
    // Compared in whole numbers: the side that meets the bound is exact.
    if (static_cast<std::int64_t>(width) * boundHeight >= static_cast<std::int64_t>(height) * boundWidth) {
        const auto h = static_cast<int>(std::llround(static_cast<double>(height) * boundWidth / width));
        // The clamp keeps the rounded side between 1 and the bound.
        return {boundWidth, std::clamp(h, 1, boundHeight)};
    }
    const auto w = static_cast<int>(std::llround(static_cast<double>(width) * boundHeight / height));
    return {std::clamp(w, 1, boundWidth), boundHeight};
}

OutputFormat OutputFormatFor(const std::string& outputPath, bool sixteenBit, bool lzw, int quality) {
    OutputFormat f;
    f.Tiff = IsTiffName(outputPath);
    // Depth is honoured only for a TIFF name; a JPG output is 8 bits.
    f.SixteenBit = f.Tiff && sixteenBit;
    f.Lzw = lzw;
    f.Quality = quality;
    return f;
}

bool SameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    // equivalent reports an error when either file is missing, so an output not yet written never
    // counts as the same file.
    return std::filesystem::equivalent(a, b, error) && !error;
}

SaveOutcome RenderAndSave(const FullSizeJob& job, const RenderControl& control) {
    // Checked before the lens is prepared, so the refusal costs no render.
    if (SameFile(job.OutputPath, job.PhotoPath)) {
        SaveOutcome outcome;
        outcome.Result = Status::Failure(job.OutputPath + ": the result would replace the photo itself");
        outcome.Refused = true;
        return outcome;
    }
    // A lens prepared for the job is used when given; otherwise one is made from the corrections
    // and the photo's size.
    const std::shared_ptr<const PreparedLens> lens =
        job.Lens
            ? job.Lens
            : std::make_shared<const PreparedLens>(LensKeyFor(job.Values, job.Photo->Width(), job.Photo->Height()));
    return NeedsWholeImage(job) ? RenderWholeImage(*lens, control, job) : RenderIntoFile(*lens, control, job);
}

}  // namespace kelvaro
