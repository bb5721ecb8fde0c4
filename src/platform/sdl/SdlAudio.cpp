/*
 * Plays clips on a fixed set of mixer channels and hands out voice ids that go stale by
 * themselves. Play fetches or loads the clip, starts it on a free channel and records the new id
 * for that channel. Stop, SetVolume and IsPlaying all turn an id back into a channel through
 * ChannelOf. If the device did not open, Play and ChannelOf answer -1 before touching the mixer.
 */
#include "platform/sdl/SdlAudio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/Log.h"
#include "platform/sdl/ArtPath.h"

namespace cr {
namespace {

int MixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME));
}

}  // namespace

SdlAudio::SdlAudio(std::filesystem::path artDir, Log& log) : artDir_(std::move(artDir)), log_(log) {
    // Zero is a real id (serial 0 on channel 0), so an unused channel is marked -1.
    voiceOn_.fill(-1);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log_.Info(std::string("no sound: ") + SDL_GetError());
        return;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log_.Info(std::string("no sound: ") + Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_AllocateChannels(kChannels);
    open_ = true;
}

SdlAudio::~SdlAudio() {
    if (!open_) return;
    // Channels stop before their chunks are freed, and the chunks go while the mixer is still
    // open.
    Mix_HaltChannel(-1);
    for (auto& [name, chunk] : clips_)
        if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudio::Clip(const std::string& name) {
    // A failed load leaves its null entry behind, so a missing clip is searched for and warned
    // about once.
    auto [it, inserted] = clips_.try_emplace(name, nullptr);
    if (!inserted) return it->second;
    for (const char* extension : {".wav", ".ogg"}) {
        auto path = ArtPath(artDir_, name, extension);
        if (path.empty()) break;
        std::error_code ec;
        if (!std::filesystem::exists(path, ec)) continue;
        it->second = Mix_LoadWAV(path.string().c_str());
        if (!it->second)
            log_.Warning("sound " + path.string() + " could not be read: " + Mix_GetError());
        return it->second;
    }
    log_.Warning("sound \"" + name + "\" is not in the art folder " + artDir_.string());
    return nullptr;
}

int SdlAudio::Play(const std::string& clip, float volume, bool loop) {
    if (!open_) return -1;
    Mix_Chunk* chunk = Clip(clip);
    if (!chunk) return -1;
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) return -1;  // every channel is busy
    Mix_Volume(channel, MixVolume(volume));
    // Serial 2 on channel 5 gives 2 × 32 + 5 = 69, and 69 % 32 finds channel 5 again.
    int voice = (serial_++ % (1 << 20)) * kChannels + channel;
    voiceOn_[static_cast<std::size_t>(channel)] = voice;
    return voice;
}

int SdlAudio::ChannelOf(int voice) const {
    if (!open_ || voice < 0) return -1;
    int channel = voice % kChannels;
    // A later sound on the channel overwrites the record, so an old id cannot stop or change it.
    if (voiceOn_[static_cast<std::size_t>(channel)] != voice || !Mix_Playing(channel)) return -1;
    return channel;
}

void SdlAudio::Stop(int voice) {
    if (int channel = ChannelOf(voice); channel >= 0) Mix_HaltChannel(channel);
}

void SdlAudio::SetVolume(int voice, float volume) {
    if (int channel = ChannelOf(voice); channel >= 0) Mix_Volume(channel, MixVolume(volume));
}

bool SdlAudio::IsPlaying(int voice) const {
    return ChannelOf(voice) >= 0;
}

}  // namespace cr
