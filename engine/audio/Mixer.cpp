/*
 * Finds the SDL2_mixer functions in a shared library at run time and keeps them in one table for
 * the engine. Load passes the build's library name to Open and stores the result; Get hands out
 * that stored table, so a successful Load has to come first.
 */
#include "engine/audio/Mixer.h"

#include <dlfcn.h>

#include <cassert>

namespace eng::mixer {

namespace {
Functions s_functions;
bool s_loaded = false;

template <typename F>
bool Find(void* handle, const char* name, F& out, std::string& missing) {
  out = reinterpret_cast<F>(dlsym(handle, name));
  // Keeps the first absent name for the error text; the later lookups still run.
  if (!out && missing.empty()) missing = name;
  return out != nullptr;
}
}  // namespace

const char* LibraryName() { return CROWD_SDL2_MIXER_LIBRARY; }

std::optional<Functions> Open(const char* library, std::string& error) {
  // RTLD_NOW resolves the library's functions here, so an unresolved one fails this call and not a
  // later one in mid-play.
  void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    error = std::string("sound mixer library not loaded: ") + (why ? why : library);
    return std::nullopt;
  }
  Functions f;
  std::string missing;
  Find(handle, "Mix_OpenAudioDevice", f.OpenAudioDevice, missing);
  Find(handle, "Mix_CloseAudio", f.CloseAudio, missing);
  Find(handle, "Mix_AllocateChannels", f.AllocateChannels, missing);
  Find(handle, "Mix_QuickLoad_RAW", f.QuickLoad_RAW, missing);
  Find(handle, "Mix_FreeChunk", f.FreeChunk, missing);
  Find(handle, "Mix_PlayChannel", f.PlayChannel, missing);
  Find(handle, "Mix_HaltChannel", f.HaltChannel, missing);
  Find(handle, "Mix_Volume", f.Volume, missing);
  Find(handle, "Mix_Pause", f.Pause, missing);
  Find(handle, "Mix_Resume", f.Resume, missing);
  Find(handle, "Mix_Paused", f.Paused, missing);
  if (!missing.empty()) {
    error = std::string("sound mixer library ") + library + " has no " + missing;
    dlclose(handle);
    return std::nullopt;
  }
  // Kept open for the whole run: chunks and channels live in it.
  return f;
}

const Functions* Load(std::string& error) {
  if (s_loaded) return &s_functions;
  std::optional<Functions> f = Open(LibraryName(), error);
  if (!f) return nullptr;
  s_functions = *f;
  s_loaded = true;
  return &s_functions;
}

const Functions& Get() {
  // Checked only in builds with asserts; without them, a call before Load returns a table of null
  // pointers.
  assert(s_loaded);
  return s_functions;
}

}  // namespace eng::mixer
