/*
 * Plays the game's sounds, music and ambient loops from a catalogue, and lets scene sources follow
 * the same sound switch and pause. Awake indexes the catalogue by id, builds the pool of sources,
 * starts decoding on another thread and fills the hooks through which other systems ask for audio.
 * Play calls pick a source and record a target or a state; Update then moves volumes frame by
 * frame through small state machines for ambient and music, two fade lists for sounds, a music
 * queue and a timer for the listener volume. One-shot sounds share a ring of channels, while music
 * and ambient each own two sources so that one can hand over to the other. Awake must run before
 * anything else here, since the later calls index sources it creates.
 */
#include "ui/audio/AudioManager.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "foundation/Main.h"
#include "foundation/pools/EffectManager.h"
#include "gameplay/run/RunServices.h"
#include "ui/screens/settings/SettingsScreen.h"
#include "foundation/save/SaveDataManager.h"
#include "foundation/save/records/SaveDataPlayer.h"

ENG_COMPONENT(cAudioManager);
ENG_COMPONENT(cIngameSound);
ENG_COMPONENT(cAnimationAudio);
ENG_ASSET(cAudioCatalogue);

namespace {
using eSound = cAudioManager::eSound;

// EnumName can give null for a value outside the table, and callers build strings from the result,
// so a placeholder stands in.
const char* SoundName(eSound s) {
  const char* n = eng::EnumName(s);
  return n ? n : "?";
}

// Within a few float steps of each other, relative to their size.
bool Approximately(float a, float b) {
  // For volumes in 0..1 the floor of 1e-6 decides; the relative part takes over when a value is
  // larger than 1.
  return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 1e-6f);
}

// Advances a fade's progress p, which runs from 0 to 1. With p = 0.5, dt = 0.1 and fadeTime = 2
// the result is 0.55. A fade time of zero or less finishes at once and also avoids the division.
float Step(float p, float dt, float fadeTime) { return fadeTime <= 0.0f ? 1.0f : std::min(p + dt / fadeTime, 1.0f); }
// Does not clamp p, so callers pass progress already held to 0..1, as Step returns it. From 0.8 to
// 0 at p = 0.25 gives 0.6.
float Lerp(float a, float b, float p) { return a + (b - a) * p; }

// A duplicate id is a data error: the first entry stands and the set-up goes on.
void DuplicateId(const char* list, const std::string& name, const char* id) {
  eng::Log::Error(fmt::format("[cAudioManager] {} list: \"{}\" repeats the id {}; the entry is skipped", list, name, id));
}

// Shared by music and ambient: the member pointer says which field of the record is its id.
// NOT_SET is indexed like any other id here, so LoadClips, PlayMusic and ChangeAmbient each turn
// it away themselves.
template <class Info, class Id>
void IndexById(const std::vector<Info>& list, Id Info::*id, std::map<Id, Info>& out, const char* listName) {
  for (const Info& info : list) {
    if (out.count(info.*id)) {
      const char* name = eng::EnumName(info.*id);
      DuplicateId(listName, info.name, name ? name : "?");
      continue;
    }
    out[info.*id] = info;
  }
}
}  // namespace

// ============================================================== creation

void cAudioManager::Awake() {
  // The token is kept so that OnDestroy can end the subscription.
  m_AdvertToken = AdvertsHaveAudio.Subscribe([](bool hasAudio) { eng::AudioListener::SetPause(hasAudio); });
  Main::AudioManager = this;
  // Sound and music carry on through later scene loads.
  GetGameObject().GetWorld().DontDestroyOnLoad(&GetGameObject());
  // The lists are copied into the manager's own members. Without a catalogue, whatever those
  // members already hold is used.
  if (m_Catalogue) {
    m_SoundsList = m_Catalogue->m_SoundsList;
    m_MusicList = m_Catalogue->m_MusicList;
    m_AmbientList = m_Catalogue->m_AmbientList;
  }
  // PlaySound picks channels modulo their number, so a count of zero would divide by zero there.
  if (m_AudioChannels < 1) {
    eng::Log::Error(fmt::format("[cAudioManager] m_AudioChannels is {}; using 1 channel", m_AudioChannels));
    m_AudioChannels = 1;
  }
  // Indexing comes before LoadClips, which reads the paths, loop flags and volumes from the maps
  // filled here.
  IndexCatalogue();
  CreateSources();
  LoadClips();
  // Start from the listener's present level, with target equal to current, so no global fade is
  // pending.
  m_fGlobalVolume = m_fGlobalTargetVolume = eng::AudioListener::Volume();
  InstallPlayers();
}

// The hooks look the manager up at each call and do not capture this, so a call made when there is
// no manager does nothing or gives a default answer.
void cAudioManager::InstallPlayers() {
  cRunServices::Get().audio.play = [](eRunSound sound) {
    cAudioManager* m = Main::AudioManager.Get();
    if (!m) return;
    switch (sound) {
      // A crowd taken in at once is one pickup, not one per member.
      case eRunSound::PICKUP: m->TryPlaySound(eSound::PICKUP, std::nullopt, false); break;
      case eRunSound::LEVEL_WIN: m->TryPlaySound(eSound::LEVEL_WIN); break;
      case eRunSound::LEVEL_FAIL: m->TryPlaySound(eSound::LEVEL_FAIL); break;
    }
  };
  // The settings page's markers show the manager's switches.
  cSettingsScreen::s_MusicEnabled = [] {
    // With no manager the marker reads as on.
    const cAudioManager* m = Main::AudioManager.Get();
    return !m || m->IsMusicEnabled();
  };
  cSettingsScreen::s_SoundEnabled = [] {
    const cAudioManager* m = Main::AudioManager.Get();
    return !m || m->IsAudioEnabled();
  };
  // The event carries a plain int. An id without a loaded clip ends in the error log of
  // TryPlaySound. The pause is tested here because TryPlaySound does not look at it.
  cEffectAnimationEvent::SoundPlayer = [](int sound) {
    cAudioManager* m = Main::AudioManager.Get();
    if (m && m->IsAudioEnabled() && !m->AreSoundsPaused()) m->TryPlaySound(static_cast<eSound>(sound));
  };
}

// Splits each sound record into maps keyed by id, which the play calls look up one by one. A
// repeated id is skipped whole, so it does not enter its group either.
void cAudioManager::IndexCatalogue() {
  for (const cSoundClipInfo& info : m_SoundsList) {
    if (info.sound == eSound::NOT_SET) continue;
    // m_SoundsPath doubles as the record of ids already seen, so it is written for each accepted
    // entry, even one with an empty path.
    if (m_SoundsPath.count(info.sound)) {
      DuplicateId("sound", info.name, SoundName(info.sound));
      continue;
    }
    m_SoundIsLooped[info.sound] = info.looped;
    m_SoundVolume[info.sound] = info.volume;
    m_SoundsPath[info.sound] = info.filePath;
    // Only positive delays are stored: finding an id in this map means the sound has a default
    // delay.
    if (info.delay > 0.0f) m_SoundIsDelayed[info.sound] = info.delay;
    m_SoundIsUsedInUI[info.sound] = info.UISound;
    if (info.group != eGroup::NONE) m_GroupDictionary[info.group].Add(info);
  }
  IndexById(m_MusicList, &cMusicClipInfo::music, m_MusicClipInfo, "music");
  IndexById(m_AmbientList, &cAmbientClipInfo::ambient, m_AmbientClipInfo, "ambient");
}

// The source becomes a child of the manager at its origin, so it moves along when Start attaches
// the manager to the listener. Nothing sounds until Play is called on it.
eng::AudioSource* cAudioManager::MakeSource(const std::string& name) {
  eng::GameObject* go = GetGameObject().GetWorld().CreateGameObject(name, &GetTransform());
  go->GetTransform().SetLocalPosition(glm::vec3(0.0f));
  eng::AudioSource* source = go->AddComponent<eng::AudioSource>();
  source->playOnAwake = false;
  return source;
}

void cAudioManager::CreateSources() {
  const auto n = static_cast<size_t>(m_AudioChannels);
  m_Channels.clear();
  for (size_t i = 0; i < n; ++i) m_Channels.push_back(MakeSource("Channel_" + std::to_string(i)));
  // COUNT marks a channel that belongs to no sound. The two vectors run parallel to m_Channels and
  // must keep its size.
  m_SoundsPlayedOnChannel.assign(n, eSound::COUNT);
  m_ChannelAudioPaused.assign(n, false);
  // Two looping sources, so that a cross-fade can raise the new ambient while the old one still
  // sounds. They start silent because the fades in UpdateAmbient bring them up.
  for (int i = 0; i < 2; ++i) {
    eng::AudioSource* a = MakeSource(i == 0 ? "Ambient_01" : "Ambient_02");
    a->loop = true;
    a->bypassReverbZones = false;
    a->ignoreListenerVolume = true;
    a->SetVolume(0.0f);
    m_Ambient[i] = a;
  }
  for (int i = 0; i < 2; ++i) {
    eng::AudioSource* m = MakeSource("Music_" + std::to_string(i));
    // Music and ambient sources are marked to ignore the listener volume, which is the level
    // SetGlobalVolume moves; the sound channels keep the default.
    m->ignoreListenerVolume = true;
    m->bypassReverbZones = true;
    m_MusicSource[i] = m;
  }
}

void cAudioManager::LoadClips() {
  // Every sound of the catalogue is decoded before it is first played, not when it is: a
  // load inside a frame would stall it. The decoding runs beside the frames that build
  // the main scene; the first clip asked for before it is done waits for it.
  std::vector<std::pair<cSoundData, std::string>> sounds;
  // The worker gets its own copies of what it needs, so it does not touch the manager's maps while
  // the game runs. Sounds without a path are left out and later count as not loaded.
  for (const auto& [sound, path] : m_SoundsPath)
    if (!path.empty()) sounds.push_back({cSoundData{sound, m_SoundIsLooped[sound], nullptr, 0.0f, m_SoundVolume[sound]}, path});
  std::vector<std::pair<size_t, std::string>> music;
  // One slot for each track, indexed by the enum value, which is why ids outside 0..COUNT-1 are
  // dropped below.
  m_Musiclips.assign(static_cast<size_t>(eMusic::COUNT), nullptr);
  for (const auto& [track, info] : m_MusicClipInfo) {
    const int i = static_cast<int>(track);
    if (i < 0 || i >= static_cast<int>(eMusic::COUNT) || info.filePath.empty()) continue;
    music.emplace_back(static_cast<size_t>(i), info.filePath);
  }
  // The result travels back through the future and is stored by TakeDecodedClips on the thread
  // that calls it, so the clip tables need no lock.
  m_Decoding = std::async(std::launch::async, [sounds = std::move(sounds), music = std::move(music)] {
    sDecoded out;
    for (const auto& [data, path] : sounds) {
      // The captured list is const inside the lambda, so the record is copied before the clip is
      // put into it.
      cSoundData loaded = data;
      // A clip that cannot be decoded is logged by the loader; its sound reports itself as not loaded.
      if ((loaded.m_AudioClip = eng::AudioClip::Load(path))) out.sounds.push_back(std::move(loaded));
    }
    for (const auto& [index, path] : music) out.music.emplace_back(index, eng::AudioClip::Load(path));
    return out;
  });
}

// Moves the decoded clips into the tables once. get() waits if the worker is still busy and leaves
// the future invalid, so later calls return at the first line. It is const because queries such as
// IsLoaded have to call it too.
void cAudioManager::TakeDecodedClips() const {
  if (!m_Decoding.valid()) return;
  sDecoded decoded = m_Decoding.get();
  for (cSoundData& data : decoded.sounds) m_SoundsLoaded[data.m_Type] = std::move(data);
  for (auto& [index, clip] : decoded.music) m_Musiclips[index] = std::move(clip);
}

void cAudioManager::Start() {
  auto readSwitches = [this] {
    // The saved settings say what is disabled, hence the negation. Without a player record both
    // switches keep their present values.
    if (const cSaveDataPlayer* player = Main::SaveDataPlayer()) {
      ToggleMusicGlobal(!player->GetPlayerSetting(ePlayerSettings::PLAYER_HAS_DISBLED_AUDIO));
      ToggleSoundsGlobal(!player->GetPlayerSetting(ePlayerSettings::PLAYER_HAS_DISBLED_SFX));
    }
  };
  readSwitches();
  if (m_AutoAttachToAudioListener) {
    if (eng::AudioListener* listener = eng::AudioListener::Current()) {
      // The local position is zeroed after the change of parent, so the manager and its child
      // sources sit exactly on the listener.
      GetTransform().SetParent(&listener->GetTransform(), false);
      GetTransform().SetLocalPosition(glm::vec3(0.0f));
    } else {
      eng::Log::Error("There is no Audio Listener in the scene!");
    }
  }
}

void cAudioManager::OnDestroy() {
  AdvertsHaveAudio.Unsubscribe(m_AdvertToken);
  // If another manager has taken over Main::AudioManager, the hooks serve that one and must stay.
  // The advert subscription belongs to this object and is dropped in either case.
  if (Main::AudioManager.Get() != this) return;
  Main::AudioManager = nullptr;
  cRunServices::Get().audio.play = nullptr;
  cEffectAnimationEvent::SoundPlayer = nullptr;
  cSettingsScreen::s_MusicEnabled = nullptr;
  cSettingsScreen::s_SoundEnabled = nullptr;
}

// Gives null for an index outside the pool.
eng::AudioSource* cAudioManager::Channel(int i) const {
  return i >= 0 && i < static_cast<int>(m_Channels.size()) ? m_Channels[static_cast<size_t>(i)] : nullptr;
}

eng::AudioSource* cAudioManager::MusicSource(int i) const { return i == 0 || i == 1 ? m_MusicSource[i] : nullptr; }

// The answer needs the decoding to be finished, so an early call can wait for it.
bool cAudioManager::IsLoaded(eSound sound) const {
  TakeDecodedClips();
  return m_SoundsLoaded.count(sound) != 0;
}

// ============================================================== sounds

void cAudioManager::TryPlaySound(eSound sound, std::optional<float> delay, bool allowDuplicates, bool bypassReverb,
                                 float fPitch, std::optional<float> volume, bool bFadeIn, float fFadeSpeed) {
  // Checks a request and gathers its settings, then leaves the choice of channel to PlaySound,
  // which reads the clip, loop flag and id from m_TemporarySoundData. That member must therefore
  // be filled before the call.
  TakeDecodedClips();
  const auto loaded = m_SoundsLoaded.find(sound);
  // An unknown sound yields an empty record, whose missing clip is caught further down.
  m_TemporarySoundData = loaded != m_SoundsLoaded.end() ? loaded->second : cSoundData{};
  // Both tests are needed: a channel keeps its sound's id after the clip has run out by itself.
  if (!allowDuplicates)
    for (size_t i = 0; i < m_Channels.size(); ++i)
      if (m_SoundsPlayedOnChannel[i] == sound && m_Channels[i]->IsPlaying()) return;
  if (!m_TemporarySoundData.m_AudioClip) {
    eng::Log::Error(std::string("Trying to play sound which was not loaded properly -> ") + SoundName(sound) +
                    ". Check sounds list.");
    return;
  }
  // The caller's delay wins, then the catalogue's; with neither, the sound starts at once.
  if (!delay)
    if (const auto d = m_SoundIsDelayed.find(sound); d != m_SoundIsDelayed.end()) delay = d->second;
  // The caller's volume scales the catalogue's and does not replace it: 0.8 in the catalogue and
  // 0.5 asked for play at 0.4.
  float v = m_SoundVolume.count(sound) ? m_SoundVolume[sound] : 1.0f;
  if (volume) v *= *volume;
  m_TemporarySoundData.m_Type = sound;
  PlaySound(v, delay, bypassReverb, fPitch, bFadeIn, fFadeSpeed);
}

// Channels are taken in turn. The one whose turn it is gets reused even if a one-shot still plays
// on it; only a playing loop makes the search move on.
void cAudioManager::PlaySound(float volume, std::optional<float> delay, bool bypassReverb, float pitch, bool fadeIn,
                              float fadeSpeed) {
  const int n = static_cast<int>(m_Channels.size());
  int chosen = m_NextFreeChannel;
  auto at = [this](int i) { return m_Channels[static_cast<size_t>(i)]; };
  if (at(chosen)->loop && at(chosen)->IsPlaying()) {
    // A looping sound keeps its channel: take the next silent one, else the next
    // one that does not loop.
    bool found = false;
    // With 4 channels, the turn at 1 and a loop there, the order tried is 2, 3, 0, 1. If 2 is busy
    // and 3 is silent, 3 is chosen.
    for (int k = 1; k <= n && !found; ++k) {
      const int i = (m_NextFreeChannel + k) % n;
      if (!at(i)->IsPlaying()) chosen = i, found = true;
    }
    // Reached when no channel is silent: a one-shot gives way before a loop does. If all of them
    // loop, chosen stays at the channel whose turn it is.
    for (int k = 1; k <= n && !found; ++k) {
      const int i = (m_NextFreeChannel + k) % n;
      if (!at(i)->loop) chosen = i, found = true;
    }
  }
  eng::AudioSource* channel = at(chosen);
  if (channel->IsPlaying() && m_bSoundEnabled) channel->Stop();
  // Owner, clip and loop flag are recorded even with sound switched off; only the playing itself
  // is skipped.
  m_SoundsPlayedOnChannel[static_cast<size_t>(chosen)] = m_TemporarySoundData.m_Type;
  channel->SetClip(m_TemporarySoundData.m_AudioClip);
  // The mixer takes the looping with the play, so it is set first.
  channel->loop = m_TemporarySoundData.m_bLoop;
  if (m_bSoundEnabled) {
    if (fadeIn) {
      // The fade entry holds the target volume and the channel index. The channel starts at zero
      // and UpdateFades raises it.
      m_SoundsToFade.push_back({volume, chosen, fadeSpeed});
      channel->SetVolume(0.0f);
    } else {
      channel->SetVolume(volume);
    }
    channel->bypassReverbZones = bypassReverb;
    channel->pitch = pitch;
    if (delay) channel->PlayDelayed(*delay);
    else channel->Play();
  }
  // The turn moves on by one from its old place, not from the channel chosen: in the example above
  // it goes from 1 to 2, although 3 was used.
  m_NextFreeChannel = (m_NextFreeChannel + 1) % n;
}

void cAudioManager::TryPlayGroupSound(eGroup group, std::optional<float> delay, bool allowDuplicates,
                                      bool bypassReverb, float fPitch, std::optional<float> volume, bool bFadeIn) {
  const auto bag = m_GroupDictionary.find(group);
  if (bag == m_GroupDictionary.end() || bag->second.GetNumberOfElements() == 0) {
    const char* name = eng::EnumName(group);
    eng::Log::Error(fmt::format("[cAudioManager] Play GroupSound: No group '{}' found, or does not contain any sounds.",
                                name ? name : std::to_string(static_cast<int>(group))));
    return;
  }
  // The group's bag decides which member comes next. The fade speed of 3 is in volume per second,
  // so a fade-in from 0 to 1 takes a third of a second.
  TryPlaySound(bag->second.GetNext().sound, delay, allowDuplicates, bypassReverb, fPitch, volume, bFadeIn, 3.0f);
}

// Acts on each channel that holds the id, so duplicates of a sound stop together.
void cAudioManager::StopSound(eSound sound, bool bFadeOut, float fFadeSpeed) {
  if (!IsLoaded(sound)) return;
  for (size_t i = 0; i < m_Channels.size(); ++i) {
    if (m_SoundsPlayedOnChannel[i] != sound) continue;
    const int channel = static_cast<int>(i);
    if (bFadeOut) {
      // A fade-in still under way is removed first; otherwise UpdateFades would pull the same
      // channel down and up in one frame.
      const auto running = std::find_if(m_SoundsToFade.begin(), m_SoundsToFade.end(),
                                        [channel](const sSoundFade& f) { return f.sound == channel; });
      if (running != m_SoundsToFade.end()) m_SoundsToFade.erase(running);
      m_SoundsToFadeOut.push_back({0.0f, channel, fFadeSpeed});
    } else {
      m_Channels[i]->Stop();
      // PlaySound passes over channels that loop, so the flag is cleared when the channel is given
      // back.
      m_Channels[i]->loop = false;
    }
    // Free for its id at once, even while it fades.
    m_SoundsPlayedOnChannel[i] = eSound::COUNT;
  }
}

void cAudioManager::StopAllSounds() {
  // The marks are dropped so that a later PauseIngameSounds(false) does not resume channels
  // stopped here.
  std::fill(m_ChannelAudioPaused.begin(), m_ChannelAudioPaused.end(), false);
  // StopSound may free several channels at once, so the owner is read afresh on each turn.
  for (size_t i = 0; i < m_Channels.size(); ++i)
    if (m_SoundsPlayedOnChannel[i] != eSound::COUNT) StopSound(m_SoundsPlayedOnChannel[i], false, 0.0f);
}

void cAudioManager::ChangeSoundVolume(eSound sound, float volume, float changeSpeed) {
  if (!IsLoaded(sound)) return;
  // The volume is a factor on the catalogue's value. With 0.8 in the catalogue and a factor of 0.5
  // the target is 0.4; at a change speed of 2 per second the way down from 0.8 takes 0.2 s.
  const float target = m_SoundVolume[sound] * volume;
  for (size_t i = 0; i < m_Channels.size(); ++i) {
    if (m_SoundsPlayedOnChannel[i] != sound) continue;
    const int channel = static_cast<int>(i);
    if (std::any_of(m_SoundsToFade.begin(), m_SoundsToFade.end(), [channel](const sSoundFade& f) { return f.sound == channel; }))
      return;
    m_SoundsToFade.push_back({target, channel, changeSpeed});
  }
}

bool cAudioManager::IsSoundPlaying(eSound sound) const {
  if (!IsLoaded(sound)) return false;
  for (size_t i = 0; i < m_Channels.size(); ++i)
    if (m_SoundsPlayedOnChannel[i] == sound) return m_Channels[i]->IsPlaying();
  return false;
}

// Switching off stops the channels and forgets their owners, so those sounds do not come back when
// sound is switched on. Scene sounds set to play by themselves and the active ambient do. Music
// has its own switch.
void cAudioManager::ToggleSoundsGlobal(bool on) {
  if (!on)
    for (size_t i = 0; i < m_Channels.size(); ++i)
      if (m_Channels[i]->clip) {
        m_Channels[i]->Stop();
        m_SoundsPlayedOnChannel[i] = eSound::COUNT;
      }
  m_bSoundEnabled = on;
  for (cIngameSound* s : m_IngameSounds) s->SetSoundEnabled(on);
  eng::AudioSource* ambient = m_Ambient[m_nActiveAmbient];
  if (on) {
    // The IsPlaying test keeps a repeated switch-on from restarting an ambient that already runs.
    if (ambient->clip && !ambient->IsPlaying()) ambient->Play();
  } else {
    ambient->Stop();
  }
}

void cAudioManager::PauseIngameSounds(bool paused) {
  if (!m_bSoundEnabled) return;
  for (cIngameSound* s : m_IngameSounds) s->SetSoundPaused(paused);
  eng::AudioSource* ambient = m_Ambient[m_nActiveAmbient];
  if (paused) {
    if (m_CurrentAmbient) ambient->Pause();
    for (size_t i = 0; i < m_Channels.size(); ++i) {
      const eSound s = m_SoundsPlayedOnChannel[i];
      // The count test comes first so that operator[] does not add entries for ids without a
      // record, such as COUNT.
      const bool ui = m_SoundIsUsedInUI.count(s) && m_SoundIsUsedInUI[s];
      if (m_Channels[i]->IsPlaying() && !ui) {
        m_Channels[i]->Pause();
        // Only channels paused here are marked, and only marked ones are resumed, so channels that
        // were already silent are left alone.
        m_ChannelAudioPaused[i] = true;
      }
    }
  } else {
    ambient->UnPause();
    for (size_t i = 0; i < m_Channels.size(); ++i)
      if (m_ChannelAudioPaused[i]) {
        m_Channels[i]->UnPause();
        m_ChannelAudioPaused[i] = false;
      }
  }
  // While this is set, UpdateAmbient stands still, so an ambient fade continues from the same
  // point after the pause.
  m_bSoundsPaused = paused;
}

void cAudioManager::RegisterInGameSound(cIngameSound* sound) {
  // Null and repeated registrations are ignored. The list holds plain pointers, so each sound must
  // deregister before it goes away, as cIngameSound::OnDestroy does.
  if (sound && std::find(m_IngameSounds.begin(), m_IngameSounds.end(), sound) == m_IngameSounds.end())
    m_IngameSounds.push_back(sound);
}

void cAudioManager::DeregisterInGameSound(cIngameSound* sound) { std::erase(m_IngameSounds, sound); }

// ============================================================== music

void cAudioManager::PlayMusic(eMusic music) { PlayMusic(music, ConfiguredFade()); }

// Chooses between three ways to start a track: at once, by fading in on a silent source, or by
// fading the old track out before the new one rises on the other source. UpdateMusic carries out
// the last two.
void cAudioManager::PlayMusic(eMusic music, float fFadeTime) {
  TakeDecodedClips();
  const int index = static_cast<int>(music);
  const auto info = m_MusicClipInfo.find(music);
  if (index < 0 || index >= static_cast<int>(m_Musiclips.size()) || info == m_MusicClipInfo.end()) {
    const char* name = eng::EnumName(music);
    eng::Log::Error(fmt::format("[cAudioManager] PlayMusic: no music {} in the catalogue", name ? name : std::to_string(index)));
    return;
  }
  const std::shared_ptr<eng::AudioClip>& clip = m_Musiclips[static_cast<size_t>(index)];
  eng::AudioSource* current = ActiveMusic();
  // A repeat is ignored only if the track is audible and settled. During a fade it goes through,
  // so a track that is fading out can be asked for again and comes back.
  if (music == m_CurrentMusic && current->clip && current->IsPlaying() && current->Volume() != 0.0f &&
      m_MusicSwitchState == eMusicSwitchState::DONE)
    return;
  // Remembered before anything plays: switching music off and on restarts it.
  m_CurrentMusic = music;
  // Without a fade the new track replaces the old one on the same source, and DONE ends any
  // transition still running.
  if (fFadeTime <= 0.0f) {
    if (current->clip && m_bMusicEnabled) current->Stop();
    m_MusicSwitchState = eMusicSwitchState::DONE;
    current->SetClip(clip);
    current->loop = info->second.looped;
    current->SetVolume(info->second.volume);
    if (m_bMusicEnabled) current->Play();
    return;
  }
  m_fCurrentMusicFadeTime = fFadeTime;
  m_fMusicFadeTimer = 0.0f;
  m_fMusicFadeEndVolume = info->second.volume;
  if (!current->clip || !current->IsPlaying()) {
    current->SetClip(clip);
    current->loop = info->second.looped;
    current->SetVolume(0.0f);
    if (m_bMusicEnabled) current->Play();
    m_MusicSwitchState = eMusicSwitchState::FADE_IN;
    m_fMusicFadeStartVolume = 0.0f;
  } else {
    // The new track is prepared but not started; UpdateMusic starts it once the old one is silent.
    // The fade begins at the current volume, so breaking into another fade causes no jump.
    eng::AudioSource* other = OtherMusic();
    other->SetClip(clip);
    other->loop = info->second.looped;
    other->SetVolume(0.0f);
    m_MusicSwitchState = eMusicSwitchState::FADE_OUT_THEN_IN;
    m_fMusicFadeStartVolume = current->Volume();
  }
}

void cAudioManager::StopMusic() {
  if (m_MusicShouldFadeInOut) StopMusic(m_MusicFadeTime, false);
  else StopMusic(0.0f, false);
}

// Fades from whatever volume the track has now, so a half-finished fade-in turns round smoothly.
// Unless clearQueue is set, queued tracks remain and UpdateQueue starts the next one.
void cAudioManager::StopMusic(float fFadeOutTime, bool clearQueue) {
  m_fCurrentMusicFadeTime = fFadeOutTime;
  if (fFadeOutTime > 0.0f) {
    m_MusicSwitchState = eMusicSwitchState::FADE_OUT;
    m_fMusicFadeTimer = 0.0f;
    m_fMusicFadeStartVolume = ActiveMusic()->Volume();
    m_fMusicFadeEndVolume = 0.0f;
  } else {
    ActiveMusic()->Stop();
    m_MusicSwitchState = eMusicSwitchState::DONE;
  }
  if (clearQueue) ClearQueue();
}

void cAudioManager::QueueMusic(eMusic music, float fFadeTime, std::optional<float> fFadeAfter) {
  QueueMusic(music, true, fFadeTime, fFadeAfter);
}

void cAudioManager::QueueMusic(eMusic music, bool bFade, float fFadeTime, std::optional<float> fFadeAfter) {
  m_BatchQueue = sQueue{music, true, fFadeTime, bFade, fFadeAfter};
  m_MusicQueue.push_back(m_BatchQueue);
}

void cAudioManager::ToggleMusicGlobal(bool on) {
  const bool changed = on != m_bMusicEnabled;
  // The flag is set before PlayMusic is called below, because PlayMusic starts a source only while
  // music is enabled.
  m_bMusicEnabled = on;
  // Setting the same value again must not restart the running track.
  if (!changed) return;
  if (on) {
    // Nothing chosen yet (the title has not asked for its music): nothing to restart.
    if (m_CurrentMusic != eMusic::NOT_SET) {
      // The sources were stopped when music went off; PlayMusic fades the current one in again.
      PlayMusic(m_CurrentMusic, ConfiguredFade());
    }
  } else {
    for (eng::AudioSource* m : m_MusicSource)
      if (m->clip) m->Stop();
  }
}

// ============================================================== ambient

void cAudioManager::ChangeAmbient(eAmbient ambient, float fFadeTime, eAmbientTransitionType type) {
  if (ambient == eAmbient::NOT_SET) {
    m_CurrentAmbient.reset();
    m_nActiveAmbient = 0;
    m_AmbientSwitchState = eAmbientSwitchState::FADE_OUT;
    m_fCurrentAmbientFadeTime = fFadeTime;
    m_fAmbientFadeTimer = 0.0f;
    m_fAmbientStartVolume = 0.0f;
    return;
  }
  // Asking again for the ambient already chosen leaves its playback and any fade as they are.
  if (m_CurrentAmbient && m_CurrentAmbient->ambient == ambient) return;
  const auto info = m_AmbientClipInfo.find(ambient);
  if (info == m_AmbientClipInfo.end()) {
    eng::Log::Error(fmt::format("[cAudioManager] ChangeAmbient: no ambient {} in the catalogue", static_cast<int>(ambient)));
    return;
  }
  // With an ambient already chosen, the new one either cross-fades with it or waits until it has
  // faded out. With none, RELOAD just waits for the clip.
  if (m_CurrentAmbient) {
    if (type == eAmbientTransitionType::CROSS_FADE) {
      m_AmbientSwitchState = eAmbientSwitchState::CROSS_FADE;
    } else {
      m_AmbientSwitchState = eAmbientSwitchState::FADE_OUT;
      m_fCurrentAmbientFadeTime = fFadeTime;
      m_fAmbientFadeTimer = 0.0f;
      m_fAmbientStartVolume = m_CurrentAmbient->volume;
    }
  } else {
    m_AmbientSwitchState = eAmbientSwitchState::RELOAD;
  }
  // The clip loads in the background and UpdateAmbient polls for it. m_CurrentAmbient is replaced
  // last, because the fade-out above still reads the old record's volume.
  m_AmbientRequest = eng::AudioClip::LoadAsync(info->second.filePath);
  m_CurrentAmbient = info->second;
}

void cAudioManager::StopAmbient(float fFadeOutTime) {
  // With no current ambient, the fade-out ends in DONE instead of going on to RELOAD.
  m_CurrentAmbient.reset();
  m_AmbientSwitchState = eAmbientSwitchState::FADE_OUT;
  m_fCurrentAmbientFadeTime = fFadeOutTime;
  m_fAmbientFadeTimer = 0.0f;
  eng::AudioSource* active = m_Ambient[m_nActiveAmbient];
  // During a cross-fade the active index still names the old source, whose clip may already be
  // gone; the volume then comes from the other one.
  m_fAmbientStartVolume = active->clip ? active->Volume() : m_Ambient[1 - m_nActiveAmbient]->Volume();
}

// ============================================================== global

void cAudioManager::SetGlobalVolume(float volume, float fadeTime) {
  // Reads the listener's real level, so a call made in the middle of a fade continues from there.
  m_fGlobalVolume = eng::AudioListener::Volume();
  m_fGlobalTargetVolume = volume;
  if (fadeTime <= 0.0f) {
    eng::AudioListener::SetVolume(volume);
    m_fGlobalVolume = volume;
    // Clearing the timer also cancels a fade in progress.
    m_fGlobalVolumeFadeTimer = 0.0f;
    return;
  }
  m_fGlobalVolumeFadeTime = fadeTime;
  m_fGlobalVolumeFadeTimer = fadeTime;
}

// ============================================================== frame

void cAudioManager::Update() {
  // Polls without waiting, so the clips are stored as soon as they are ready even if nobody asks
  // for one.
  if (m_Decoding.valid() && m_Decoding.wait_for(std::chrono::seconds(0)) == std::future_status::ready) TakeDecodedClips();
  // Unscaled time keeps the fades running when game time is slowed or stopped.
  const float dt = eng::Time::UnscaledDeltaTime();
  UpdateAmbient(dt);
  UpdateMusic(dt);
  UpdateFades(dt);
  // Runs after UpdateMusic, so a transition that ends in this frame can be followed by the next
  // queued track in the same frame.
  UpdateQueue();
  UpdateGlobalVolume(dt);
}

void cAudioManager::ClearAmbientSource(eng::AudioSource* source) {
  if (m_bSoundEnabled) source->Stop();
  // A source without a clip counts as free; the states of UpdateAmbient test for exactly that.
  source->SetClip(nullptr);
}

void cAudioManager::FadeOutAmbientSource(eng::AudioSource* source, float p) {
  source->SetVolume(Lerp(m_fAmbientStartVolume, 0.0f, p));
  if (p >= 1.0f) ClearAmbientSource(source);
}

void cAudioManager::UpdateAmbient(float dt) {
  // The state machine goes FADE_OUT, RELOAD, FADE_IN, DONE for a change through silence, and
  // CROSS_FADE, DONE for an overlapping one.
  if (m_AmbientSwitchState == eAmbientSwitchState::DONE || m_bSoundsPaused) return;
  eng::AudioSource* active = m_Ambient[m_nActiveAmbient];
  eng::AudioSource* other = m_Ambient[1 - m_nActiveAmbient];
  auto loaded = [this]() -> bool {
    // A wait of zero seconds only asks whether the clip is there, so the frame is not held up.
    return m_AmbientRequest &&
           m_AmbientRequest->wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  };
  switch (m_AmbientSwitchState) {
    case eAmbientSwitchState::FADE_OUT:
      // One source is cleared at a time. If both hold a clip, the second goes in the next frame,
      // because the progress stays at 1.
      if (active->clip || other->clip) {
        m_fAmbientFadeTimer = Step(m_fAmbientFadeTimer, dt, m_fCurrentAmbientFadeTime);
        FadeOutAmbientSource(active->clip ? active : other, m_fAmbientFadeTimer);
      } else {
        // Reached the frame after the last clip is gone. A current ambient here means that a new
        // one was asked for and is loading.
        m_AmbientSwitchState = m_CurrentAmbient ? eAmbientSwitchState::RELOAD : eAmbientSwitchState::DONE;
      }
      break;
    case eAmbientSwitchState::RELOAD:
      if (loaded()) {
        active->SetClip(m_AmbientRequest->get());
        m_AmbientRequest.reset();
        active->SetVolume(0.0f);
        if (m_bSoundEnabled) active->Play();
        m_AmbientSwitchState = eAmbientSwitchState::FADE_IN;
        // The fade-in after a reload takes its length from m_MusicFadeTime.
        m_fCurrentAmbientFadeTime = m_MusicFadeTime;
        m_fAmbientFadeTimer = 0.0f;
        m_fAmbientStartVolume = 0.0f;
      }
      break;
    case eAmbientSwitchState::FADE_IN: {
      m_fAmbientFadeTimer = Step(m_fAmbientFadeTimer, dt, m_fCurrentAmbientFadeTime);
      const float target = m_CurrentAmbient ? m_CurrentAmbient->volume : 0.0f;
      active->SetVolume(Lerp(m_fAmbientStartVolume, target, m_fAmbientFadeTimer));
      if (m_fAmbientFadeTimer >= 1.0f) m_AmbientSwitchState = eAmbientSwitchState::DONE;
      break;
    }
    case eAmbientSwitchState::CROSS_FADE: {
      // True once per request, because the request is dropped as soon as its clip is taken; the
      // following frames do the fading below.
      if (loaded()) {
        other->SetClip(m_AmbientRequest->get());
        m_AmbientRequest.reset();
        other->SetVolume(0.0f);
        if (m_bSoundEnabled) other->Play();
        break;
      }
      const float target = m_CurrentAmbient ? m_CurrentAmbient->volume : 0.0f;
      // The cross-fade moves at a fixed 0.5 per second: an ambient at 0.8 is silent after 1.6 s.
      if (active->clip) {
        active->SetVolume(std::max(active->Volume() - dt * 0.5f, 0.0f));
        if (active->Volume() <= 0.0f) ClearAmbientSource(active);
      }
      other->SetVolume(std::min(other->Volume() + dt * 0.5f, target));
      // The roles swap only when the new source has reached its target and the old one has been
      // cleared, so until then the active index names the old source.
      if (other->clip && other->Volume() >= target && !active->clip) {
        m_AmbientSwitchState = eAmbientSwitchState::DONE;
        m_nActiveAmbient = 1 - m_nActiveAmbient;
      }
      break;
    }
    case eAmbientSwitchState::DONE: break;
  }
}

void cAudioManager::UpdateMusic(float dt) {
  // With music off the state and timer stand still.
  if (!m_bMusicEnabled || m_MusicSwitchState == eMusicSwitchState::DONE || !ActiveMusic()) return;
  eng::AudioSource* current = ActiveMusic();
  m_fMusicFadeTimer = Step(m_fMusicFadeTimer, dt, m_fCurrentMusicFadeTime);
  const float p = m_fMusicFadeTimer;
  switch (m_MusicSwitchState) {
    case eMusicSwitchState::FADE_OUT_THEN_IN:
      current->SetVolume(Lerp(m_fMusicFadeStartVolume, 0.0f, p));
      if (p >= 1.0f) {
        current->Stop();
        // The sources swap roles here. The local pointer still names the old one, so the new one
        // is fetched again through ActiveMusic.
        m_CurrentMusicSource = 1 - m_CurrentMusicSource;
        m_MusicSwitchState = eMusicSwitchState::FADE_IN;
        // The rise gets the full fade time of its own: with a fade of 2 s, the whole change from
        // old to new takes 4 s.
        m_fMusicFadeTimer = 0.0f;
        m_fMusicFadeStartVolume = 0.0f;
        if (m_bMusicEnabled) ActiveMusic()->Play();
      }
      break;
    case eMusicSwitchState::FADE_IN:
      current->SetVolume(Lerp(m_fMusicFadeStartVolume, m_fMusicFadeEndVolume, p));
      if (p >= 1.0f) m_MusicSwitchState = eMusicSwitchState::DONE;
      break;
    case eMusicSwitchState::FADE_OUT:
      current->SetVolume(Lerp(m_fMusicFadeStartVolume, 0.0f, p));
      if (p >= 1.0f) {
        current->Stop();
        m_MusicSwitchState = eMusicSwitchState::DONE;
      }
      break;
    case eMusicSwitchState::DONE: break;
  }
}

// Fade speeds are in volume per second, not durations. The first list brings channels to silence
// and frees them; the second moves them to a target, up or down.
void cAudioManager::UpdateFades(float dt) {
  for (auto it = m_SoundsToFadeOut.begin(); it != m_SoundsToFadeOut.end();) {
    eng::AudioSource* channel = m_Channels[static_cast<size_t>(it->sound)];
    channel->SetVolume(std::max(channel->Volume() - dt * it->fadeSpeed, 0.0f));
    if (channel->Volume() <= 0.0f) {
      channel->Stop();
      channel->loop = false;
      m_SoundsPlayedOnChannel[static_cast<size_t>(it->sound)] = eSound::COUNT;
      it = m_SoundsToFadeOut.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = m_SoundsToFade.begin(); it != m_SoundsToFade.end();) {
    eng::AudioSource* channel = m_Channels[static_cast<size_t>(it->sound)];
    const float v = channel->Volume();
    const float step = dt * it->fadeSpeed;
    // The clamp stops at the target: from 0.78 towards 0.8 with a step of 0.05 the result is 0.8,
    // not 0.83.
    channel->SetVolume(v < it->volume ? std::min(v + step, it->volume) : std::max(v - step, it->volume));
    if (Approximately(channel->Volume(), it->volume)) {
      channel->SetVolume(it->volume);
      it = m_SoundsToFade.erase(it);
    } else {
      ++it;
    }
  }
}

void cAudioManager::UpdateQueue() {
  // The queue waits until no music transition is running.
  if (m_MusicSwitchState != eMusicSwitchState::DONE || m_MusicQueue.empty()) return;
  // Copied, because the entry is erased before its values are used.
  const sQueue head = m_MusicQueue.front();
  eng::AudioSource* current = ActiveMusic();
  // The next track starts when the current one has ended, or earlier if its play time has passed
  // m_fFadeAfter: with 30, a track at 30.02 s is already replaced.
  const bool start = !current || !current->IsPlaying() || (head.m_fFadeAfter && current->Time() > *head.m_fFadeAfter);
  if (!start) return;
  // Removed before PlayMusic runs, so a track missing from the catalogue is reported once and not
  // again in each frame.
  m_MusicQueue.erase(m_MusicQueue.begin());
  PlayMusic(head.m_Music, head.m_bOverrideFade ? head.m_fFadeTime : ConfiguredFade());
}

void cAudioManager::UpdateGlobalVolume(float dt) {
  if (m_fGlobalVolumeFadeTimer <= 0.0f) return;
  m_fGlobalVolumeFadeTimer = std::max(m_fGlobalVolumeFadeTimer - dt, 0.0f);
  // The timer counts down: with a fade of 2 s and 0.5 s left, p is 0.75. The division is sound
  // because SetGlobalVolume starts the timer only for a positive fade time.
  const float p = std::clamp(1.0f - m_fGlobalVolumeFadeTimer / m_fGlobalVolumeFadeTime, 0.0f, 1.0f);
  eng::AudioListener::SetVolume(Lerp(m_fGlobalVolume, m_fGlobalTargetVolume, p));
  if (m_fGlobalVolumeFadeTimer <= 0.0f) m_fGlobalVolume = m_fGlobalTargetVolume;
}

// ============================================================== scene sounds

void cIngameSound::Start() {
  m_AudioManager = Main::AudioManager;
  if (cAudioManager* m = m_AudioManager.Get()) m->RegisterInGameSound(this);
  m_AudioSource = GetComponent<eng::AudioSource>();
  // Set once the manager and source are known. OnEnable does nothing before that, and ApplySwitch
  // below covers the first start.
  m_bStarted = true;
  ApplySwitch();
}

void cIngameSound::OnEnable() {
  if (m_bStarted) ApplySwitch();
}

void cIngameSound::OnDestroy() {
  if (cAudioManager* m = m_AudioManager.Get()) m->DeregisterInGameSound(this);
}

void cIngameSound::ApplySwitch() {
  cAudioManager* m = m_AudioManager.Get();
  // A source that is missing or inactive is left alone; OnEnable applies the switch again when the
  // object comes back.
  if (!m_AudioSource || !m_AudioSource->IsActiveAndEnabled() || !m) return;
  if (!m->IsAudioEnabled()) m_AudioSource->Stop();
  else if (!m_AudioSource->IsPlaying() && m_bAutoPlay) m_AudioSource->Play();
}

void cIngameSound::SetSoundEnabled(bool on) {
  if (!m_AudioSource || !m_AudioSource->IsActiveAndEnabled()) return;
  // Switching on starts only sources marked to play by themselves; others wait for whoever started
  // them.
  if (!on) m_AudioSource->Stop();
  else if (m_bAutoPlay) m_AudioSource->Play();
}

void cIngameSound::SetSoundPaused(bool paused) {
  if (!m_AudioSource) return;
  if (paused) m_AudioSource->Pause();
  else m_AudioSource->UnPause();
}

void cIngameSound::UpdateAudioClip(std::shared_ptr<eng::AudioClip> clip) {
  if (m_AudioSource) m_AudioSource->SetClip(std::move(clip));
}

void cAnimationAudio::PlaySound(cAudioManager::eSound sound) {
  // Without a manager the request is dropped silently.
  if (cAudioManager* m = Main::AudioManager.Get()) m->TryPlaySound(sound);
}

void cAnimationAudio::PlaySoundGroup(cAudioManager::eGroup group) {
  if (cAudioManager* m = Main::AudioManager.Get()) m->TryPlayGroupSound(group);
}
