/*
 * Keeps the provider and the event in function-local statics, created on first use, so static
 * initialisers elsewhere can reach them.
 */
#include "foundation/pools/QualityLevel.h"

namespace {
std::function<int()>& Provider() {
  static std::function<int()> p;
  return p;
}
}  // namespace

int QualityLevel::Current() { return Provider() ? Provider()() : kDefault; }
void QualityLevel::SetProvider(std::function<int()> provider) { Provider() = std::move(provider); }
eng::Event<int, int>& QualityLevel::Changed() {
  static eng::Event<int, int> e;
  return e;
}
