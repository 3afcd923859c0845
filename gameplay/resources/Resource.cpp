/*
 * A resource holds its value in m_Value and, when bound by Init, mirrors it into a record of the
 * player save. Add, Remove, SetStoredValue and Reset go through Store, which keeps the two equal
 * and raises the change event. An upgrade is a resource whose record also counts the steps bought;
 * price and increase are recomputed from that count on demand, so they are not stored. TryPurchase
 * ties it together by taking the price from another resource and adding the increase to this one.
 */
#include "gameplay/resources/Resource.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "foundation/Main.h"
#include "foundation/save/records/SaveDataPlayer.h"

ENG_ASSET(cResource);
ENG_ASSET(cUpgradeResource);

// ============================================================== cResource

int64_t cResource::SaturateToInt64(double value) {
  // NaN has to be caught first: it fails both range tests below, and converting it to an integer
  // is undefined.
  if (std::isnan(value)) return 0;
  // 2^63 is exactly representable; anything at or above it does not fit.
  if (value >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
  // -2^63 itself fits, so including it in the test gives the same result as converting it.
  if (value <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(value);
}

int32_t cResource::SaturateToInt32(int64_t value) {
  // 3,000,000,000 becomes 2,147,483,647 instead of wrapping to a negative number.
  return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

void cResource::OnLoaded() {
  if (m_ResourceName.empty()) throw eng::AssetError("cResource: m_ResourceName must not be empty");
  if (m_HasSaveData && m_SaveDataID.empty()) throw eng::AssetError("cResource: a saved resource needs an m_SaveDataID");
  if (!std::isfinite(m_StartValue)) throw eng::AssetError("cResource: m_StartValue must be finite");
}

bool cResource::Init() { return Init(Main::SaveDataPlayer()); }

bool cResource::Init(cSaveDataPlayer* player) {
  // Dropping the old record first means a repeated Init cannot go on writing to the record of an
  // earlier save.
  m_SaveData = nullptr;
  const float fresh = std::max(m_StartValue, 0.0f);
  bool created = false;
  if (!m_HasSaveData) {
    m_Value = fresh;
  } else if (!player) {
    eng::Log::Warning("cResource: no player save record; \"" + m_ResourceName + "\" is not kept");
    m_Value = fresh;
  } else {
    m_SaveData = player->GetResource(m_SaveDataID);
    if (!m_SaveData) {
      m_SaveData = std::make_shared<cSaveDataResource>(m_SaveDataID, m_StartValue);
      player->AddResource(m_SaveData);
      created = true;
    } else if (!std::isfinite(m_SaveData->m_Value)) {
      // A damaged record: what it held cannot be known, so start over rather than
      // carry a value every comparison would get wrong.
      eng::Log::Error(fmt::format("cResource: the saved value of \"{}\" is not a number; it starts again at {}",
                                  m_ResourceName, fresh));
      m_SaveData->m_Value = fresh;
    }
    m_Value = m_SaveData->m_Value;
  }
  OnValueChanged.Raise(m_Value, 0.0f);
  return created;
}

void cResource::Store(float value, float change) {
  // Record and value are both updated before the event, so a listener that reads either one sees
  // the new amount.
  if (m_SaveData) m_SaveData->m_Value = value;
  m_Value = value;
  OnValueChanged.Raise(m_Value, change);
}

float cResource::GetRemainingLimit() const {
  // Null entries are skipped. Additions worth 100 and 50 with a subtraction worth 30 give 120;
  // with both lists empty the result is 0.
  float limit = 0.0f;
  for (const auto& r : m_LimitAddition)
    if (r) limit += r->Value();
  for (const auto& r : m_LimitSubtraction)
    if (r) limit -= r->Value();
  return limit;
}

bool cResource::CanAdd(float value) const {
  if (!m_Limit) return true;
  // Both conditions must hold. With a hard limit of 100 and a value of 90, adding 9 passes (99)
  // but adding 10 does not, because the sum must stay below the limit, even if the remaining limit
  // would allow it.
  return value <= GetRemainingLimit() && m_Value + value < static_cast<float>(m_HardLimit);
}

bool cResource::Add(float value) {
  // Tested before CanAdd, which accepts anything, NaN included, when m_Limit is off.
  if (!std::isfinite(value)) {
    eng::Log::Error(fmt::format("cResource: refused to add {} to \"{}\"", value, m_ResourceName));
    return false;
  }
  if (!CanAdd(value)) return false;
  // A float does not wrap, but it can run off to infinity; stop at its largest value.
  const float max = std::numeric_limits<float>::max();
  // Summed in double so that two large floats cannot overflow before the clamp.
  const double sum = static_cast<double>(m_Value) + static_cast<double>(value);
  Store(static_cast<float>(std::clamp<double>(sum, -max, max)), value);
  return true;
}

void cResource::Remove(int64_t value) {
  // Taking 50 from 30 leaves 0, while the event still reports the requested change of -50. The
  // upper bound matters for a negative amount, which raises the value.
  const double left = std::max(static_cast<double>(m_Value) - static_cast<double>(value), 0.0);
  Store(static_cast<float>(std::min<double>(left, std::numeric_limits<float>::max())), -static_cast<float>(value));
}

void cResource::SetValue(float value) {
  const float old = m_Value;
  m_Value = value;
  OnValueChanged.Raise(value, value - old);
}

// The change is worked out from the old m_Value before Store overwrites it.
void cResource::SetStoredValue(float value) { Store(value, value - m_Value); }

void cResource::Refresh(int /*value*/) { OnValueChanged.Raise(m_Value, 0.0f); }

void cResource::Reset() {
  if (!m_SaveData) return;
  // Cleared before Store raises the event, so listeners that read a price or increase already see
  // zero steps.
  m_SaveData->m_SecondaryValue = 0;
  Store(m_StartValue, 0.0f);
}

// Rounds down, so 7.9 reads as 7 and a fraction cannot pass for a whole unit.
int64_t cResource::Balance() const { return SaturateToInt64(std::floor(static_cast<double>(m_Value))); }

// ============================================================== cUpgradeResource

void cUpgradeResource::OnLoaded() {
  cResource::OnLoaded();
  // The steps bought live in the record; without one every purchase would be the first.
  if (!m_HasSaveData) throw eng::AssetError("cUpgradeResource: an upgrade needs m_HasSaveData");
  if (!m_PriceResource) throw eng::AssetError("cUpgradeResource: m_PriceResource must be set");
}

// m_SecondaryValue of the record is the step counter that TryPurchase advances.
int cUpgradeResource::UpgradesBought() const { return m_SaveData ? m_SaveData->m_SecondaryValue : 0; }

namespace {
// start * factor^n by n multiplications in a row, as the price table was tuned;
// stops early once the product no longer changes (factor 1, 0 or infinity), so a
// damaged step count cannot make this a long loop.
float RepeatedProduct(float start, float factor, int n) {
  float x = start;
  for (int i = 0; i < n; ++i) {
    const float next = x * factor;
    if (next == x) break;
    x = next;
  }
  return x;
}
}  // namespace

int64_t cUpgradeResource::GetPrice() const {
  // With a start price of 100, a power of 0.1 and two steps bought, this is 100 * e^0.2, about
  // 122.14, which is rounded up to 123. With no steps bought the loop does not run and the start
  // price stands.
  const float price = RepeatedProduct(static_cast<float>(m_StartPrice), std::exp(m_PriceCurvePower), UpgradesBought());
  return SaturateToInt64(std::ceil(static_cast<double>(price)));
}

float cUpgradeResource::RoundHalfToEven(float value) {
  const float r = std::round(value);  // halves away from zero
  // Halving first finds the even neighbour: 2.5 becomes 1.25, rounds to 1 and doubles to 2, while
  // 3.5 becomes 1.75, rounds to 2 and doubles to 4.
  if (std::fabs(value - std::trunc(value)) == 0.5f) return 2.0f * std::round(value / 2.0f);
  return r;
}

float cUpgradeResource::GetNextIncrease() const {
  const float increase = RepeatedProduct(m_IncreaseValueBy, std::exp(m_ValueCurvePower), UpgradesBought());
  return m_RoundIncreaseValueToInt ? RoundHalfToEven(increase) : increase;
}

bool cUpgradeResource::AtHardLimit() const {
  // The small margin keeps float rounding from refusing a step that lands on the limit. With a
  // limit of 10, a step of 0.5 from 9.5 is allowed here, whereas CanAdd, when m_Limit is on, wants
  // the sum strictly below.
  return m_HardLimit > 0 && static_cast<double>(m_Value) + GetNextIncrease() > static_cast<double>(m_HardLimit) + 1e-4;
}

bool cUpgradeResource::CanPurchase() const {
  // The null test must come first, as the next operand dereferences m_PriceResource.
  return m_PriceResource && m_PriceResource->CanRemove(GetPrice()) && !AtHardLimit();
}

bool cUpgradeResource::TryPurchase() {
  // The step counter lives in the record, so without one there is nothing to count the purchase
  // in.
  if (!m_SaveData) {
    eng::Log::Error("cUpgradeResource: \"" + m_ResourceName + "\" is not bound to the save; nothing bought");
    return false;
  }
  if (!CanPurchase()) return false;
  // A step the limit refuses is neither paid for nor counted.
  const float increase = GetNextIncrease();
  if (!CanAdd(increase)) return false;
  // Price and increase both depend on the step count, so the count is advanced last; raising it
  // earlier would charge the price of the following step.
  m_PriceResource->Remove(GetPrice());
  Add(increase);
  ++m_SaveData->m_SecondaryValue;
  return true;
}

// ============================================================== pairs

std::vector<cSaveDataStringValue> ConvertResourceValuesToSaveData(const std::vector<cResourceValue>& resourceValues) {
  std::vector<cSaveDataStringValue> out;
  out.reserve(resourceValues.size());
  for (const auto& v : resourceValues)
    out.emplace_back(v.m_Resource ? v.m_Resource->m_ResourceName : std::string(), v.m_Value);
  return out;
}
