#pragma once
// Full-size results written beside the window: one file at a time on a thread of its
// own (the single save, or a file of a batch), its progress on the status strip.
// A job once begun always reports back, on the window's thread.

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "engine/PreparedLens.h"
#include "processing/PhotoJob.h"
#include "ui/batch/BatchHost.h"

namespace kelvaro {

class BackgroundJob;
class LensIdReader;
class StatusStrip;

class ResultWriter : public QObject {
    Q_OBJECT

public:
    // The renders of the results share the window's prepared lenses.
    ResultWriter(QObject* parent, StatusStrip& status, PreparedLensCache& lenses);

    // A save or a file of a batch is being written.
    bool Writing() const;
    // Returns once nothing is written any more; a result cut short leaves no file.
    void StopAndWait();

    // The window's own photo, as loaded (it stays until `ended` has heard what became of
    // the file); `subject` names the result in a failure not the job's own.
    void Save(const PhotoJob& job, const Bitmap& image, const CameraExif& camera, const DecodeComplaints& said,
              const QString& subject, LensIdReader* lensIds, std::function<void(const WindowSaveOutcome&)> ended);
    // A file of a batch: decoded beside the window first, its render begun from the
    // window's thread; a StopBatchFile gives it up before or during its render.
    void StartBatchFile(const PhotoJob& job, LensIdReader* lensIds, std::function<void(const BatchFileOutcome&)> done);
    // The batch's file in progress is given up: not begun, or its render stopped.
    void StopBatchFile();

private:
    void RenderBatchFile(const PhotoJob& job, const std::shared_ptr<const LoadedPhoto>& photo, LensIdReader* lensIds,
                         const std::function<void(const BatchFileOutcome&)>& done);
    // Full-size progress, from the render's threads to the strip's bar.
    RenderControl ProgressToBar() const;
    // A photo's job, on the job's thread: the reason it failed, naming the file (`subject`
    // when the failure is not the job's own), or empty when the result was written.
    static WindowSaveOutcome RunJobReporting(const PhotoJob& job, JobPhoto& photo, JobLenses& lenses,
                                             const RenderControl& control, LensIdReader* lensIds,
                                             const QString& subject);

    StatusStrip& Strip;
    PreparedLensCache& Lenses;
    BackgroundJob* Work;
    bool BatchFileStopped = false;  // heard while the batch's file was being decoded
};

}  // namespace kelvaro
