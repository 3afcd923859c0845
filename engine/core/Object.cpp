/*
 * Gives each object an id, counting up from 1, and the token through which Refs learn of its
 * death.
 */
#include "engine/core/Object.h"

#include <atomic>

namespace eng {

namespace {
std::atomic<uint64_t> g_nextId{1};
}

Object::Object() : m_life(std::make_shared<LifeToken>()), m_id(g_nextId++) {}
Object::~Object() { m_life->alive = false; }
std::string Object::ToString() const { return "Object"; }

}  // namespace eng
