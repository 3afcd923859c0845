/*
 * Defines the single clock state shared by Time's static functions.
 */
#include "engine/core/Time.h"

namespace eng {
Time::State Time::s;
}
