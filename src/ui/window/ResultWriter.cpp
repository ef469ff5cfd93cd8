/*
 * Runs full-size writes on one BackgroundJob. Save renders the window's own photo in one stage. A
 * batch file takes two: StartBatchFile decodes, then RenderBatchFile starts the render from the
 * function the decode returns. Each worker returns a function that hands the outcome to the
 * caller's callback. Progress reaches the status strip through a RenderControl, and
 * BatchFileStopped carries a stop across the gap between the two batch stages.
 */
#include "ui/window/ResultWriter.h"

#include <exception>
#include <new>

#include "imageio/PhotoLoader.h"
#include "ui/panels/StatusStrip.h"
#include "ui/window/BackgroundJob.h"

namespace kelvaro {

ResultWriter::ResultWriter(QObject* parent, StatusStrip& status, PreparedLensCache& lenses)
    : QObject(parent), Strip(status), Lenses(lenses), Work(new BackgroundJob(this)) {}

bool ResultWriter::Writing() const { return Work->Running(); }

void ResultWriter::StopAndWait() { Work->StopAndWait(); }

void ResultWriter::Save(const PhotoJob& job, const Bitmap& image, const CameraExif& camera,
                        const DecodeComplaints& said, const QString& subject, LensIdReader* lensIds,
                        std::function<void(const WindowSaveOutcome&)> ended) {
    Strip.ShowWorking();
    // `image` is captured by reference and read on the worker in place, so the caller's bitmap
    // must stay as it is until `ended` has run. The camera data and complaints are copied.
    Work->Start([this, job, subject, ended = std::move(ended), lensIds, control = ProgressToBar(), &image, camera,
                 said](std::stop_token stop) mutable -> std::function<void()> {
        control.Stop = stop;  // only a window going away stops a save
        JobPhoto loaded(image, camera, said);
        JobLenses lenses(Lenses);
        const WindowSaveOutcome saved = RunJobReporting(job, loaded, lenses, control, lensIds, subject);
        // The worker's result is this function, which carries the outcome back to the callback.
        return [saved, ended] { ended(saved); };
    });
}

void ResultWriter::StopBatchFile() {
    // The flag is set before the stop is requested. The decode stage ignores its stop token, so
    // this flag is what makes RenderBatchFile give up once the decode is done.
    BatchFileStopped = true;
    Work->RequestStop();
}

void ResultWriter::StartBatchFile(const PhotoJob& job, LensIdReader* lensIds,
                                  std::function<void(const BatchFileOutcome&)> done) {
    BatchFileStopped = false;
    Work->Start([this, job, lensIds, done = std::move(done)](std::stop_token) -> std::function<void()> {
        // Held in a shared_ptr so the continuation and the render lambda share one decoded photo.
        auto photo = std::make_shared<const LoadedPhoto>(LoadPhoto(job.PhotoPath));
        return [this, job, photo, lensIds, done] { RenderBatchFile(job, photo, lensIds, done); };
    });
}

// The batch dialog is modal: the values cannot change meanwhile, and one snapshot
// serves the whole file.
void ResultWriter::RenderBatchFile(const PhotoJob& job, const std::shared_ptr<const LoadedPhoto>& photo,
                                   LensIdReader* lensIds, const std::function<void(const BatchFileOutcome&)>& done) {
    // A stop that came during the decode: reported as given up, with an empty outcome.
    if (BatchFileStopped) {
        done({true, {}});
        return;
    }
    // A decode failure is a failed file, not a given-up one, and carries the loader's error text.
    if (!photo->Ok()) {
        done({false, {QString::fromStdString(photo->Error), QString(), QString()}});
        return;
    }
    Strip.ShowWorking();
    Work->Start([this, job, photo, done, lensIds,
                 control = ProgressToBar()](std::stop_token stop) mutable -> std::function<void()> {
        // Cancel stops the render at once; the result cut short leaves no file.
        control.Stop = stop;
        JobPhoto loaded(*photo);
        JobLenses lenses(Lenses);
        const QString subject = QString::fromStdString(job.PhotoPath);
        const WindowSaveOutcome saved = RunJobReporting(job, loaded, lenses, control, lensIds, subject);
        // Counted as given up only if a stop was requested and the render also failed. A render
        // that finished before the stop took effect counts as written.
        const bool givenUp = stop.stop_requested() && !saved.Failure.isEmpty();
        return [done, saved, givenUp] { done({givenUp, saved}); };
    });
}

// Only progress is set; each worker puts its own stop token in afterwards.
RenderControl ResultWriter::ProgressToBar() const {
    RenderControl control;
    control.Progress = Strip.ProgressFromAnyThread();
    return control;
}

// The metadata goes into the result before it appears, so a result never lacks it unsaid.
WindowSaveOutcome ResultWriter::RunJobReporting(const PhotoJob& job, JobPhoto& photo, JobLenses& lenses,
                                                const RenderControl& control, LensIdReader* lensIds,
                                                const QString& subject) {
    try {
        const PhotoJobOutcome outcome = RunPhotoJob(job, photo, lenses, control, lensIds);
        // A failed result reports only its error. A written one reports an empty failure and
        // passes on the metadata problem and damage texts, which may themselves be empty.
        if (!outcome.Result.Ok()) return {QString::fromStdString(outcome.Result.Error), QString(), QString()};
        return {QString(), QString::fromStdString(outcome.MetadataProblem), QString::fromStdString(outcome.Damage)};
    } catch (const std::bad_alloc&) {
        return {subject + QStringLiteral(": not enough memory for the full-size result"), QString(), QString()};
    } catch (const std::exception& error) {
        return {subject + QStringLiteral(": ") + QString::fromLocal8Bit(error.what()), QString(), QString()};
    }
}

}  // namespace kelvaro
