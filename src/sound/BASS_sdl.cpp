// The audio calls over SDL2_mixer: every stream is decoded into memory once
// and owns one mixer channel, so a restart cuts only its own sound.
#include "BASS.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstddef>
#include <vector>

namespace {

constexpr Uint16 SampleFormat = AUDIO_S16SYS;
constexpr int Stereo = 2;
// 1024 frames at 44.1 kHz: a cue sounds within ~25 ms of its call.
constexpr int BufferFrames = 1024;

struct TMixer {
    bool open = false;
    // Handles only grow, so one from a freed session never names a new stream.
    HSTREAM firstHandle = 1;
    std::vector<Mix_Chunk*> streams; // streams[i] plays on mixer channel i
};

TMixer mixer;

// The channel of a live stream, or -1.
int ChannelOf(HSTREAM handle)
{
    if (!mixer.open || handle < mixer.firstHandle || handle - mixer.firstHandle >= mixer.streams.size())
        return -1;
    return static_cast<int>(handle - mixer.firstHandle);
}

void CloseSdlAudio()
{
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

} // namespace

bool BASS_Init(int device, std::uint32_t freq, std::uint32_t, void*, const void*)
{
    if (mixer.open)
        return true;
    if (device != DefaultOutputDevice)
        return false;
    // SDL would otherwise take SIGINT and SIGTERM away from the program.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    Mix_Init(MIX_INIT_MP3); // WAV needs no decoder; without MP3 those streams fail alone
    if (Mix_OpenAudio(static_cast<int>(freq), SampleFormat, Stereo, BufferFrames) != 0) {
        CloseSdlAudio();
        return false;
    }
    mixer.open = true;
    return true;
}

HSTREAM BASS_StreamCreateFile(bool mem, const char* file, std::uint64_t offset, std::uint64_t length,
                              std::uint32_t)
{
    if (!mixer.open || mem || offset != 0 || length != 0 || file == nullptr)
        return 0;
    Mix_Chunk* chunk = Mix_LoadWAV(file);
    if (chunk == nullptr)
        return 0;
    const int channels = static_cast<int>(mixer.streams.size()) + 1;
    if (chunk->alen == 0 || Mix_AllocateChannels(channels) != channels) {
        Mix_FreeChunk(chunk);
        return 0;
    }
    mixer.streams.push_back(chunk);
    return mixer.firstHandle + static_cast<HSTREAM>(mixer.streams.size() - 1);
}

bool BASS_ChannelPlay(HSTREAM handle, bool restart)
{
    const int channel = ChannelOf(handle);
    if (channel < 0)
        return false;
    if (!restart && Mix_Playing(channel))
        return true;
    // On a sounding channel this cuts the sound and starts the chunk over.
    return Mix_PlayChannel(channel, mixer.streams[static_cast<std::size_t>(channel)], 0) == channel;
}

bool BASS_Free()
{
    if (!mixer.open)
        return false;
    Mix_HaltChannel(-1);
    for (Mix_Chunk* chunk : mixer.streams)
        Mix_FreeChunk(chunk);
    mixer.firstHandle += static_cast<HSTREAM>(mixer.streams.size());
    mixer.streams.clear();
    Mix_CloseAudio();
    CloseSdlAudio();
    mixer.open = false;
    return true;
}
