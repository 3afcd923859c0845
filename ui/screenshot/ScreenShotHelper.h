#pragma once
// cScreenShotHelper: shares a picture of the game through the platform's share
// sheet. A share button asks for a capture; once every camera of that frame and
// the interface have been drawn, the helper has the app shell capture the
// screenshot cameras' picture (QuorApp::TakeScreenshot), encodes it as PNG, opens
// the share sheet with the localised share text, the app's name, the picture and
// the store link, and shows the screenshot screen with the picture.
//
// Requests within one frame collapse into one capture of the last type asked for.
// The share text goes to the share sheet as data; nothing runs it.
//
//   helper->TakeScreenshot(eButton::GAME_RESULT_SHARE);   // the router does this

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "ui/buttons/ButtonId.h"

class cScreenShotHelper : public eng::Component {
 public:
  // The request is the share button's id: GAME_RESULT_SHARE, SAVE_SCREENSHOT or
  // SHARE_CHARACTER_SHARE; NO_ID when none.
  using eShare = ::eButton;

  static constexpr const char* m_ScoreTag = "[SCORE]";
  static constexpr const char* m_GameName = "[GAMENAME]";
  static constexpr const char* m_CharacterNameTag = "#character_name";
  static constexpr const char* m_StoreLinkTag = "[Store Link]";
  static constexpr const char* kShareScoreTerm = "Sharing/ShareScore";
  static constexpr const char* kShareScoreText = "I'm playing [GAMENAME]! Can you beat my score? [Store Link]";

  eShare m_Type = eShare::NO_ID;
  bool m_bTakeScreenshot = false;

  // The helper that shares (one per app), or null.
  static cScreenShotHelper* Current();

  void TakeScreenshot(eShare type);
  // After every frame's rendering.
  void OnPostRenderFn();
  // Shares the last capture again (nothing in the game calls it).
  void ShareScreenShot(eShare type);
  // Captures made so far (tests).
  int CaptureCount() const { return m_captures; }

  template <class V> void Describe(V&) {}
  void Awake() override;
  void OnDestroy() override;

 private:
  bool TakeScreenShot();
  void shareScreenshot(const std::string& shareText);
  static std::string ShareText(const std::string& storeLink);

  std::vector<uint8_t> m_png;
  eng::EventToken m_token = 0;
  int m_captures = 0;
};
