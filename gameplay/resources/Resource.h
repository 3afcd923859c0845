#pragma once
// Resources: the game's named numbers that outlive a run (assets/resources/*.json).
//
//   cResource            a value (cash, experience, an upgrade level) with an optional
//                        record in the player save, limits and a change event
//   cUpgradeResource     a resource bought in steps whose price and increase grow
//                        exponentially with every step
//   cResourceValue       (resource, amount): prices and rewards in other assets
//   cSaveDataStringValue (resource name, amount): the same pair by name
//
// A resource writes its bound record directly, so the next save of the player
// component keeps it; adding and removing never save by themselves. Values are
// floats because the record is (the file format says so); whole balances are read
// through Balance(), which saturates instead of wrapping.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Event.h"

class cSaveDataResource;
class cSaveDataPlayer;

class cResource : public eng::Asset {
 public:
  // ---- editor-set
  std::string m_SaveDataID;    // key of the record in the player save
  bool m_ResetID = false;      // editor-only
  std::string m_ResourceName;  // "Cash", "XP", ...: unique
  float m_StartValue = 0.0f;   // value of a fresh record (raised to 0)
  bool m_HasSaveData = true;
  // With m_Limit, additions must keep the value strictly below m_HardLimit and
  // within the remaining limit (sum of m_LimitAddition minus sum of m_LimitSubtraction).
  bool m_Limit = false;
  int m_HardLimit = 0;
  std::vector<std::shared_ptr<cResource>> m_LimitAddition;
  std::vector<std::shared_ptr<cResource>> m_LimitSubtraction;
  std::string m_Icon;       // sprite path
  std::string m_Icon_Mini;  // sprite path

  // (new value, change). Listeners stay subscribed across Init.
  eng::Event<float, float> OnValueChanged;
  std::shared_ptr<cSaveDataResource> m_SaveData;  // null: not kept

  ~cResource() override = default;

  // Binds the record with m_SaveDataID in `player` (the current player record when
  // null), creating and adding it when there is none. True exactly when a record was
  // created. Without save data, or without a player record, the value is the start
  // value (raised to 0) and nothing is kept. The change event is raised with the
  // bound value and change 0, so displays show it.
  bool Init();
  virtual bool Init(cSaveDataPlayer* player);

  // The only limited change: false (no change, no event) when refused or not finite.
  bool Add(float value);
  bool CanAdd(float value) const;
  // Never below 0.
  void Remove(int64_t value);
  bool CanRemove(int64_t value) const { return static_cast<double>(m_Value) >= static_cast<double>(value); }
  // The value only; the record stays as it was.
  void SetValue(float value);
  // Value and record (a balance carried over from elsewhere), with its change event.
  void SetStoredValue(float value);
  // Raises the change event with the current value and change 0.
  void Refresh(int value = 0);
  // With a record: back to the start value (a negative one too) and 0 upgrades.
  void Reset();

  float GetRemainingLimit() const;
  float GetAmountFromAddition() const { return m_Value - GetRemainingLimit(); }

  const std::string& ResourceName() const { return m_ResourceName; }
  float Value() const { return m_Value; }
  // The value as a whole number, saturated to the 64-bit range (NaN reads 0).
  int64_t Balance() const;
  const std::string& Icon() const { return m_Icon; }
  const std::string& IconMini() const { return m_Icon_Mini; }
  int HardLimit() const { return m_HardLimit; }

  void OnLoaded() override;

  template <class V> void Describe(V& v) {
    v("m_SaveDataID", m_SaveDataID);
    v("m_ResetID", m_ResetID);
    v("m_ResourceName", m_ResourceName);
    v("m_StartValue", m_StartValue);
    v("m_HasSaveData", m_HasSaveData);
    v("m_Limit", m_Limit);
    v("m_HardLimit", m_HardLimit);
    v("m_LimitAddition", m_LimitAddition);
    v("m_LimitSubtraction", m_LimitSubtraction);
    v("m_Icon", m_Icon);
    v("m_Icon_Mini", m_Icon_Mini);
  }

  // Saturating conversions shared by balances and prices.
  static int64_t SaturateToInt64(double value);
  static int32_t SaturateToInt32(int64_t value);

 protected:
  // Writes the record (when bound) and the value, then raises (value, change).
  void Store(float value, float change);

  float m_Value = 0.0f;
};

class cUpgradeResource : public cResource {
 public:
  // ---- editor-set
  float m_IncreaseValueBy = 1.0f;         // the first step's increase
  bool m_RoundIncreaseValueToInt = false;  // halves go to the even neighbour
  float m_ValueCurvePower = 0.0f;         // growth exponent of the increase
  std::shared_ptr<cResource> m_PriceResource;
  int m_StartPrice = 100;         // the first step's price
  float m_PriceCurvePower = 0.0f;  // growth exponent of the price
  std::string m_ValueSuffix;      // what the value counts, as the page shows it ("%", " s")

  // Steps bought (0 while unbound).
  int UpgradesBought() const;
  // ceil(m_StartPrice * e^(m_PriceCurvePower * steps)) by repeated single-precision
  // multiplication, saturated to the 64-bit range.
  int64_t GetPrice() const;
  // The next step's increase (rounded when asked).
  float GetNextIncrease() const;
  bool CanPurchase() const;
  // The next step would take the value above m_HardLimit (when that is above 0):
  // the page shows value/limit, so a step beyond it is not sold.
  bool AtHardLimit() const;
  // Pays and applies one step when it is affordable and its increase fits the
  // limits and the hard limit; otherwise changes nothing. Does not save.
  bool TryPurchase();

  void OnLoaded() override;

  template <class V> void Describe(V& v) {
    cResource::Describe(v);
    v("m_IncreaseValueBy", m_IncreaseValueBy);
    v("m_RoundIncreaseValueToInt", m_RoundIncreaseValueToInt);
    v("m_ValueCurvePower", m_ValueCurvePower);
    v("m_PriceResource", m_PriceResource);
    v("m_StartPrice", m_StartPrice);
    v("m_PriceCurvePower", m_PriceCurvePower);
    v("m_ValueSuffix", m_ValueSuffix);
  }

  // Nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
  static float RoundHalfToEven(float value);
};

// A price or a reward: an amount of one resource. In JSON the resource is the path
// of its asset: {"m_Resource": "resources/Cash.json", "m_Value": 50}.
struct cResourceValue {
  cResourceValue() = default;
  cResourceValue(std::shared_ptr<cResource> resource, int value) : m_Resource(std::move(resource)), m_Value(value) {}

  std::shared_ptr<cResource> m_Resource;
  int m_Value = 0;

  template <class V> void Describe(V& v) {
    v("m_Resource", m_Resource);
    v("m_Value", m_Value);
  }
};

// The same pair with the resource named by its m_ResourceName.
struct cSaveDataStringValue {
  cSaveDataStringValue() = default;
  cSaveDataStringValue(std::string string, int value) : m_String(std::move(string)), m_Value(value) {}

  std::string m_String;
  int m_Value = 0;

  template <class V> void Describe(V& v) {
    v("m_String", m_String);
    v("m_Value", m_Value);
  }
  friend bool operator==(const cSaveDataStringValue&, const cSaveDataStringValue&) = default;
};

// Index for index: (the resource's name, amount); a pair without a resource gets an
// empty name. The reverse is cStaticExtensions::ConvertSaveDataResourceValues with
// the resource manager's GetResource.
std::vector<cSaveDataStringValue> ConvertResourceValuesToSaveData(const std::vector<cResourceValue>& resourceValues);
