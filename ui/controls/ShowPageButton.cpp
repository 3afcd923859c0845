/*
 * Ties the click of the button on the same object to ShowPage, from Awake until OnDestroy, with
 * the stored token linking the two.
 */
#include "ui/controls/ShowPageButton.h"

#include "engine/canvas/Selectable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "foundation/Main.h"
#include "ui/pages/UIManager.h"

ENG_COMPONENT(cShowPageOnClick);

void cShowPageOnClick::Awake() {
  eng::Button* button = GetComponent<eng::Button>();
  if (!button) {
    eng::Log::Error("cShowPageOnClick on " + GetGameObject().Name() + " has no button");
    return;
  }
  // The page and the manager are read at click time; with no manager the click does nothing.
  m_Token = button->onClick.Subscribe([this] {
    if (cUIManager* ui = Main::UIManager.Get()) ui->ShowPage(m_Page);
  });
}

void cShowPageOnClick::OnDestroy() {
  if (eng::Button* button = GetComponent<eng::Button>()) button->onClick.Unsubscribe(m_Token);
}
