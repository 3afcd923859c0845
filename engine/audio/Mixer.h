#pragma once
// SDL2_mixer, opened with the first sound device rather than linked. The mixer brings
// its decoders and their libraries (FluidSynth, GLib, JACK, FLAC, ...), several
// megabytes of mapped memory, and a headless run that never opens a device has no use
// for any of it. Main thread only, like the device.

#include <SDL_mixer.h>

#include <optional>
#include <string>

namespace eng::mixer {

// The mixer's functions the engine calls. Errors come from SDL_GetError (Mix_GetError
// is SDL's own).
struct Functions {
  decltype(&Mix_OpenAudioDevice) OpenAudioDevice = nullptr;
  decltype(&Mix_CloseAudio) CloseAudio = nullptr;
  decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
  decltype(&Mix_QuickLoad_RAW) QuickLoad_RAW = nullptr;
  decltype(&Mix_FreeChunk) FreeChunk = nullptr;
  decltype(&Mix_PlayChannel) PlayChannel = nullptr;
  decltype(&Mix_HaltChannel) HaltChannel = nullptr;
  decltype(&Mix_Volume) Volume = nullptr;
  decltype(&Mix_Pause) Pause = nullptr;
  decltype(&Mix_Resume) Resume = nullptr;
  decltype(&Mix_Paused) Paused = nullptr;
};

// The library the build was made against (its soname).
const char* LibraryName();

// Opens `library` and finds the functions; nothing with `error` naming the library and
// what is missing. A library opened is kept open.
std::optional<Functions> Open(const char* library, std::string& error);

// The build's library, opened once and kept; later calls give the same table. Null with
// `error` set when it cannot be opened; a failed load is tried again next time.
const Functions* Load(std::string& error);

// The loaded table; only after Load succeeded (an open device implies it).
const Functions& Get();

}  // namespace eng::mixer
