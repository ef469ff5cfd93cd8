/*
 * Test fixture that runs the KELVARO_CLI program as a child process, keeping its exit code and
 * printed text in fields that each Run overwrites. It makes pattern photos in a per-test scratch
 * folder to feed the program, and Read loads a result back to check its size and depth.
 */
#pragma once
// kelvaro-cli run as a program on photos made in a scratch folder.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestImages.h"
#include "cli/CliOptions.h"
#include "imageio/ImageSaver.h"
#include "imageio/PhotoLoader.h"

namespace kelvaro {

struct CliRun : ::testing::Test {
    test::ScratchFolder folder;
    int exitCode = -1;
    std::string printed;

    void Run(std::vector<std::string> arguments) {
        printed = test::RunAndRead(KELVARO_CLI, arguments, &exitCode, true);
    }

    std::string Photo(const std::string& name, int width = 240, int height = 160, bool sixteen = false) {
        Bitmap image = sixteen ? test::MakePattern48(width, height) : test::MakePattern24(width, height);
        const std::string path = folder.File(name);
        // Any name holding ".tif" is saved as TIFF, so ".tiff" as well; every other name is saved
        // as JPEG at quality 95.
        const bool tiff = name.find(".tif") != std::string::npos;
        EXPECT_TRUE(SaveImage(image, path, tiff ? TiffSaveFlags(true) : JpegSaveFlags(95)).Ok());
        return path;
    }

    struct Shape {
        int width = 0, height = 0, bits = 0;
    };
    static Shape Read(const std::string& path) {
        const LoadedPhoto loaded = LoadPhoto(path);
        EXPECT_TRUE(loaded.Ok()) << loaded.Error;
        if (!loaded.Ok()) return {};
        return {loaded.Image.Width(), loaded.Image.Height(), loaded.Image.BitsPerPixel()};
    }
};

}  // namespace kelvaro
