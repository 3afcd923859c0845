#pragma once
// Main: the service locator. Every manager, screen, save component and configuration
// asset writes itself into its field when it is created (or its page starts); every
// other component reaches it only through that field.
//
// Component fields are weak references: once their writer is destroyed they read as
// null instead of dangling. Plain objects and assets are shared.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>

#include "engine/core/Object.h"

class AdFrameworkManager;
class Joystick;
class QuorApp;
class cAICrowdManager;
class cAudioManager;
class cBoundedCurrencyDealer;
class cCameraManager;
class cColourSchemesBase;
class cCurrencyBarScreen;
class cCurrencyDealer;
class cDebugAdLocationScreen;
class cDebugConsoleManager;
class cFTUEScreen;
class cFlyupScreen;
class cFreeCoinsManager;
class cGameManager;
class cGameplayConfiguration;
class cHUDFPS;
class cHUDScreen;
class cInAppPurchaseMonitor;
class cInputManager;
class cKeyboard;
class cLevelManager;
class cLocGlobalParametersManager;
class cNameGenerator;
class cNoAdScreen;
class cPlayer;
class cPoolManager;
class cPopupManager;
class cPrivacyScreen;
class cPrototypeGameManager;
class cQualityManager;
class cQuestManager;
class cQuorStore;
class cQuorStoreManager;
class cResourceManager;
class cRestoringPurchaseScreen;
class cResultsScreen;
class cSaveDataComponent_Achievements;
class cSaveDataComponent_Player;
class cSaveDataComponent_QuorStore;
class cSaveDataComponent_Stats;
class cSaveDataManager;
class cScreenshotManager;
class cScreenshotScreen;
class cSettingsScreen;
class cSimpleStoreItem;
class cStoreCTAHandler;
class cStoreManager;
class cStoreScreen;
class cTimeManager;
class cTitleScreen;
class cUIBackButtonManager;
class cUIManager;
class cUpgradeManager;
class cUpgradeScreen;
class cUserHistoryManager;
class cVideoAdsManager;
class cSaveDataPlayer;
class cSaveDataStats;
namespace Quorvin::SaveData { class cSaveDataAchievements; }
class cAnalyticsManager;

class Main {
 public:
  static inline eng::Ref<::QuorApp> QuorApp;
  static inline eng::Ref<::cHUDScreen> HUD;
  static inline eng::Ref<::cHUDFPS> HUDFPS;
  static inline eng::Ref<::cQuorStore> QuorStore;
  static inline eng::Ref<::cUIManager> UIManager;
  static inline std::shared_ptr<::cCurrencyDealer> Coins;
  static inline std::shared_ptr<::cSimpleStoreItem> NoAds;
  static inline eng::Ref<::cNoAdScreen> NoAdScreen;
  static inline eng::Ref<::cFTUEScreen> FTUEScreen;
  static inline eng::Ref<::cTitleScreen> TitleScreen;
  static inline eng::Ref<::cUpgradeScreen> UpgradeScreen;
  static inline eng::Ref<::cResultsScreen> ResultsScreen;
  static inline eng::Ref<::cCurrencyBarScreen> CurrencyBar;
  static inline eng::Ref<::cScreenshotScreen> ScreenshotScreen;
  static inline eng::Ref<::cDebugAdLocationScreen> AdLocationsScreen;
  static inline eng::Ref<::cKeyboard> Keyboard;
  static inline eng::Ref<::Joystick> Joystick;
  static inline eng::Ref<::cAICrowdManager> AICrowdManager;
  static inline eng::Ref<::cUpgradeManager> UpgradeManager;
  static inline eng::Ref<::cPlayer> Player;
  static inline eng::Ref<::cPoolManager> PoolManager;
  static inline eng::Ref<::cResourceManager> ResourceManager;
  static inline eng::Ref<::cQuestManager> QuestManager;
  static inline eng::Ref<::cGameManager> GameManager;
  static inline eng::Ref<::cTimeManager> TimeManager;
  static inline eng::Ref<::cFlyupScreen> FlyupScreen;
  static inline eng::Ref<::cAudioManager> AudioManager;
  static inline eng::Ref<::cInputManager> InputManager;
  static inline eng::Ref<::cPopupManager> PopupManager;
  static inline eng::Ref<::cStoreManager> StoreManager;
  static inline eng::Ref<::cLevelManager> LevelManager;
  static inline eng::Ref<::cPrivacyScreen> PrivacyScreen;
  static inline std::shared_ptr<::cSimpleStoreItem> CoinDoubler;
  static inline eng::Ref<::cCameraManager> CameraManager;
  static inline eng::Ref<::cNameGenerator> NameGenerator;
  // The gameplay colour-scheme asset, known here by its foundation base.
  static inline std::shared_ptr<::cColourSchemesBase> ColourSchemes;
  static inline std::shared_ptr<::cGameplayConfiguration> Config;
  static inline eng::Ref<::cSettingsScreen> SettingsScreen;
  static inline eng::Ref<::cQualityManager> QualityManager;
  static inline eng::Ref<::cQuorStoreManager> QuorStoreManager;
  static inline eng::Ref<::cVideoAdsManager> VideoAdsManager;
  static inline eng::Ref<::cSaveDataManager> SaveDataManager;
  static inline std::shared_ptr<::cBoundedCurrencyDealer> LockerKeys;
  static inline eng::Ref<::cDebugConsoleManager> DebugConsole;
  static inline eng::Ref<::cFreeCoinsManager> FreeCoinsManager;
  static inline eng::Ref<::cScreenshotManager> ScreenshotManager;
  static inline eng::Ref<::AdFrameworkManager> AdFrameworkManager;
  static inline eng::Ref<::cUserHistoryManager> UserHistoryManager;
  static inline std::shared_ptr<::cInAppPurchaseMonitor> InAppPurchasing;
  static inline eng::Ref<::cUIBackButtonManager> BackButtonManager;
  static inline eng::Ref<::cPrototypeGameManager> PrototypeGameManager;
  static inline eng::Ref<::cLocGlobalParametersManager> LocGlobalParameters;
  static inline eng::Ref<::cSaveDataComponent_Stats> SaveDataComponentStats;
  static inline eng::Ref<::cSaveDataComponent_Player> SaveDataComponentPlayer;
  static inline eng::Ref<::cSaveDataComponent_QuorStore> SaveDataComponentQuorStore;
  static inline eng::Ref<::cSaveDataComponent_Achievements> SaveDataComponentAchievements;
  static inline eng::Ref<::cStoreCTAHandler> StoreCTAHandler;
  static inline eng::Ref<::cStoreScreen> StoreScreen;
  static inline eng::Ref<::cRestoringPurchaseScreen> RestoringPurchaseScreen;

  // The records of the registered save components (null while a component is absent).
  static cSaveDataPlayer* SaveDataPlayer();
  static cSaveDataStats* SaveDataStats();
  static Quorvin::SaveData::cSaveDataAchievements* SaveDataAchievements();
  // The analytics singleton seen as the game's analytics manager; null when there is
  // none or it is of another class. Defined where the analytics manager lives.
  static ::cAnalyticsManager* AnalyticsManager();

  // Start-up diagnosis: the first object of each class that announced itself, and a
  // log of every announcement ("[frame] object\n").
  static inline std::map<std::type_index, eng::Ref<eng::Object>> m_InitialisedClasses;
  static inline std::string m_ScriptExecutionDebugMessage;
  static void ClassInitialised(const eng::Object& script);
  static void ShowScriptExecutionDebugMessage();
  // Hands an object to the debug menu (set by the developer tools).
  static inline std::function<void(eng::Object&, const std::type_info&, bool)> DebugHandler;
  static void Debug(eng::Object& obj, bool all);

  // Empties every field and the start-up record (tests, and a new world).
  static void Reset();
};
