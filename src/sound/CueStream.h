#pragma once

#include <SDL_audio.h>
#include <sndfile.h>

#include <memory>
#include <vector>

// The sample format every stream is converted to and the output opened in.
inline constexpr SDL_AudioFormat MixFormat = AUDIO_S16SYS;
inline constexpr int MixChannels = 2;

// One sound file, decoded a piece at a time while it plays, so that a long
// file costs no more memory than a short one. Not thread-safe: the output
// locks its device around every call once it plays.
class TCueStream {
public:
    // Nullptr unless the file is WAV or MP3 and its first samples decode.
    static std::unique_ptr<TCueStream> Open(const char* path, int outputRate);
    ~TCueStream();
    TCueStream(const TCueStream&) = delete;
    TCueStream& operator=(const TCueStream&) = delete;

    // Starts again from the first sample.
    void Restart();
    bool Sounding() const { return sounding_; }
    // Adds the next samples into mix (interleaved MixFormat frames); the
    // stream stops sounding once its file is used up.
    void MixInto(Uint8* mix, int bytes);

private:
    TCueStream(SNDFILE* file, const SF_INFO& info, SDL_AudioStream* converter);
    // Feeds the converter until it holds bytes, or the file ends.
    void Decode(int bytes);

    SNDFILE* file_;
    SF_INFO info_;
    SDL_AudioStream* converter_;
    bool sounding_ = false;
    bool fileEnded_ = false;
    std::vector<short> decoded_;
    std::vector<Uint8> converted_;
};
