#pragma once
// What happens to a photo the decoder complained about (LoadedPhoto::warning):
//   - decoding stopped before the last rows (LoadedPhoto::missingRows): refused, nothing
//     is written: a large part of the picture is filler;
//   - otherwise the picture is whole but damaged (corrupt data the decoder got past):
//     written, and the complaint is reported; with `strict`, refused instead.
// A sound photo gets the verdict Sound and no message. The windows judge here when a photo
// is loaded, and every job (PhotoJob.h) of the single save, the batch and kelvaro-cli
// before anything is published, with the same sentence for the same photo.
//
// A picture so thin that its previews would have no rows at all (2048 x 1, 1 x 3000) is
// refused as well, whatever the decoder said: the previews and the automatic crop, which
// look at the picture through them, have nothing to look at.

#include <string>

#include "imageio/PhotoLoader.h"

namespace kelvaro {

enum class DamageVerdict { Sound, WrittenWithWarning, Refused };

struct DamageJudgement {
    DamageVerdict Verdict = DamageVerdict::Sound;
    std::string Message;  // one sentence naming the file and the complaint; empty when sound
};

// What the decoder said of a photo it still decoded (LoadedPhoto::warning and missingRows).
struct DecodeComplaints {
    std::string Warning;
    int MissingRows = 0;
};

DamageJudgement JudgeDamage(const std::string& path, int width, int height, const DecodeComplaints& said,
                            bool strict);
// A photo that failed to load is not judged (Sound): its error says why.
DamageJudgement JudgeDamage(const std::string& path, const LoadedPhoto& photo, bool strict);

}  // namespace kelvaro
