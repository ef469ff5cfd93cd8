#pragma once
// ExifTool's composite LensID of photos: the lens the maker's own lens number in the maker
// notes stands for, which only ExifTool decodes. One ExifTool process (-stay_open) answers
// every question of a run, so a question costs milliseconds instead of a Perl start-up.
// The process starts with the first question; a photo that needs none starts nothing.

#include <chrono>
#include <mutex>
#include <string>

#include "imageio/MetadataCopy.h"
#include "imageio/StayOpenExifTool.h"

namespace kelvaro {

class LensIdReader {
public:
    explicit LensIdReader(std::string exiftoolPath = FindExifTool(),
                          std::chrono::milliseconds answerTime = std::chrono::seconds(10));
    ~LensIdReader();
    LensIdReader(const LensIdReader&) = delete;
    LensIdReader& operator=(const LensIdReader&) = delete;

    // The LensID of the photo; empty when it has none, or ExifTool is missing, fails or
    // does not answer in time (it is then not asked again). Safe from several threads.
    std::string LensId(const std::string& path);

    bool Started() const;

private:
    mutable std::mutex Mutex;  // guards the tool
    StayOpenExifTool Tool;
    std::chrono::milliseconds AnswerTime;
    bool Broken = false;
};

// The text of a string field of the first object of ExifTool's JSON answer
// ([{"SourceFile": ..., "LensID": "..."}]); empty when the field is absent or the answer
// cannot be read.
std::string JsonStringField(const std::string& json, const std::string& field);

}  // namespace kelvaro
