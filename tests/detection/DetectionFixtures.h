#pragma once
// Real photos given the EXIF of real lenses and bodies by the real exiftool: the full-frame
// D90 photo with the Nikon maker notes of a 10.5 mm DX fisheye or a Tokina 10-17 mm, and
// photos with an EXIF lens text or a body the table names only in part.

#include <string>
#include <vector>

#include "TestImages.h"
#include "imageio/MetadataCopy.h"

namespace kelvaro::test {

inline const char* kFullFramePhoto = "hemispheR/fullframe_D90_Nikkor-10.5_beech.jpg";
inline const char* kCircularPhoto = "hemispheR/circular_downward_D90-8-15.jpg";

// Copies a test photo and writes the tags (ExifTool "-Tag=value" arguments, numbers as
// stored) into the copy; withNikonNotes first gives it the maker notes of a Nikon body.
inline std::string WriteFixture(const ScratchFolder& folder, const std::string& name, const std::string& photo,
                                const std::vector<std::string>& tags, bool withNikonNotes = false) {
    const std::string data = TestDataFolder();
    const std::string path = folder.File(name);
    WriteBytes(path, ReadBytes(data + photo));
    if (withNikonNotes)
        RunAndRead(FindExifTool(), {"-q", "-overwrite_original", "-TagsFromFile", data + "exiftool/NikonD70.jpg",
                                    "-MakerNotes", "-Make", path});
    std::vector<std::string> arguments = {"-q", "-overwrite_original", "-n"};
    arguments.insert(arguments.end(), tags.begin(), tags.end());
    arguments.push_back(path);
    RunAndRead(FindExifTool(), arguments);
    return path;
}

// The Nikon lens data ExifTool decodes as "AF DX Fisheye-Nikkor 10.5mm f/2.8G ED".
inline std::vector<std::string> NikonFisheye105() {
    return {"-Model=NIKON D90",
            "-FocalLength=10.5",
            "-FocalLengthIn35mmFormat=15",
            "-LensIDNumber=128",
            "-LensFStops=6",
            "-MinFocalLength=10.59",
            "-MaxFocalLength=10.59",
            "-MaxApertureAtMinFocal=2.83",
            "-MaxApertureAtMaxFocal=2.83",
            "-MCUVersion=133",
            "-LensType=6"};
}

// ... as "Tokina AT-X 107 AF DX Fisheye (AF 10-17mm f/3.5-4.5)", at 14 mm.
inline std::vector<std::string> Tokina1017At14() {
    return {"-Model=NIKON D90",
            "-FocalLength=14",
            "-FocalLengthIn35mmFormat=21",
            "-LensIDNumber=0",
            "-LensFStops=5.33",
            "-MinFocalLength=10",
            "-MaxFocalLength=17.3",
            "-MaxApertureAtMinFocal=3.56",
            "-MaxApertureAtMaxFocal=4.49",
            "-MCUVersion=0",
            "-LensType=6"};
}

}  // namespace kelvaro::test
