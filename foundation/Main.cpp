/*
 * Records which classes have announced themselves at start-up and empties the shared fields
 * through which components find each other. ClassInitialised feeds both the class record and the
 * text log that ShowScriptExecutionDebugMessage prints. Reset clears both along with the fields.
 */
#include "foundation/Main.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

void Main::ClassInitialised(const eng::Object& script) {
  const std::type_index type(typeid(script));
  auto it = m_InitialisedClasses.find(type);
  // A second announcement is reported but does not replace the first entry. The entry outlives its
  // object, so a class created again after its first object was destroyed is still reported, with
  // "null" as the previous one, until Reset.
  if (it != m_InitialisedClasses.end()) {
    const eng::Object* previous = it->second.Get();
    eng::Log::Error("Class " + script.ToString() + " already initialised -> " + (previous ? previous->ToString() : std::string("null")));
  } else {
    // The cast is there because the reference holds a non-const pointer; the object is not changed
    // here.
    m_InitialisedClasses.emplace(type, eng::Ref<eng::Object>(const_cast<eng::Object*>(&script)));
  }
  m_ScriptExecutionDebugMessage += fmt::format("[{}] {}\n", eng::Time::FrameCount(), script.ToString());
}

// Writes the whole log as one warning and keeps it, so a later call prints it again with whatever
// was added.
void Main::ShowScriptExecutionDebugMessage() { eng::Log::Warning(m_ScriptExecutionDebugMessage); }

void Main::Debug(eng::Object& obj, bool all) {
  // Does nothing until a handler is set. Reset leaves the handler in place.
  if (DebugHandler) DebugHandler(obj, typeid(obj), all);
}

// The fields are listed by hand: one added to the class must be added here too, or its value
// carries over into the next world. For the shared fields this drops only the share held here, and
// an object with other owners lives on.
void Main::Reset() {
  QuorApp = {};
  HUD = {};
  HUDFPS = {};
  QuorStore = {};
  UIManager = {};
  Coins = {};
  NoAds = {};
  NoAdScreen = {};
  FTUEScreen = {};
  TitleScreen = {};
  UpgradeScreen = {};
  ResultsScreen = {};
  CurrencyBar = {};
  ScreenshotScreen = {};
  AdLocationsScreen = {};
  Keyboard = {};
  Joystick = {};
  AICrowdManager = {};
  UpgradeManager = {};
  Player = {};
  PoolManager = {};
  ResourceManager = {};
  QuestManager = {};
  GameManager = {};
  TimeManager = {};
  FlyupScreen = {};
  AudioManager = {};
  InputManager = {};
  PopupManager = {};
  StoreManager = {};
  LevelManager = {};
  PrivacyScreen = {};
  CoinDoubler = {};
  CameraManager = {};
  NameGenerator = {};
  ColourSchemes = {};
  Config = {};
  SettingsScreen = {};
  QualityManager = {};
  QuorStoreManager = {};
  VideoAdsManager = {};
  SaveDataManager = {};
  LockerKeys = {};
  DebugConsole = {};
  FreeCoinsManager = {};
  ScreenshotManager = {};
  AdFrameworkManager = {};
  UserHistoryManager = {};
  InAppPurchasing = {};
  BackButtonManager = {};
  PrototypeGameManager = {};
  LocGlobalParameters = {};
  SaveDataComponentStats = {};
  SaveDataComponentPlayer = {};
  SaveDataComponentQuorStore = {};
  SaveDataComponentAchievements = {};
  StoreCTAHandler = {};
  StoreScreen = {};
  RestoringPurchaseScreen = {};
  // Lets the classes of a new world announce themselves without being reported as duplicates.
  m_InitialisedClasses.clear();
  m_ScriptExecutionDebugMessage.clear();
}
