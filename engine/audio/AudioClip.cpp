/*
 * Turns WAV data into mono float clips and looks clips up by name. A lookup goes through the asset
 * cache, which uses MakeClip to read the content file or fall back to a synthesised clip. The WAV
 * path runs from file bytes through SDL's loader and converter into Create, and failures come back
 * as null with a reason in the error string. A static object registers the same lookup with the
 * asset loaders.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <cstring>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/render/AssetCache.h"
#include "engine/scene/SceneLoader.h"

namespace engine {

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> samples,
                                             int sampleRate) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->samples = std::move(samples);
    // A rate of zero or less becomes 44100, since playback time is worked out by dividing by it.
    clip->sampleRate = sampleRate > 0 ? sampleRate : 44100;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromWavBytes(const std::string& bytes,
                                                   const std::string& name, std::string& error) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec spec{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    // The 1 makes SDL close rw itself, on failure too, so no path here closes it.
    if (!SDL_LoadWAV_RW(rw, 1, &spec, &data, &length)) {
        error = std::string("not a readable WAV file (") + SDL_GetError() + ")";
        return nullptr;
    }
    // Source and target rates are the same on purpose: only format and channel count change here,
    // and the mixer makes up for the rate by its step.
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, 1, spec.freq) <
        0) {
        SDL_FreeWAV(data);
        error = std::string("unsupported WAV format (") + SDL_GetError() + ")";
        return nullptr;
    }
    // SDL converts in place, so the buffer must hold the largest intermediate size: with a
    // len_mult of 4, 1000 bytes need 4000, plus 16 spare.
    std::vector<Uint8> buffer(
        static_cast<size_t>(length) * static_cast<size_t>(std::max(cvt.len_mult, 1)) + 16);
    std::memcpy(buffer.data(), data, length);
    SDL_FreeWAV(data);
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        error = std::string("cannot convert WAV (") + SDL_GetError() + ")";
        return nullptr;
    }
    // len_cvt is only filled in by a conversion. For example, 4000 bytes of 16-bit stereo are 1000
    // frames, which become 1000 mono floats.
    int converted = cvt.needed ? cvt.len_cvt : cvt.len;
    std::vector<float> samples(static_cast<size_t>(converted) / sizeof(float));
    std::memcpy(samples.data(), buffer.data(), samples.size() * sizeof(float));
    return Create(name, std::move(samples), spec.freq);
}

std::shared_ptr<AudioClip> AudioClip::FromWav(const std::string& path, const std::string& name,
                                              std::string& error) {
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) {
        error = "cannot read " + path;
        return nullptr;
    }
    return FromWavBytes(bytes, name, error);
}

namespace {

// A content file wins over a synthesised clip of the same name. If that file exists but cannot be
// read, the result is null and the synthesiser is not tried.
std::shared_ptr<AudioClip> MakeClip(const std::string& name) {
    if (!IsSafeContentName(name)) {
        Log::Error("Audio clip name \"" + name + "\" is not a plain name");
        return nullptr;
    }
    std::string path = CurrentContentDir() + "/audio/" + name + ".wav";
    if (IsRegularFile(path)) {
        std::string error;
        auto clip = AudioClip::FromWav(path, name, error);
        if (!clip) Log::Error("Audio clip " + name + ": " + error);
        return clip;
    }
    return ClipSynth::ByName(name);
}

struct RegisterAudioClipLoader {
    RegisterAudioClipLoader() {
        AssetLoaders::Register(typeid(AudioClip), [](const std::string& name) {
            // The loader table is untyped, so the clip is handed over as a shared void pointer
            // that still shares ownership.
            return std::static_pointer_cast<void>(AudioClip::Find(name));
        });
    }
} registerAudioClipLoader;

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Find(const std::string& name) {
    return AssetCache<AudioClip>::Get(name, MakeClip);
}

}  // namespace engine
