#include "cli/PhotoCorrector.h"

#include <algorithm>
#include <utility>

#include "engine/EngineSetup.h"
#include "engine/Render.h"
#include "imageio/PhotoLoader.h"
#include "imageio/TiffName.h"
#include "engine/LensPreparation.h"
#include "processing/DamagePolicy.h"
#include "processing/FullSizeSave.h"

namespace kelvaro::cli {

namespace {

constexpr int kPreviewSize = 1024;

// The two generic fisheyes offer no camera choice.
bool OffersCameras(int lensNumber) { return lensNumber >= 3; }

}  // namespace

Corrections ResolvedCorrections(const CliOptions& options, int lensDefaultCamera, int focalMin, int focalMax,
                                int lensType) {
    Corrections v = options.values;
    v.CameraPosition = options.camera.value_or(lensDefaultCamera);
    if (lensType == kLensTypeZoomFisheye) v.FocalLength = std::clamp(v.FocalLength, focalMin, focalMax);
    return v;
}

Status PhotoCorrector::CheckAgainstLens(const CliOptions& options) {
    const int lensNumber = options.values.LensPosition + 1;
    if (options.camera && *options.camera != 0 && !OffersCameras(lensNumber))
        return Status::Failure("option --camera: lens " + std::to_string(lensNumber) +
                               " offers no camera choice, only 0 (see --list-cameras)");
    return Status::Success();
}

PhotoCorrector::PhotoCorrector(const CliOptions& options, int renderThreads, std::string exiftool)
    : options_(options), renderThreads_(renderThreads), exiftool_(std::move(exiftool)) {
    Corrections v = options.values;
    StartEngine(lens_, v);
    const int lensNumber = v.LensPosition + 1;
    SelectLens(lens_, lensNumber, v);
    FillCameraTable(lens_);
    const LensProfile& profile = lens_.LensTable[lensNumber];
    v = ResolvedCorrections(options, profile.DefaultCamera, profile.FocalMin, profile.FocalMax, profile.LensType);
    SelectCamera(lens_, v.CameraPosition, v);
    UpdateRectilinearAngle(lens_, v);
    host_.values = v;
}

CorrectionReport PhotoCorrector::Correct(const FileTask& task, const std::function<void(int)>& onProgress) {
    CorrectionReport report;
    LoadOptions loadOptions;
    if (options_.memoryLimitMB > 0) loadOptions.memoryLimitBytes = options_.memoryLimitMB << 20;
    LoadedPhoto loaded = LoadPhoto(task.input, loadOptions);
    if (!loaded.ok()) {
        report.status = Status::Failure(loaded.error);
        return report;
    }
    const DamageJudgement damage = JudgeDamage(task.input, loaded, options_.strict);
    if (damage.Verdict == DamageVerdict::Refused) {
        report.status = Status::Failure(damage.Message);
        return report;
    }
    if (damage.Verdict == DamageVerdict::WrittenWithWarning) report.damage = damage.Message;

    const ImageBuffer pixels = loaded.image.Pixels();
    const bool photoIsTiff = IsTiffName(task.input);
    const bool sixteen = options_.bits == OutputBits::Sixteen ||
                         (options_.bits == OutputBits::Original && photoIsTiff && pixels.BytesPerPixel == 6);

    FullSizeJob job;
    if (options_.crop == CropChoice::Auto) {
        // The frame the window would place automatically, found on a preview-sized pass.
        HeadlessRenderHost previewHost;
        previewHost.values = host_.values;
        previewHost.values.AutoCrop = true;
        previewHost.values.NearestPreview = true;
        const HeadlessPreview preview = RenderHeadlessPreview(lens_, previewHost, pixels, kPreviewSize);
        job.Crop = AutomaticCrop(preview.Result.Covered, preview.Target.Width, preview.Target.Height, pixels.Width,
                                 pixels.Height);
    } else if (options_.crop == CropChoice::Frame) {
        job.Crop = FrameCrop(options_.frame, pixels.Width, pixels.Height);
    }

    host_.onProgress = onProgress;
    job.Photo = &loaded.image;
    job.PhotoPath = task.input;
    job.OutputPath = task.output;
    job.Format = OutputFormatFor(task.output, sixteen, options_.lzw, options_.quality);
    job.ShowProgress = static_cast<bool>(onProgress);
    job.Threads = renderThreads_;
    job.CopyMetadata = options_.metadata && !exiftool_.empty();
    job.ExifTool = exiftool_;
    const SaveOutcome outcome = RenderAndSave(lens_, host_, job);
    host_.onProgress = nullptr;
    report.status = outcome.status;
    report.metadataProblem = outcome.MetadataProblem;
    report.width = outcome.Width;
    report.height = outcome.Height;
    return report;
}

}  // namespace kelvaro::cli
