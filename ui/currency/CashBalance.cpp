/*
 * Rounds the cash resource to the nearest whole number, 12.5 to 13, and gives 0 when neither
 * source is set.
 */
#include "ui/currency/CashBalance.h"

#include <cmath>

#include "gameplay/run/RunServices.h"

long long CurrentCash() {
  const auto& services = cRunServices::Get();
  if (services.cash.value) return std::llround(static_cast<double>(services.cash.value()));
  return services.save.getCurrency ? services.save.getCurrency() : 0;
}
