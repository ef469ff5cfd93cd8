/*
 * Encodes a Bitmap with FreeImage into an AtomicFileWrite and publishes it, optionally after
 * copying a photo's metadata into a second temporary file. Encode checks the image and format
 * before the file is begun, then writes through stream callbacks that note short writes on the
 * file. SaveImage commits the encoded file. PublishWithMetadata copies into a second write of the
 * same path and commits that, falling back to the plain file when the copy fails.
 */
#include "imageio/ImageSaver.h"

#include <FreeImage.h>

#include <cerrno>
#include <cstdio>

#include "imageio/AtomicFileWrite.h"
#include "imageio/BitmapOperations.h"
#include "imageio/FreeImageMessages.h"
#include "imageio/MetadataCopy.h"
#include "imageio/RenderableDepth.h"
#include "imageio/TiffName.h"

namespace kelvaro {
namespace {

// FreeImage writes through these so that a full disk is noticed: its own file writer
// ignores short writes.
unsigned DLL_CALLCONV ReadBytes(void* buffer, unsigned size, unsigned count, fi_handle handle) {
    auto* file = static_cast<AtomicFileWrite*>(handle);
    return static_cast<unsigned>(std::fread(buffer, size, count, file->Stream()));
}

unsigned DLL_CALLCONV WriteBytes(void* buffer, unsigned size, unsigned count, fi_handle handle) {
    auto* file = static_cast<AtomicFileWrite*>(handle);
    const std::size_t written = std::fwrite(buffer, size, count, file->Stream());
    // The count compared is items, not bytes; errno is kept on the file so Finish can report the
    // cause.
    if (written != count) file->NoteWriteError(errno);
    return static_cast<unsigned>(written);
}

int DLL_CALLCONV SeekTo(fi_handle handle, long offset, int origin) {
    return std::fseek(static_cast<AtomicFileWrite*>(handle)->Stream(), offset, origin);
}

long DLL_CALLCONV TellPosition(fi_handle handle) { return std::ftell(static_cast<AtomicFileWrite*>(handle)->Stream()); }

// Turns the image for FreeImage and back again however the save ends.
class TurnedForEncoding {
public:
    explicit TurnedForEncoding(Bitmap& image) : Image(image) { FlipVertical(Image); }
    ~TurnedForEncoding() { FlipVertical(Image); }
    TurnedForEncoding(const TurnedForEncoding&) = delete;
    TurnedForEncoding& operator=(const TurnedForEncoding&) = delete;

private:
    Bitmap& Image;
};

// Empty when FreeImage can write this image in this format.
std::string FormatRefusal(const Bitmap& image, FREE_IMAGE_FORMAT format) {
    const FREE_IMAGE_TYPE type = FreeImage_GetImageType(image.Handle());
    // Plain bitmaps are judged by the format's write support and bit depth, other pixel types such
    // as 16-bit or float only by whether the format exports that type.
    const bool writable = type == FIT_BITMAP ? FreeImage_FIFSupportsWriting(format) &&
                                                   FreeImage_FIFSupportsExportBPP(format, image.BitsPerPixel())
                                             : FreeImage_FIFSupportsExportType(format, type);
    if (writable) return {};
    return std::string(FreeImage_GetFormatFromFIF(format)) + " files cannot hold " + DescribeDepth(image) + " images";
}

}  // namespace

int SaveFlagsFor(const std::string& path, int jpegQuality, bool tiffLzw) {
    return IsTiffName(path) ? TiffSaveFlags(tiffLzw) : JpegSaveFlags(jpegQuality);
}

namespace {

// Encodes into the begun, unpublished file.
Status Encode(Bitmap& image, const std::string& path, int flags, AtomicFileWrite& file) {
    if (!image) return Status::Failure("Cannot write " + path + ": there is no image to save");
    const FREE_IMAGE_FORMAT format = FreeImage_GetFIFFromFilename(path.c_str());
    // Every refusal comes before file.Begin, so a refused save creates no temporary file.
    if (format == FIF_UNKNOWN) {
        return Status::Failure("Cannot write " + path +
                               ": the name's extension names no image format (use .jpg or .tif)");
    }
    const std::string refusal = FormatRefusal(image, format);
    if (!refusal.empty()) return Status::Failure("Cannot write " + path + ": " + refusal);

    Status opened = file.Begin();
    if (!opened.Ok()) return opened;

    FreeImageIO io{ReadBytes, WriteBytes, SeekTo, TellPosition};
    // Created before the save so that FreeImage's and libtiff's messages during encoding are
    // caught for the error text.
    FreeImageMessages messages;
    bool encoded = false;
    {
        // Scoped so the image is turned back as soon as the encoder returns, before any error is
        // built.
        TurnedForEncoding turned(image);
        encoded = FreeImage_SaveToHandle(format, image.Handle(), &io, &file, flags) == TRUE;
    }
    // A failed encode with a write error is left to file.Finish, which names the write error
    // rather than the encoder.
    if (!encoded && !file.HasWriteError()) {
        const std::string why = messages.Summary();
        file.Discard();
        return Status::Failure("Cannot write " + path + ": the " + FreeImage_GetFormatFromFIF(format) +
                               " encoder failed" + (why.empty() ? std::string() : " (" + why + ")"));
    }
    return file.Finish();  // reports a write error the encoder ran into
}

}  // namespace

Status SaveImage(Bitmap& image, const std::string& path, int flags) {
    AtomicFileWrite file(path);
    Status encoded = Encode(image, path, flags, file);
    if (!encoded.Ok()) return encoded;
    // Only a good encode reaches Commit; on failure the unpublished file is not committed.
    return file.Commit();
}

Status SaveImageWithMetadata(Bitmap& image, const std::string& path, int flags, const MetadataSource& metadata,
                             std::string& metadataProblem) {
    metadataProblem.clear();
    // ExifTool reads the photo's tags while the result is encoded.
    if (metadata.Session != nullptr) metadata.Session->Prepare(metadata.PhotoPath, path, image.Width(), image.Height());
    // Prepare came first so ExifTool reads the source photo while the pixels are being encoded
    // here.
    AtomicFileWrite file(path);
    Status encoded = Encode(image, path, flags, file);
    if (!encoded.Ok()) return encoded;
    return PublishWithMetadata(file, path, image.Width(), image.Height(), metadata, metadataProblem);
}

Status PublishWithMetadata(AtomicFileWrite& file, const std::string& path, int width, int height,
                           const MetadataSource& metadata, std::string& metadataProblem) {
    metadataProblem.clear();
    // A second temporary write of the same path receives the copy with metadata; the first stays
    // as the fallback.
    AtomicFileWrite withMetadata(path);
    // The copy inherits the first file's sync setting so the published file is flushed the same
    // way.
    withMetadata.SetSyncOnCommit(file.SyncOnCommit());
    Status copied = withMetadata.Begin();
    // With a session the running ExifTool is used; without one, CopyMetadataBeforePublishing runs
    // its own ExifTool at metadata.ExifTool.
    if (copied.Ok())
        copied = metadata.Session ? metadata.Session->Copy(metadata.PhotoPath, width, height, file, withMetadata)
                                  : CopyMetadataBeforePublishing(metadata.ExifTool, metadata.PhotoPath, width, height,
                                                                 file, withMetadata);
    if (copied.Ok()) copied = withMetadata.Finish();
    if (copied.Ok()) return withMetadata.Commit();
    withMetadata.Discard();
    // rfind at position 0 is a prefix test: an error already starting with "Metadata not copied"
    // is kept as it is, any other gets that prefix and the path.
    metadataProblem = copied.Error.rfind("Metadata not copied", 0) == 0
                          ? copied.Error
                          : "Metadata not copied to " + path + ": " + copied.Error;
    // The metadata-free encoding is published anyway, so only the metadata is lost.
    return file.Commit();
}

}  // namespace kelvaro
