/*
 * Builds the developer page in code: a list of buttons for other pages, and a category panel that
 * takes the list's place. Both sit under one backdrop, and opening the category or going back
 * swaps which of the two is active. The page buttons carry an ID and get no click handler here,
 * while the category button has no ID and is wired to its own handler. Awake calls Build only
 * while the stored list reference is empty.
 */
#include "devtools/menu/DebugMenu.h"

#include "devtools/pages/DebugPageKit.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/Layout.h"
#include "engine/core/GameObject.h"
#include "ui/buttons/Button.h"

ENG_COMPONENT(cDebugAction);
ENG_COMPONENT(cDebugCategoryButton);
ENG_COMPONENT(cDebugCategoryPanel);
ENG_COMPONENT(cDebugEditable);
ENG_COMPONENT(cDebugLabel);
ENG_COMPONENT(cDebugSaveData);
ENG_COMPONENT(cDebugSpacer);
ENG_COMPONENT(cDebugTextEntry);
ENG_COMPONENT(cDebugCategoryBack);
ENG_COMPONENT(cDebugMenu);
ENG_COMPONENT(cHUDFPS);
ENG_COMPONENT(cDebugMenuExample);

void cDebugCategoryBack::Awake() {
  // The button is looked up on this component's own object, so the component belongs on the button
  // itself; without a button nothing is subscribed.
  if (cButton* button = GetGameObject().GetComponent<cButton>()) button->OnClick().Subscribe([this] { OnButtonClicked(); });
}

void cDebugCategoryBack::OnButtonClicked() {
  // Reverses the swap set up at the end of Build. Each reference is checked separately, so an
  // empty one is skipped and the other still switches.
  if (eng::GameObject* list = m_CategoriesPanel.Get()) list->SetActive(true);
  if (eng::GameObject* panel = m_CategoryPanel.Get()) panel->SetActive(false);
}

void cDebugMenu::AddDebugClass(const std::type_info&, eng::Object&, bool) {}

void cDebugMenu::Awake() {
  if (!m_Categories.Get()) Build();
}

void cDebugMenu::Build() {
  using namespace devtools::kit;
  eng::RectTransform* panel = Backdrop(GetTransform(), "DEVELOPER", eButton::SHOW_DEBUG_MENU);
  const int centre = int(eng::TextAnchor::MiddleCenter);

  eng::RectTransform* list = Rect(*panel, "Categories", {0, 0}, {1, 1}, {0, 0}, {0, 0});
  m_Categories = &list->GetGameObject();
  Text(*Rect(*list, "PagesTitle", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 720}, {900, 80}), "Pages", 48, centre);
  struct Entry {
    const char* name;
    const char* caption;
    eButton id;
  } entries[] = {{"ConsoleButton", "Log console", eButton::SHOW_DEBUG_CONSOLE},
                 {"HistoryButton", "Action history", eButton::SHOW_DEBUG_HISTORY},
                 {"AdvertsButton", "Advert pacing", eButton::DEBUG_AD_LOCATIONS_ENTER},
                 {"FrameRateButton", "Frame rate", eButton::SHOW_DEBUG_INFO}};
  // Button centres go 570, 420, 270, 120. At a height of 120, the step of 150 leaves a gap of 30.
  // The title below is centred at -60, so a fifth entry, at -30, would overlap it unless the lower
  // part moves down.
  float y = 570;
  for (const Entry& e : entries) {
    cButton* b = MakeButton(*list, e.name, e.caption, {0, y}, {720, 120}, e.id);
    auto* action = b->GetGameObject().AddComponent<cDebugAction>();
    action->m_Button = b;
    // The button needs a child named "Caption", since the result of Find is used directly.
    action->m_Text = b->GetTransform().Find("Caption")->GetGameObject().GetComponent<eng::Label>();
    y -= 150;
  }
  Text(*Rect(*list, "CategoriesTitle", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -60}, {900, 80}), "Categories", 48, centre);
  cButton* open = MakeButton(*list, "RegisteredCategory", "Registered", {0, -200}, {720, 120}, eButton::NO_ID,
                             {0.3f, 0.55f, 0.35f, 1.0f});
  auto* categoryButton = open->GetGameObject().AddComponent<cDebugCategoryButton>();
  categoryButton->m_CategoryButton = open;
  categoryButton->m_CategoryText = open->GetTransform().Find("Caption")->GetGameObject().GetComponent<eng::Label>();

  eng::RectTransform* category = Rect(*panel, "Category", {0, 0}, {1, 1}, {0, 0}, {0, 0});
  m_Category = &category->GetGameObject();
  Text(*Rect(*category, "CategoryTitle", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 720}, {900, 80}), "Registered", 48, centre);
  eng::RectTransform* content = Rect(*category, "CategoryContent", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 200}, {900, 800});
  Text(*content, "No class is registered for live editing.", 40, centre);
  auto* holder = category->GetGameObject().AddComponent<cDebugCategoryPanel>();
  holder->m_CategoryContent = content;
  cButton* back = MakeButton(*category, "BackButton", "Back", {0, -700}, {400, 110});
  // Listed after the page's Close button (when the panel opens), so the back key goes
  // up to the list first.
  back->SetRespondToBackButton(true);
  holder->m_BackButton = back;
  // Switched off first: the back button wakes (and subscribes) when the panel opens.
  category->GetGameObject().SetActive(false);
  // Goes on the back button's own object, where its Awake looks for the cButton. Both references
  // are filled in here, before the panel can be opened.
  auto* backAction = back->GetGameObject().AddComponent<cDebugCategoryBack>();
  backAction->m_CategoriesPanel = m_Categories;
  backAction->m_CategoryPanel = m_Category;

  // A category button opens its panel in place of the list.
  open->OnClick().Subscribe([this] {
    if (eng::GameObject* c = m_Categories.Get()) c->SetActive(false);
    if (eng::GameObject* c = m_Category.Get()) c->SetActive(true);
  });
}
