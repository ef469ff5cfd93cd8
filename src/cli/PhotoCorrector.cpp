#include "cli/PhotoCorrector.h"

#include <algorithm>

#include "engine/EngineSetup.h"
#include "engine/Render.h"
#include "imageio/PhotoLoader.h"
#include "imageio/TiffName.h"
#include "lens/LensPreparation.h"
#include "processing/FullSizeSave.h"

namespace kelvaro::cli {

namespace {

constexpr int kPreviewSize = 1024;
constexpr int kQuickPassSize = 300;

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

PhotoCorrector::PhotoCorrector(const CliOptions& options, int renderThreads, bool syncEachFile)
    : options_(options), renderThreads_(renderThreads), syncEachFile_(syncEachFile) {
    Corrections v = options.values;
    StartEngine(lens_, v);
    const int lensNumber = v.LensPosition + 1;
    SelectLens(lens_, lensNumber, v);
    FillCameraTable(lens_);
    const LensProfile& profile = lens_.LensTable[lensNumber];
    v = ResolvedCorrections(options, profile.DefaultCamera, profile.FocalMin, profile.FocalMax, profile.LensType);
    SelectCamera(lens_, v.CameraPosition, v);
    UpdateRectilinearAngle(lens_, v);
    lens_.RotationInitial = RotationHundredths(v.Rotation);
    lens_.RotationFinal = RotationHundredths(v.RotationFinal);
    lens_.ShiftX = v.ShiftX;
    lens_.ShiftY = v.ShiftY;
    host_.values = v;
}

Status PhotoCorrector::Correct(const FileTask& task, const std::function<void(int)>& onProgress) {
    LoadedPhoto loaded = LoadPhoto(task.input);
    if (!loaded.ok()) return Status::Failure(loaded.error);

    const ImageBuffer pixels = loaded.image.Pixels();
    const bool photoIsTiff = IsTiffName(task.input);
    const bool sixteen = options_.bits == OutputBits::Sixteen ||
                         (options_.bits == OutputBits::Original && photoIsTiff && pixels.BytesPerPixel == 6);

    lens_.SourceBits = pixels.Bits;
    lens_.SourceBytesPerPixel = pixels.BytesPerPixel;
    lens_.SourcePitch = pixels.Pitch;
    lens_.SourceFileName = task.input;
    const ImageBuffer& source = pixels;

    host_.cropToFrame = options_.crop == CropChoice::Auto;
    host_.frameAvailable = false;
    if (host_.cropToFrame) {
        // The frame the window would place automatically, found on a preview-sized pass.
        RenderRequest preview;
        preview.Mode = RenderMode::Preview;
        preview.Source = source;
        preview.PreviewSize = kPreviewSize;
        PreviewDimensions(pixels.Width, pixels.Height, kPreviewSize, preview.PreviewWidth, preview.PreviewHeight);
        PreviewDimensions(pixels.Width, pixels.Height, kQuickPassSize, preview.QuickWidth, preview.QuickHeight);
        Corrections previewValues = host_.values;
        previewValues.AutoCrop = true;
        previewValues.NearestPreview = true;
        const Corrections kept = host_.values;
        host_.values = previewValues;
        Render(lens_, host_, preview);
        host_.values = kept;
    }

    host_.onProgress = onProgress;
    FullSizeJob job;
    job.Photo = &loaded.image;
    job.PhotoPath = task.input;
    job.OutputPath = task.output;
    job.Format = OutputFormatFor(task.output, sixteen, options_.lzw, options_.quality);
    job.ShowProgress = static_cast<bool>(onProgress);
    job.Threads = renderThreads_;
    job.Exact = options_.exact;
    job.SyncToDisk = syncEachFile_;
    const SaveOutcome outcome = RenderAndSave(lens_, host_, job);
    host_.onProgress = nullptr;
    lens_.SourceBits = nullptr;
    return outcome.status;
}

}  // namespace kelvaro::cli
