/*
 * Registers the audio listener's reset at 9, ahead of input's 5.
 */
#include "engine/audio/Audio.h"
#include "tests/support/Globals.h"

static const test::GlobalResets kResets(9, [] { eng::AudioListener::Reset(); });
