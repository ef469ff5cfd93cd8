#include "cli/PhotoCorrector.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "engine/EngineSetup.h"
#include "engine/Render.h"
#include "imageio/PhotoStream.h"
#include "imageio/TiffName.h"
#include "engine/HeadlessPreview.h"
#include "engine/LensPreparation.h"
#include "processing/DamagePolicy.h"
#include "processing/FullSizeSave.h"
#include "processing/PhotoDetection.h"

namespace kelvaro::cli {

namespace {

constexpr int kPreviewSize = 1024;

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
    prepared_ = {options.values.LensPosition + 1, options.camera, options.values.FocalLength};
    Prepare(prepared_);
}

void PhotoCorrector::Prepare(const LensChoice& choice) {
    LensChoice usable = choice;
    if (usable.Camera && *usable.Camera != 0 && !OffersCameras(usable.Lens)) usable.Camera.reset();
    values_ = PrepareLensChoice(lens_, options_.values, usable);
    prepared_ = choice;
}

LensChoice PhotoCorrector::ChoiceFor(const std::string& path, const LoadedPhoto& photo) {
    LensChoice choice{options_.values.LensPosition + 1, options_.camera, options_.values.FocalLength};
    lastChoice_ = "lens, camera and focal length given";
    lastMismatch_.clear();
    lastDetected_ = false;
    if (!options_.lensAuto && options_.camera && !options_.focalAuto) return choice;
    // A lens given by hand needs no LensID question; the picture still tells a lens of the wrong kind.
    const ImageBuffer pixels = photo.image.Pixels();
    const PhotoDetection found = DetectForPhoto(path, photo, choice.Lens, options_.lensAuto ? lensIds_ : nullptr,
                                                options_.verbose ? &pixels : nullptr);
    const DetectedSettings d = options_.lensAuto ? found.Settings : DetectCameraAndFocal(found.Exif, choice.Lens);
    if (options_.lensAuto && d.Lens) choice.Lens = *d.Lens;
    if (!options_.camera) choice.Camera = d.Camera;
    if (options_.focalAuto && d.Focal) choice.Focal = *d.Focal;
    lastDetected_ = (options_.lensAuto && d.Lens) || (!options_.camera && d.Camera) || (options_.focalAuto && d.Focal);
    if (options_.verbose) {
        const PhotoExif& exif = found.Exif;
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
        lastChoice_ += "; " + (d.Any() ? DescribeDetection(d) : std::string("nothing detected"));
        if (found.PictureExamined) lastMismatch_ = LensKindMismatch(choice.Lens, found.Picture);
    }
    return choice;
}

CorrectionReport PhotoCorrector::Correct(const FileTask& task, const std::function<void(int)>& onProgress) {
    CorrectionReport report;
    lastChoice_.clear();
    LoadOptions loadOptions;
    if (options_.memoryLimitMB > 0) loadOptions.memoryLimitBytes = options_.memoryLimitMB << 20;
    // The render starts on the top rows while the rest is decoded, unless something
    // must look at the whole picture first: the automatic crop, or the verbose report's
    // picture detection.
    const bool rowsAsDecoded = options_.crop != CropChoice::Auto && !options_.verbose;
    PhotoStream stream(task.input, loadOptions, rowsAsDecoded);
    LoadedPhoto& loaded = stream.Photo();
    if (!loaded.ok()) {
        report.status = Status::Failure(loaded.error);
        return report;
    }
    // The decoder's complaints are known once it has finished: a damaged photo
    // refused then leaves no result behind.
    auto judgeDamage = [&] {
        const LoadedPhoto& finished = stream.Finish();
        if (!finished.error.empty()) return Status::Failure(finished.error);
        const DamageJudgement damage = JudgeDamage(task.input, finished, options_.strict);
        if (damage.Verdict == DamageVerdict::Refused) return Status::Failure(damage.Message);
        if (damage.Verdict == DamageVerdict::WrittenWithWarning) report.damage = damage.Message;
        return Status::Success();
    };
    if (!stream.Arriving()) {
        report.status = judgeDamage();
        if (!report.status.ok()) return report;
    }
    if (const LensChoice choice = ChoiceFor(task.input, loaded); !(choice == prepared_)) Prepare(choice);
    report.detected = lastDetected_;
    if (options_.verbose) {
        const Corrections& v = values_;
        lastChoice_ += "; corrected with lens " + std::to_string(v.LensPosition + 1) + " (" +
                       lens_.LensTable[v.LensPosition + 1].Name + "), camera " + std::to_string(v.CameraPosition) +
                       ", " + std::to_string(v.FocalLength) + " mm" +
                       (lastMismatch_.empty() ? "" : ". " + lastMismatch_);
    }

    const ImageBuffer pixels = loaded.image.Pixels();
    const bool photoIsTiff = IsTiffFile(task.input);
    const bool sixteen = options_.bits == OutputBits::Sixteen ||
                         (options_.bits == OutputBits::Original && photoIsTiff && pixels.BytesPerPixel == 6);

    FullSizeJob job;
    job.Values = values_;
    job.Lens = lenses_.For(values_, pixels.Width, pixels.Height);
    if (options_.crop == CropChoice::Auto) {
        // The frame the window would place automatically, found on a preview-sized pass.
        Corrections previewValues = values_;
        previewValues.AutoCrop = true;
        previewValues.NearestPreview = true;
        const HeadlessPreview preview = RenderHeadlessPreview(*job.Lens, previewValues, pixels, kPreviewSize);
        job.Crop = AutomaticCrop(preview.Result.Covered, preview.Target.Width, preview.Target.Height, pixels.Width,
                                 pixels.Height);
    } else if (options_.crop == CropChoice::Frame) {
        job.Crop = FrameCrop(options_.frame, pixels.Width, pixels.Height);
    }

    job.Photo = &loaded.image;
    job.PhotoPath = task.input;
    job.OutputPath = task.output;
    job.Format = OutputFormatFor(task.output, sixteen, options_.lzw, options_.quality);
    job.ShowProgress = static_cast<bool>(onProgress);
    job.Threads = renderThreads_;
    job.CopyMetadata = options_.metadata && !exiftool_.empty();
    job.ExifTool = exiftool_;
    job.Exact = options_.exact;
    job.SyncToDisk = syncEachFile_;
    if (stream.Arriving()) {
        job.Arriving = &stream;
        job.BeforePublish = judgeDamage;
    }
    RenderControl control;
    control.Progress = onProgress;
    const SaveOutcome outcome = RenderAndSave(job, control);
    report.status = outcome.status;
    report.metadataProblem = outcome.MetadataProblem;
    report.width = outcome.Width;
    report.height = outcome.Height;
    return report;
}

}  // namespace kelvaro::cli
