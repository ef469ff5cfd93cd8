/*
 * Runs one photo through lens choice, damage judgement, crop and full-size save, filling a
 * PhotoJobOutcome along the way. JobPhoto wraps either a finished load or a PhotoStream, and its
 * Finish turns a streaming photo into a whole one; ChooseLens and the damage check may each call
 * it. JobLenses carries the last resolved lens choice and the prepared-lens cache from photo to
 * photo, so consecutive photos with the same choice reuse them.
 */
#include "processing/PhotoJob.h"

#include <utility>

#include "engine/AutomaticCropArea.h"

namespace kelvaro {

namespace {

// The two generic fisheyes offer no camera choice.
bool OffersCameras(int lensNumber) { return lensNumber >= 3; }

// The lens, camera and focal length this photo is corrected with.
LensChoice ChooseLens(const PhotoJob& job, JobPhoto& photo, LensIdReader* lensIds, PhotoJobOutcome& outcome) {
    const LensRule& rule = job.Lens;
    // LensPosition counts from zero and lens numbers from one: position 0 is lens 1.
    const int ownLens = job.Values.LensPosition + 1;
    LensChoice choice{ownLens, rule.Camera, job.Values.FocalLength};
    // With no flag of the rule and no ExaminePicture, nothing is detected: the job's lens, the
    // rule's camera and the job's focal length stand, and Found stays empty.
    if (rule.LensFromPhoto || rule.CameraFromPhoto || rule.FocalFromPhoto || job.ExaminePicture) {
        // The picture is read whole: rows still being decoded would look like a black surround.
        const bool look = job.ExaminePicture || (rule.LensFromPhoto && LensMayNeedPicture(photo.Camera()));
        if (look) photo.Finish();
        // An unloaded photo gives an empty buffer, and then no picture is passed on.
        const ImageBuffer pixels = photo.Loaded() ? photo.Image().Pixels() : ImageBuffer{};
        PhotoDetection found = DetectForPhoto(job.PhotoPath, photo.Camera(), ownLens,
                                              rule.LensFromPhoto ? lensIds : nullptr,
                                              look && photo.Loaded() ? &pixels : nullptr, job.ExaminePicture);
        // When the lens is not taken from the photo, camera and focal length are matched for the
        // job's own lens instead.
        const DetectedSettings d = rule.LensFromPhoto ? found.Settings : DetectCameraAndFocal(found.Exif, ownLens);
        if (rule.LensFromPhoto && d.Lens) choice.Lens = *d.Lens;
        // Example: own lens 3 with rule camera 2, photo names lens 5 but no camera: the camera is
        // reset, so lens 5 gets its default.
        if (rule.CameraFromPhoto) {
            if (d.Camera)
                choice.Camera = d.Camera;
            else if (choice.Lens != ownLens)
                choice.Camera.reset();  // another lens brings its own default camera
        }
        if (rule.FocalFromPhoto && d.Focal) choice.Focal = *d.Focal;
        // Counts only values a flag asked for and the photo supplied; a found value the rule
        // ignores does not count.
        outcome.Detected = (rule.LensFromPhoto && d.Lens) || (rule.CameraFromPhoto && d.Camera) ||
                           (rule.FocalFromPhoto && d.Focal);
        // Found records the settings actually applied, not the lens detection's when only camera
        // or focal length were asked.
        found.Settings = d;
        outcome.Found = std::move(found);
    }
    // Camera 0 passes for any lens; any other camera on lens 1 or 2 is dropped, e.g. lens 2 with
    // camera 4 ends with none.
    if (choice.Camera && *choice.Camera != 0 && !OffersCameras(choice.Lens)) choice.Camera.reset();
    return choice;
}

std::optional<CropRect> CropFor(const PhotoJob& job, const PreparedLens& lens, const Corrections& used, int width,
                                int height) {
    switch (job.Crop) {
    case CropRule::Entire:
        // No crop; RunPhotoJob records the whole width × height as the outcome's crop.
        return std::nullopt;
    case CropRule::Automatic:
        return FullSizeAutomaticCrop(lens, used, width, height);
    case CropRule::Fixed:
        return FrameCrop(job.Frame, width, height);
    }
    // Reached only when job.Crop holds a value outside the three enumerators.
    return std::nullopt;
}

}  // namespace

JobPhoto::JobPhoto(const Bitmap& image, const CameraExif& camera, DecodeComplaints said)
    : Picture(&image), CameraTags(camera), Complaints(std::move(said)) {}

JobPhoto::JobPhoto(const LoadedPhoto& whole)
    : Picture(&whole.Image),
      CameraTags(whole.Camera),
      Complaints{whole.Warning, whole.MissingRows},
      Failure(whole.Error),
      Refused(whole.FileRefused) {}

JobPhoto::JobPhoto(PhotoStream& stream) : JobPhoto(stream.Photo()) {
    // A stream already complete is treated as a whole photo: Stream() stays null and Finish does
    // nothing.
    if (stream.Arriving()) Arriving = &stream;
}

// Takes the decoder's final complaints, error and refusal and clears Arriving, so later calls
// return at once.
void JobPhoto::Finish() {
    if (!Arriving) return;
    const LoadedPhoto& finished = Arriving->Finish();
    Complaints = {finished.Warning, finished.MissingRows};
    Failure = finished.Error;
    Refused = finished.FileRefused;
    Arriving = nullptr;
}

Corrections JobLenses::Resolve(const Corrections& base, const LensChoice& choice) {
    // The corrections' own lens, camera and focal length are used as they are.
    const LensChoice own{base.LensPosition + 1, base.CameraPosition, base.FocalLength};
    // Returns base unchanged without touching the cached resolution.
    if (choice == own) return base;
    // One pair is cached: the same base and choice on the next photo reuse Resolved; any
    // difference recomputes it from Tables.
    if (!ResolvedFor || !(ResolvedFor->first == base) || !(ResolvedFor->second == choice)) {
        Resolved = PrepareLensChoice(Tables, base, choice);
        ResolvedFor.emplace(base, choice);
    }
    return Resolved;
}

PhotoJobOutcome RunPhotoJob(const PhotoJob& job, JobPhoto& photo, JobLenses& lenses, const RenderControl& control,
                            LensIdReader* lensIds) {
    PhotoJobOutcome outcome;
    outcome.Used = job.Values;
    // Used stays the job's values; the failure carries the decode error, or a "not loaded"
    // sentence when there is none.
    if (!photo.Loaded()) {
        outcome.Result = Status::Failure(photo.Error().empty() ? job.PhotoPath + ": not loaded" : photo.Error());
        outcome.PhotoRefused = photo.FileRefused();
        return outcome;
    }
    const int width = photo.Image().Width(), height = photo.Image().Height();
    // Known once the decoder has finished: a photo refused then leaves no result behind.
    auto judgeDamage = [&] {
        photo.Finish();
        if (!photo.Error().empty()) {
            outcome.PhotoRefused = photo.FileRefused();
            return Status::Failure(photo.Error());
        }
        const DamageJudgement damage = JudgeDamage(job.PhotoPath, width, height, photo.Said(), job.Strict);
        if (damage.Verdict == DamageVerdict::Refused) {
            outcome.PhotoRefused = true;
            return Status::Failure(damage.Message);
        }
        outcome.Damage = damage.Message;
        return Status::Success();
    };
    const bool judgedFirst = !photo.Stream();
    if (judgedFirst) {
        outcome.Result = judgeDamage();
        if (!outcome.Result.Ok()) return outcome;
    }

    const LensChoice choice = ChooseLens(job, photo, lensIds, outcome);
    // ChooseLens may have called Finish, clearing the stream; the photo is then whole and judged
    // here.
    if (!judgedFirst && !photo.Stream()) {
        // The lens choice may have waited for the last rows: judged now, before any work.
        outcome.Result = judgeDamage();
        if (!outcome.Result.Ok()) return outcome;
    }
    outcome.Used = lenses.Resolve(job.Values, choice);
    const std::shared_ptr<const PreparedLens> lens = lenses.For(outcome.Used, width, height);
    const std::optional<CropRect> crop = CropFor(job, *lens, outcome.Used, width, height);
    // With no crop the whole frame is recorded, e.g. a 6000 × 4000 photo gives {0, 0, 6000, 4000}.
    outcome.Crop = crop.value_or(CropRect{0, 0, width, height});

    FullSizeJob save;
    save.Photo = &photo.Image();
    save.PhotoPath = job.PhotoPath;
    save.OutputPath = job.OutputPath;
    save.Format = job.Format;
    save.ShowProgress = job.ShowProgress;
    save.Crop = crop;
    save.RescaleToPhotoSize = job.RescaleToPhotoSize;
    save.Threads = job.Threads;
    save.Exact = job.Exact;
    save.SyncToDisk = job.SyncToDisk;
    save.CopyMetadata = job.CopyMetadata;
    save.ExifTool = job.ExifTool;
    save.Metadata = job.Metadata;
    save.Values = outcome.Used;
    save.Lens = lens;
    // Still streaming: the save gets the stream and runs judgeDamage as its BeforePublish step.
    if (PhotoStream* stream = photo.Stream()) {
        save.Arriving = stream;
        save.BeforePublish = judgeDamage;
    }
    const SaveOutcome saved = RenderAndSave(save, control);
    outcome.Result = saved.Result;
    // A refusal found while judging damage stays set even when the save itself reports none.
    outcome.PhotoRefused = outcome.PhotoRefused || saved.Refused;
    outcome.MetadataProblem = saved.MetadataProblem;
    outcome.Width = saved.Width;
    outcome.Height = saved.Height;
    // Nothing was written, so no damage sentence is reported.
    if (!outcome.Result.Ok()) outcome.Damage.clear();
    return outcome;
}

}  // namespace kelvaro
