/*
 * Corrects photos one at a time with settings taken from the command line. The constructor
 * resolves the options' own lens once, and Correct loads each photo as a stream, builds its job
 * with JobFor, runs it and copies the outcome into a report. Lenses, the metadata session and
 * UsedValues carry over from photo to photo, so one corrector serves one worker's photos in turn.
 * With --verbose, DescribeChoice turns each outcome into the text LastChoice returns.
 */
#include "cli/PhotoCorrector.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <utility>

#include "engine/EngineSetup.h"
#include "engine/PreparedLens.h"
#include "imageio/PhotoStream.h"
#include "imageio/TiffName.h"

namespace kelvaro::cli {

namespace {

// The two generic fisheyes offer no camera choice.
bool OffersCameras(int lensNumber) { return lensNumber >= 3; }

}  // namespace

Status PhotoCorrector::CheckAgainstLens(const CliOptions& options) {
    // Lens numbers are positions plus one, so the two generic fisheyes are 1 and 2; for them a
    // camera other than 0 is refused unless the lens is left to detection.
    const int lensNumber = options.Values.LensPosition + 1;
    // A detected lens without a camera choice takes camera 0 whatever was asked.
    if (!options.LensAuto && options.Camera && *options.Camera != 0 && !OffersCameras(lensNumber))
        return Status::Failure(options.CameraGivenBy + ": camera " + std::to_string(*options.Camera) + " for lens " +
                               std::to_string(lensNumber) +
                               ", which offers no camera choice, only 0 (see --list-cameras)");
    return Status::Success();
}

// Metadata is built from the Exiftool member, which is ready only because it is declared above
// Metadata; the constructor argument has been moved from by then.
PhotoCorrector::PhotoCorrector(const CliOptions& options, int renderThreads, std::string exiftool,
                               LensIdReader* lensIds, bool syncEachFile)
    : Options(options),
      RenderThreads(renderThreads),
      Exiftool(std::move(exiftool)),
      Metadata(Exiftool),
      LensIds(lensIds),
      SyncEachFile(syncEachFile) {
    // The options' own lens resolved once: photos that name nothing keep it.
    LensChoice given{options.Values.LensPosition + 1, options.Camera, options.Values.FocalLength};
    // A camera the lens cannot take is dropped here rather than refused, so Resolve picks the
    // lens's own; UsedValues thus holds resolved values before any photo is corrected.
    if (given.Camera && *given.Camera != 0 && !OffersCameras(given.Lens)) given.Camera.reset();
    UsedValues = Lenses.Resolve(options.Values, given);
}

PhotoJob PhotoCorrector::JobFor(const FileTask& task, bool sixteenBitPhoto) const {
    PhotoJob job;
    job.PhotoPath = task.Input;
    job.OutputPath = task.Output;
    job.Values = Options.Values;
    job.Lens.LensFromPhoto = Options.LensAuto;
    job.Lens.CameraFromPhoto = !Options.Camera;
    job.Lens.FocalFromPhoto = Options.FocalAuto;
    job.Lens.Camera = Options.Camera;
    job.Crop = Options.Crop == CropChoice::Auto    ? CropRule::Automatic
               : Options.Crop == CropChoice::Frame ? CropRule::Fixed
                                                   : CropRule::Entire;
    job.Frame = Options.Frame;
    // Original keeps 16 bits only for a 16-bit TIFF input; a JPG input, or any 8-bit photo, gives
    // 8 bits.
    const bool sixteen = Options.Bits == OutputBits::Sixteen ||
                         (Options.Bits == OutputBits::Original && IsTiffFile(task.Input) && sixteenBitPhoto);
    job.Format = OutputFormatFor(task.Output, sixteen, Options.Lzw, Options.Quality);
    job.Strict = Options.Strict;
    job.CopyMetadata = Options.Metadata && !Exiftool.empty();
    job.ExifTool = Exiftool;
    job.SyncToDisk = SyncEachFile;
    job.Threads = RenderThreads;
    job.Exact = Options.Exact;
    // The picture is examined only under --verbose and only when something is left to the photo,
    // since the lens-kind check in DescribeChoice needs it.
    job.ExaminePicture = Options.Verbose && (Options.LensAuto || !Options.Camera || Options.FocalAuto);
    return job;
}

void PhotoCorrector::DescribeChoice(const PhotoJobOutcome& outcome) {
    if (!outcome.Found) {
        LastChoiceText = "lens, camera and focal length given";
    } else {
        const PhotoExif& exif = outcome.Found->Exif;
        if (exif.Make.empty() && exif.Model.empty()) {
            LastChoiceText = "no camera in the EXIF data";
        } else {
            LastChoiceText = "EXIF: " + exif.Make + ", " + exif.Model;
            if (!exif.LensModel.empty() || !exif.LensId.empty())
                LastChoiceText += ", lens " + (exif.LensModel.empty() ? exif.LensId : exif.LensModel);
            if (exif.FocalLength > 0.0) {
                char focal[32];
                std::snprintf(focal, sizeof focal, ", %g mm", exif.FocalLength);
                LastChoiceText += focal;
            }
        }
        const DetectedSettings& d = outcome.Found->Settings;
        LastChoiceText += "; " + (d.Any() ? DescribeDetection(d) : std::string("nothing detected"));
    }
    const Corrections& v = outcome.Used;
    const int lens = v.LensPosition + 1;
    // LensTable is indexed by lens number, not by position.
    LastChoiceText += "; corrected with lens " + std::to_string(lens) + " (" +
                      BuiltInLensTables().LensTable[lens].Name + "), camera " + std::to_string(v.CameraPosition) +
                      ", " + std::to_string(v.FocalLength) + " mm";
    if (outcome.Found && outcome.Found->PictureExamined)
        if (const std::string mismatch = LensKindMismatch(lens, outcome.Found->Picture); !mismatch.empty())
            LastChoiceText += ". " + mismatch;
}

CorrectionReport PhotoCorrector::Correct(const FileTask& task, const std::function<void(int)>& onProgress) {
    CorrectionReport report;
    LastChoiceText.clear();
    LoadOptions loadOptions;
    // Megabytes to bytes by a 20-bit shift: 512 gives 536,870,912.
    if (Options.MemoryLimitMb > 0) loadOptions.MemoryLimitBytes = Options.MemoryLimitMb << 20;
    // The render starts on the top rows while the rest is decoded; the job waits for the
    // whole picture only where it must look at it (a lens the EXIF does not name, --verbose).
    PhotoStream stream(task.Input, loadOptions, !Options.Verbose);
    const LoadedPhoto& loaded = stream.Photo();
    // A photo that fails to load returns before any job runs, with Detected false and no size.
    if (!loaded.Ok()) {
        report.Result = Status::Failure(loaded.Error);
        report.PhotoRefused = loaded.FileRefused;
        return report;
    }
    PhotoJob job = JobFor(task, loaded.Image.Pixels().BytesPerPixel == kBytesPerPixel16);
    job.ShowProgress = static_cast<bool>(onProgress);
    job.Metadata = &Metadata;
    JobPhoto photo(stream);
    RenderControl control;
    control.Progress = onProgress;
    // LensIds is offered only when the lens is left to detection.
    const PhotoJobOutcome outcome = RunPhotoJob(job, photo, Lenses, control, Options.LensAuto ? LensIds : nullptr);
    // Used is taken even from a failed job, so Used() follows the last photo tried.
    UsedValues = outcome.Used;
    report.Detected = outcome.Detected;
    // The choice is described only when the job wrote its result or read something from the photo.
    if (Options.Verbose && (outcome.Result.Ok() || outcome.Found)) DescribeChoice(outcome);
    report.Result = outcome.Result;
    report.PhotoRefused = outcome.PhotoRefused;
    report.Damage = outcome.Damage;
    report.MetadataProblem = outcome.MetadataProblem;
    report.Width = outcome.Width;
    report.Height = outcome.Height;
    return report;
}

}  // namespace kelvaro::cli
