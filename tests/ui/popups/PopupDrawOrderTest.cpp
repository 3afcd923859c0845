// The main scene's page list is the drawing order: a pop-up drawn below a page would
// sit hidden under it (the no-advert pop-up under the shop it was opened from).

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/core/Reflection.h"
#include "tests/support/TestSupport.h"
#include "ui/pages/PageId.h"
#include "ui/popups/PopupManager.h"

TEST(PopupDrawOrder, EveryPopupOfTheMainSceneDrawsAbovePagesAndOnlyTheTransitionCoversIt) {
  const nlohmann::json scene = nlohmann::json::parse(test::ReadFile(test::AssetsDir() / "scenes/Main.json"));
  std::vector<std::string> order;
  for (const auto& object : scene["objects"])
    for (const auto& component : object.value("components", nlohmann::json::array()))
      if (component.value("type", "") == "cUIManager")
        for (const auto& entry : component["m_PageDrawOrder"]) order.push_back(entry["m_Type"].get<std::string>());
  ASSERT_FALSE(order.empty()) << "no page list in the main scene";

  std::vector<std::string> popups;
  for (const auto& [popup, name] : eng::EnumNames<cPopupManager::ePopup>::Get())
    if (ePage page = cPopupManager::PageOf(popup); page != ePage::NOT_SET) popups.push_back(PageName(page));
  ASSERT_FALSE(popups.empty());

  auto isPopup = [&](const std::string& page) { return std::find(popups.begin(), popups.end(), page) != popups.end(); };
  for (size_t i = 0; i < order.size(); ++i) {
    if (!isPopup(order[i])) continue;
    for (size_t later = i + 1; later < order.size(); ++later)
      EXPECT_TRUE(isPopup(order[later]) || order[later] == "TRANSITION_SCREEN")
          << order[later] << " draws above the pop-up " << order[i];
  }
}
