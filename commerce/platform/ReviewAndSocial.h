#pragma once
// The in-app review prompt, social leaderboards and game services in their inert
// form: queries answer that nothing is there, actions do nothing, and the events
// exist for subscribers but are never raised.

#include <map>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Ventrix::InAppReview {

class Review {
 public:
  enum class State : int { Off = 0, Near = 1, Due = 2 };
  static inline eng::Event<> OnPossiblyStarted;
  static inline eng::Event<bool> OnPossiblyComplete;
  static inline State DisplayState = State::Off;
};

}  // namespace Ventrix::InAppReview

namespace Ventrix::SocialPlay {

struct SocialPlayerData {
  std::string FirstName;
};

class SocialLeaderboardMode {
 public:
  bool IsWeeklyTournament() const { return false; }
};

class SocialPlayer {
 public:
  void ResetAllData() {}
  std::shared_ptr<SocialPlayerData> GetPlayerData(const std::string&) const { return nullptr; }
  int GetNumberOfSocialServices() const { return 0; }
  bool IsConnectedToSocialService(const std::string&) const { return false; }
};

class SocialPlay : public eng::Component {
 public:
  static inline eng::Ref<SocialPlay> Manager;
  static SocialPlayer& Me();

  void UpdateMyScore(int, const std::string&) {}
  void SortListByScore(const std::string&, int) {}
  int GetNumberOfSocialPlayers() const { return 0; }
  // There are no other players: every index is the player.
  SocialPlayer& GetPlayerAtIndex(int) const { return Me(); }
  SocialLeaderboardMode* GetLeaderboardMode(const std::string&) const { return nullptr; }
  bool IsConnectedToSocialService(const std::string&) const { return false; }

  template <class V> void Describe(V&) {}
  void Awake() override { Manager = this; }
};

}  // namespace Ventrix::SocialPlay

namespace Ventrix::GameServices {

class AbstractGameServicesManager {
 public:
  static inline eng::Event<> FirstEverAuthenticatedSuccess;
};

class GameServices {
 public:
  struct Agent {
    static std::string SocialName() { return "Antisocial"; }
    static bool IsLoggedIn() { return false; }
    static void DoLogInButtonAction() {}
    static void DoLogOutButtonAction() {}
    static void ShowLeaderboard(const std::string&) {}
    static void ShowAchievements() {}
    static void SubmitAchievements(const std::map<std::string, double>&, bool) {}
  };
  static bool AgentSet() { return false; }
  static void* SocialPlayAdapter() { return nullptr; }
};

}  // namespace Ventrix::GameServices
