#pragma once
// The developer menu (DEBUG_MENU_SCREEN) and its shells.
//
// The page lists the developer pages (console, history, adverts, the frame-rate
// graph: buttons of the router's debug ids) and one category, "Registered", whose
// panel would list the members of classes registered with Main::Debug. Registering
// does nothing in this build, and the member attributes keep none of their
// arguments: only their shapes are fixed, for code that marks its members.

#include <any>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

namespace eng {
class GameObject;
class Label;
class RectTransform;
class UiImage;
class VerticalLayoutGroup;
}  // namespace eng
class cButton;

enum class eDebugMenuType { EDITABLE = 0, DECREMENT = 1, INCREMENT = 2, ACTION = 3, LABEL = 4 };

// ---- member attributes (their constructors store nothing)
class DebugMenuBase {
 public:
  virtual ~DebugMenuBase() = 0;
  DebugMenuBase(eDebugMenuType, const std::string&, const std::string&, const std::type_info*,
                const std::vector<std::string>&, const std::vector<std::any>&, const std::any&) {}
  DebugMenuBase(const std::string&, const std::string&, const std::type_info*, const std::vector<std::string>&,
                const std::vector<std::any>&, const std::any&, bool) {}
};
inline DebugMenuBase::~DebugMenuBase() = default;

class DebugMenuMethod : public DebugMenuBase {
 public:
  DebugMenuMethod(const std::string& category, const std::string& name, eDebugMenuType type,
                  const std::vector<std::any>& args)
      : DebugMenuBase(type, category, name, nullptr, {}, args, {}) {}
  DebugMenuMethod(const std::string& category, const std::string& name, eDebugMenuType type)
      : DebugMenuBase(type, category, name, nullptr, {}, {}, {}) {}
};

// The five forms a marked property or field takes.
class DebugMenuMember : public DebugMenuBase {
 public:
  DebugMenuMember(const std::string& c, const std::string& n, const std::any& change)
      : DebugMenuBase(c, n, nullptr, {}, {}, change, true) {}
  DebugMenuMember(const std::string& c, const std::string& n, const std::vector<std::string>& options)
      : DebugMenuBase(c, n, nullptr, options, {}, {}, true) {}
  DebugMenuMember(const std::string& c, const std::string& n, const std::type_info* enumeration)
      : DebugMenuBase(c, n, enumeration, {}, {}, {}, true) {}
  DebugMenuMember(const std::string& c, const std::string& n, bool editable)
      : DebugMenuBase(c, n, nullptr, {}, {}, {}, editable) {}
  DebugMenuMember(const std::string& c, const std::string& n) : DebugMenuBase(c, n, nullptr, {}, {}, {}, true) {}
};
class DebugMenuProperty : public DebugMenuMember {
 public:
  using DebugMenuMember::DebugMenuMember;
};
class DebugMenuField : public DebugMenuMember {
 public:
  using DebugMenuMember::DebugMenuMember;
};
class DebugMenuSpacer {
 public:
  explicit DebugMenuSpacer(const std::string&) {}
};
class DebugMenuOrder {
 public:
  explicit DebugMenuOrder(int) {}
};

// ---- widget holders (editor-set parts, no behaviour of their own)
class cDebugAction : public eng::Component {
 public:
  eng::Ref<cButton> m_Button;
  eng::Ref<eng::Label> m_Text;
  template <class V> void Describe(V&) {}
};
class cDebugCategoryButton : public eng::Component {
 public:
  eng::Ref<cButton> m_CategoryButton;
  eng::Ref<eng::Label> m_CategoryText;
  template <class V> void Describe(V&) {}
};
class cDebugCategoryPanel : public eng::Component {
 public:
  eng::Ref<eng::VerticalLayoutGroup> m_CategoryLayoutGroup;
  eng::Ref<cButton> m_BackButton;
  eng::Ref<eng::RectTransform> m_CategoryContent;
  template <class V> void Describe(V&) {}
};
class cDebugEditable : public eng::Component {
 public:
  eng::Ref<cButton> m_LeftButton, m_RightButton;
  eng::Ref<eng::Label> m_NameText, m_ValueText;
  template <class V> void Describe(V&) {}
};
class cDebugLabel : public eng::Component {
 public:
  eng::Ref<eng::Label> m_NameText, m_ValueText;
  template <class V> void Describe(V&) {}
};
class cDebugSaveData : public eng::Component {
 public:
  eng::Ref<cButton> m_DeleteButton, m_RestoreButton;
  eng::Ref<eng::Label> m_NameText;
  eng::Ref<eng::UiImage> m_RestoreButtonImage;
  template <class V> void Describe(V&) {}
};
class cDebugSpacer : public eng::Component {
 public:
  eng::Ref<eng::Label> m_Text;
  template <class V> void Describe(V&) {}
};
class cDebugTextEntry : public eng::Component {
 public:
  eng::Ref<eng::Label> m_InputField, m_PlaceholderText, m_EnteredText;
  template <class V> void Describe(V&) {}
};

// The back button of a category panel: back to the category list.
class cDebugCategoryBack : public eng::Component {
 public:
  eng::Ref<eng::GameObject> m_CategoriesPanel, m_CategoryPanel;
  void Awake() override;
  void OnButtonClicked();
  template <class V> void Describe(V& v) {
    v("m_CategoriesPanel", m_CategoriesPanel);
    v("m_CategoryPanel", m_CategoryPanel);
  }
};

// The menu page's script; it builds the page the first time it wakes.
class cDebugMenu : public eng::Component {
 public:
  // Lists obj's marked members under its type (`all`: unmarked ones too). Does
  // nothing in this build.
  static void AddDebugClass(const std::type_info& type, eng::Object& obj, bool all);

  void Awake() override;
  eng::GameObject* CategoriesPanel() const { return m_Categories.Get(); }
  eng::GameObject* CategoryPanel() const { return m_Category.Get(); }
  template <class V> void Describe(V&) {}

 private:
  void Build();
  eng::Ref<eng::GameObject> m_Categories, m_Category;
};

// Placeholders kept for scenes and settings that name them.
class cHUDFPS : public eng::Component {
 public:
  template <class V> void Describe(V&) {}
};
struct cSceneAutoLoaderData {};
class cDebugMenuExample : public eng::Component {
 public:
  template <class V> void Describe(V&) {}
};
