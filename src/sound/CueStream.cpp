/*
 * Sound is pulled on demand: a request for bytes makes the stream decode file pieces to 16-bit
 * samples, pass them through SDL's converter for the output's rate and channels, and add the
 * result to the mix. An opened stream stays silent until Restart, then sounds until the file has
 * ended and the converter has run dry.
 */
#include "sound/CueStream.h"

#include <algorithm>

namespace {

// Decoded a piece at a time: about 23 ms at 44.1 kHz.
constexpr sf_count_t PieceFrames = 1024;
// SDL's converter takes up to 7.1.
constexpr int MostChannels = 8;

bool IsWavOrMp3(int format)
{
    // The format field also carries sample encoding and byte order, so only the container bits are
    // compared.
    const int container = format & SF_FORMAT_TYPEMASK;
    return container == SF_FORMAT_WAV || container == SF_FORMAT_WAVEX || container == SF_FORMAT_MPEG;
}

} // namespace

std::unique_ptr<TCueStream> TCueStream::Open(const char* path, int outputRate)
{
    SF_INFO info{};
    SNDFILE* file = sf_open(path, SFM_READ, &info);
    if (file == nullptr)
        return nullptr;
    // A header alone is no sound: the first piece must decode.
    std::vector<short> first(static_cast<std::size_t>(PieceFrames * std::max(info.channels, 1)));
    // The channel checks precede the read because the buffer is sized for at least one channel.
    // Seeking back undoes the probe.
    if (!IsWavOrMp3(info.format) || info.channels < 1 || info.channels > MostChannels ||
        sf_readf_short(file, first.data(), PieceFrames) <= 0 || sf_seek(file, 0, SEEK_SET) != 0) {
        sf_close(file);
        return nullptr;
    }
    SDL_AudioStream* converter = SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(info.channels),
                                                    info.samplerate, MixFormat, MixChannels, outputRate);
    if (converter == nullptr) {
        sf_close(file);
        return nullptr;
    }
    return std::unique_ptr<TCueStream>(new TCueStream(file, info, converter));
}

TCueStream::TCueStream(SNDFILE* file, const SF_INFO& info, SDL_AudioStream* converter)
    : file_(file), info_(info), converter_(converter),
      decoded_(static_cast<std::size_t>(PieceFrames * info.channels))
{
}

TCueStream::~TCueStream()
{
    SDL_FreeAudioStream(converter_);
    sf_close(file_);
}

void TCueStream::Restart()
{
    // Samples still queued from an earlier run would otherwise play before the beginning.
    SDL_AudioStreamClear(converter_);
    fileEnded_ = sf_seek(file_, 0, SEEK_SET) != 0;
    sounding_ = !fileEnded_;
}

void TCueStream::MixInto(Uint8* mix, int bytes)
{
    if (!sounding_)
        return;
    Decode(bytes);
    converted_.resize(static_cast<std::size_t>(bytes));
    const int got = SDL_AudioStreamGet(converter_, converted_.data(), bytes);
    if (got > 0)
        SDL_MixAudioFormat(mix, converted_.data(), MixFormat, static_cast<Uint32>(got), SDL_MIX_MAXVOLUME);
    // A short answer before the file's end is no reason to stop.
    if (got < bytes && fileEnded_)
        sounding_ = false;
}

void TCueStream::Decode(int bytes)
{
    while (!fileEnded_ && SDL_AudioStreamAvailable(converter_) < bytes) {
        const sf_count_t frames = sf_readf_short(file_, decoded_.data(), PieceFrames);
        if (frames > 0) {
            SDL_AudioStreamPut(converter_, decoded_.data(),
                               static_cast<int>(frames * info_.channels * static_cast<int>(sizeof(short))));
        }
        // A file of 2048 frames ends on a third read of 0. The flush releases the tail the
        // converter holds back for resampling.
        if (frames < PieceFrames) {
            fileEnded_ = true;
            SDL_AudioStreamFlush(converter_);
        }
    }
}
