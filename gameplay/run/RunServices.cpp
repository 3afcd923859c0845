/*
 * Keeps one shared instance; Reset assigns over it, so references stay valid.
 */
#include "gameplay/run/RunServices.h"

cRunServices& cRunServices::Get() {
  static cRunServices services;
  return services;
}

void cRunServices::Reset() { Get() = cRunServices{}; }
