#pragma once
// cAudioCatalogue: the clip catalogue (assets/audio/AudioCatalogue.json): which file
// each sound, music and ambient id plays, at what volume, looped or not.

#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "ui/audio/AudioIds.h"

struct cSoundClipInfo {
  std::string name;
  audio_ids::eSound sound = audio_ids::eSound::NOT_SET;
  audio_ids::eGroup group = audio_ids::eGroup::NONE;
  std::string filePath;  // assets-relative WAV
  bool looped = false;
  float delay = 0.0f;    // [Unit: s] played this late unless the caller gives a delay
  bool UISound = false;  // keeps playing while in-game sounds are paused
  float volume = 1.0f;   // [Limit: 0..1]
  template <class V>
  void Describe(V& v) {
    v("name", name);
    v("sound", sound);
    v("group", group);
    v("filePath", filePath);
    v("looped", looped);
    v("delay", delay);
    v("UISound", UISound);
    v("volume", volume);
  }
};

struct cMusicClipInfo {
  std::string name;
  audio_ids::eMusic music = audio_ids::eMusic::NOT_SET;
  std::string filePath;
  bool looped = false;
  float volume = 1.0f;
  template <class V>
  void Describe(V& v) {
    v("name", name);
    v("music", music);
    v("filePath", filePath);
    v("looped", looped);
    v("volume", volume);
  }
};

struct cAmbientClipInfo {
  std::string name;
  audio_ids::eAmbient ambient = audio_ids::eAmbient::NOT_SET;
  std::string filePath;
  float volume = 1.0f;
  template <class V>
  void Describe(V& v) {
    v("name", name);
    v("ambient", ambient);
    v("filePath", filePath);
    v("volume", volume);
  }
};

class cAudioCatalogue final : public eng::Asset {
 public:
  std::vector<cSoundClipInfo> m_SoundsList;
  std::vector<cMusicClipInfo> m_MusicList;
  std::vector<cAmbientClipInfo> m_AmbientList;
  template <class V>
  void Describe(V& v) {
    v("m_SoundsList", m_SoundsList);
    v("m_MusicList", m_MusicList);
    v("m_AmbientList", m_AmbientList);
  }
};
