#include "sound/SoundCues.h"

#include "texts/AppTexts.h"

#include <algorithm>
#include <iterator>

#include "sound/BASS.h"

namespace {

// By TCue. Bare names: the program looks for them in the current directory.
constexpr const char* CueFiles[] = {"1.wav", "2.mp3", "3.mp3"};

constexpr std::uint32_t OutputRate = 44100;

} // namespace

TSoundCues::~TSoundCues()
{
    Close();
}

void TSoundCues::Open(void* windowHandle, const TMessageFn& showMessage)
{
    static_assert(std::size(CueFiles) == CueCount);
    if (!BASS_Init(DefaultOutputDevice, OutputRate, 0, windowHandle, nullptr))
        showMessage(AppTexts::DeviceFailedMessage);
    for (std::size_t cue = 0; cue < CueCount; ++cue)
        streams_[cue] = BASS_StreamCreateFile(false, CueFiles[cue], 0, 0, 0);
    open_ = true;
}

void TSoundCues::Play(TCue cue)
{
    const HSTREAM stream = streams_[static_cast<std::size_t>(cue)];
    if (stream != 0)
        BASS_ChannelPlay(stream, true);
}

void TSoundCues::KeepReady(bool ready)
{
    // Without a file that plays there is nothing to wake the output for.
    const bool anyCue = std::any_of(streams_.begin(), streams_.end(), [](HSTREAM stream) { return stream != 0; });
    if (open_ && anyCue)
        HoldOutputOpen(ready);
}

void TSoundCues::Close()
{
    if (!open_)
        return;
    BASS_Free();
    streams_.fill(0);
    open_ = false;
}
