#pragma once
// Small components of the settings and privacy pages.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

// Switches the game's language to this button's language.
class cChangeLanguageButton final : public eng::Component {
 public:
  // Connects ButtonPress to the click of the first UI button on the object or
  // below it. The UI toolkit lives above this room, so the UI installs it.
  static inline std::function<void(cChangeLanguageButton&)> s_ConnectClick;

  std::string m_LanguageCode = "en";
  std::vector<std::string> m_AvailableLanguageCodes;

  template <class V>
  void Describe(V& v) { v("m_LanguageCode", m_LanguageCode); }

  // Connects to its button, takes the enabled languages and switches its object
  // off when its own is not among them.
  void Awake() override;
  // The button's click: switches the language unless it is already current.
  void ButtonPress();
  bool IsCurrentLanguage() const;
};

// Shows the default privacy text; the privacy-law variant never applies here.
class PrivacyButtonTextSwap final : public eng::Component {
 public:
  eng::Ref<eng::GameObject> defaultText;
  eng::Ref<eng::GameObject> gdprAppliesText;

  template <class V>
  void Describe(V& v) {
    v("defaultText", defaultText);
    v("gdprAppliesText", gdprAppliesText);
  }
  void OnEnable() override;
};

namespace Quorvin::UI {

// Switches its object off at creation on the platforms and kinds of build it is
// set for. This build acts as the Android one; the kind of build is the
// VentrixConfig setting "BuildType": "Store", "Review" or "Development".
class cDisableOnDevice final : public eng::Component {
 public:
  static constexpr const char* BuildTypeSetting = "BuildType";
  bool m_DisableOnAndroid = false;
  bool m_DisableOniOS = false;
  bool m_DisableInEditor = false;
  bool m_DisableOnReviewBuild = false;
  bool m_DisableOnStoreBuild = false;

  template <class V>
  void Describe(V& v) {
    v("m_DisableOnAndroid", m_DisableOnAndroid);
    v("m_DisableOniOS", m_DisableOniOS);
    v("m_DisableInEditor", m_DisableInEditor);
    v("m_DisableOnReviewBuild", m_DisableOnReviewBuild);
    v("m_DisableOnStoreBuild", m_DisableOnStoreBuild);
  }
  void Awake() override;
};

}  // namespace Quorvin::UI
