#pragma once
// One engine set up from the command line's corrections, correcting photo
// after photo. kelvaro-cli runs one per file in progress.

#include <functional>
#include <optional>
#include <string>

#include "cli/CliOptions.h"
#include "imageio/LensIdReader.h"
#include "imageio/MetadataCopy.h"
#include "imageio/Status.h"
#include "processing/PhotoJob.h"

namespace kelvaro::cli {

struct FileTask {
    std::string Input;
    std::string Output;
};

struct CorrectionReport {
    Status Result;                // the result was not written: why, naming the file
    bool PhotoRefused = false;    // ... because of the photo itself (PhotoJobOutcome::PhotoRefused)
    std::string Damage;           // the photo is damaged but its result was written anyway
    std::string MetadataProblem;  // the result was written without the photo's metadata
    int Width = 0;                // of the written result
    int Height = 0;
    bool Detected = false;  // the photo chose some of its lens, camera or focal length
};

class PhotoCorrector {
public:
    // Fails when the options do not fit the chosen lens (its camera list).
    static Status CheckAgainstLens(const CliOptions& options);

    // Metadata is copied with `exiftool` when the options ask for it and it is not empty;
    // lensIds answers the LensID questions of the automatic lens choice (null asks none).
    // syncEachFile false: results are published without waiting for the disk; the
    // caller syncs once after the last (SyncFileSystem).
    PhotoCorrector(const CliOptions& options, int renderThreads, std::string exiftool, LensIdReader* lensIds = nullptr,
                   bool syncEachFile = true);

    // Loads, corrects and writes one photo (with its metadata, published together).
    // Progress goes to onProgress (0..100).
    CorrectionReport Correct(const FileTask& task, const std::function<void(int)>& onProgress);

    // What the last photo's EXIF and picture gave and which lens, camera and focal length
    // it was corrected with, for --verbose.
    const std::string& LastChoice() const { return LastChoiceText; }
    // The corrections used, lens and camera resolved.
    const Corrections& Used() const { return UsedValues; }

private:
    // The photo's job as the options describe it.
    PhotoJob JobFor(const FileTask& task, bool sixteenBitPhoto) const;
    void DescribeChoice(const PhotoJobOutcome& outcome);

    const CliOptions& Options;
    int RenderThreads;
    std::string Exiftool;
    // This worker's ExifTool for the metadata of all its photos: one Perl start-up per
    // worker instead of one per photo.
    MetadataSession Metadata;
    LensIdReader* LensIds;
    bool SyncEachFile;
    JobLenses Lenses;
    Corrections UsedValues;
    std::string LastChoiceText;
};

}  // namespace kelvaro::cli
