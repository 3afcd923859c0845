#pragma once
// Internal to the GL back-end: which GL context is alive, so GPU objects that
// outlive their context (cached built-in shaders at exit, say) skip the delete
// calls instead of calling into a dead context.

#include <cstdint>

namespace eng::gl {

// 0 while no context is current; otherwise a number never reused in this run.
uint64_t LiveContext();
void SetLiveContext(uint64_t generation);
uint64_t NewContextGeneration();

}  // namespace eng::gl
