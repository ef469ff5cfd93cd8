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
    const int lensNumber = options.values.LensPosition + 1;
    // A detected lens without a camera choice takes camera 0 whatever was asked.
    if (!options.lensAuto && options.camera && *options.camera != 0 && !OffersCameras(lensNumber))
        return Status::Failure(options.cameraGivenBy + ": camera " + std::to_string(*options.camera) + " for lens " +
                               std::to_string(lensNumber) +
                               ", which offers no camera choice, only 0 (see --list-cameras)");
    return Status::Success();
}

PhotoCorrector::PhotoCorrector(const CliOptions& options, int renderThreads, std::string exiftool,
                               LensIdReader* lensIds, bool syncEachFile)
    : options_(options),
      renderThreads_(renderThreads),
      exiftool_(std::move(exiftool)),
      lensIds_(lensIds),
      syncEachFile_(syncEachFile) {
    // The options' own lens resolved once: photos that name nothing keep it.
    LensChoice given{options.values.LensPosition + 1, options.camera, options.values.FocalLength};
    if (given.Camera && *given.Camera != 0 && !OffersCameras(given.Lens)) given.Camera.reset();
    used_ = lenses_.Resolve(options.values, given);
}

PhotoJob PhotoCorrector::JobFor(const FileTask& task, bool sixteenBitPhoto) const {
    PhotoJob job;
    job.PhotoPath = task.input;
    job.OutputPath = task.output;
    job.Values = options_.values;
    job.Lens.LensFromPhoto = options_.lensAuto;
    job.Lens.CameraFromPhoto = !options_.camera;
    job.Lens.FocalFromPhoto = options_.focalAuto;
    job.Lens.Camera = options_.camera;
    job.Crop = options_.crop == CropChoice::Auto    ? CropRule::Automatic
               : options_.crop == CropChoice::Frame ? CropRule::Fixed
                                                    : CropRule::Entire;
    job.Frame = options_.frame;
    const bool sixteen = options_.bits == OutputBits::Sixteen ||
                         (options_.bits == OutputBits::Original && IsTiffFile(task.input) && sixteenBitPhoto);
    job.Format = OutputFormatFor(task.output, sixteen, options_.lzw, options_.quality);
    job.Strict = options_.strict;
    job.CopyMetadata = options_.metadata && !exiftool_.empty();
    job.ExifTool = exiftool_;
    job.SyncToDisk = syncEachFile_;
    job.Threads = renderThreads_;
    job.Exact = options_.exact;
    job.ExaminePicture = options_.verbose && (options_.lensAuto || !options_.camera || options_.focalAuto);
    return job;
}

void PhotoCorrector::DescribeChoice(const PhotoJobOutcome& outcome) {
    if (!outcome.Found) {
        lastChoice_ = "lens, camera and focal length given";
    } else {
        const PhotoExif& exif = outcome.Found->Exif;
        if (exif.Make.empty() && exif.Model.empty()) {
            lastChoice_ = "no camera in the EXIF data";
        } else {
            lastChoice_ = "EXIF: " + exif.Make + ", " + exif.Model;
            if (!exif.LensModel.empty() || !exif.LensId.empty())
                lastChoice_ += ", lens " + (exif.LensModel.empty() ? exif.LensId : exif.LensModel);
            if (exif.FocalLength > 0.0) {
                char focal[32];
                std::snprintf(focal, sizeof focal, ", %g mm", exif.FocalLength);
                lastChoice_ += focal;
            }
        }
        const DetectedSettings& d = outcome.Found->Settings;
        lastChoice_ += "; " + (d.Any() ? DescribeDetection(d) : std::string("nothing detected"));
    }
    const Corrections& v = outcome.Used;
    const int lens = v.LensPosition + 1;
    lastChoice_ += "; corrected with lens " + std::to_string(lens) + " (" + BuiltInLensTables().LensTable[lens].Name +
                   "), camera " + std::to_string(v.CameraPosition) + ", " + std::to_string(v.FocalLength) + " mm";
    if (outcome.Found && outcome.Found->PictureExamined)
        if (const std::string mismatch = LensKindMismatch(lens, outcome.Found->Picture); !mismatch.empty())
            lastChoice_ += ". " + mismatch;
}

CorrectionReport PhotoCorrector::Correct(const FileTask& task, const std::function<void(int)>& onProgress) {
    CorrectionReport report;
    lastChoice_.clear();
    LoadOptions loadOptions;
    if (options_.memoryLimitMB > 0) loadOptions.memoryLimitBytes = options_.memoryLimitMB << 20;
    // The render starts on the top rows while the rest is decoded; the job waits for the
    // whole picture only where it must look at it (a lens the EXIF does not name, --verbose).
    PhotoStream stream(task.input, loadOptions, !options_.verbose);
    const LoadedPhoto& loaded = stream.Photo();
    if (!loaded.Ok()) {
        report.status = Status::Failure(loaded.Error);
        return report;
    }
    PhotoJob job = JobFor(task, loaded.Image.Pixels().BytesPerPixel == kBytesPerPixel16);
    job.ShowProgress = static_cast<bool>(onProgress);
    JobPhoto photo(stream);
    RenderControl control;
    control.Progress = onProgress;
    const PhotoJobOutcome outcome = RunPhotoJob(job, photo, lenses_, control, options_.lensAuto ? lensIds_ : nullptr);
    used_ = outcome.Used;
    report.detected = outcome.Detected;
    if (options_.verbose && (outcome.status.ok() || outcome.Found)) DescribeChoice(outcome);
    report.status = outcome.status;
    report.damage = outcome.Damage;
    report.metadataProblem = outcome.MetadataProblem;
    report.width = outcome.Width;
    report.height = outcome.Height;
    return report;
}

}  // namespace kelvaro::cli
