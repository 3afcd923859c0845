#pragma once
// The ids of the audio manager's catalogue, spelt cAudioManager::eSound etc.; they
// live here so the catalogue's records can name them before the manager is declared.

#include "engine/core/Reflection.h"

namespace audio_ids {
enum class eSound : int { NOT_SET = -1, BUTTON_PRESS = 0, PICKUP = 1, LEVEL_WIN = 2, LEVEL_FAIL = 3, COUNT = 4 };
enum class eMusic : int { NOT_SET = -1, MAIN_MENU = 0, COUNT = 1 };
enum class eAmbient : int { NOT_SET = -1, COUNT = 0 };
enum class eGroup : int { NONE = 0 };
}  // namespace audio_ids

ENG_ENUM_NAMES(audio_ids::eSound, {{audio_ids::eSound::NOT_SET, "NOT_SET"},
                                   {audio_ids::eSound::BUTTON_PRESS, "BUTTON_PRESS"},
                                   {audio_ids::eSound::PICKUP, "PICKUP"},
                                   {audio_ids::eSound::LEVEL_WIN, "LEVEL_WIN"},
                                   {audio_ids::eSound::LEVEL_FAIL, "LEVEL_FAIL"},
                                   {audio_ids::eSound::COUNT, "COUNT"}});
ENG_ENUM_NAMES(audio_ids::eMusic, {{audio_ids::eMusic::NOT_SET, "NOT_SET"},
                                   {audio_ids::eMusic::MAIN_MENU, "MAIN_MENU"},
                                   {audio_ids::eMusic::COUNT, "COUNT"}});
ENG_ENUM_NAMES(audio_ids::eAmbient, {{audio_ids::eAmbient::NOT_SET, "NOT_SET"}, {audio_ids::eAmbient::COUNT, "COUNT"}});
ENG_ENUM_NAMES(audio_ids::eGroup, {{audio_ids::eGroup::NONE, "NONE"}});
