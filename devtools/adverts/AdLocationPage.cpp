/*
 * Builds the advert debug page in code and refreshes its labels from two components on the same
 * object. Awake lays out the labels and makes one row per named location for each side. Update
 * then copies text and colours across every frame and queries just the rows of the side on show.
 * If either component is missing, the labels it feeds keep their last content.
 */
#include "devtools/adverts/AdLocationPage.h"

#include <string>

#include "devtools/pages/DebugPageKit.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/Layout.h"
#include "engine/core/GameObject.h"
#include "ui/buttons/Button.h"

ENG_COMPONENT(cDebugAdvertsPage);

namespace {

void Show(eng::Label* label, const cDebugLabelText& t) {
  if (!label) return;
  label->SetText(t.text);
  label->SetColour(t.colour);
}

std::string RowsText(std::vector<cDebugAdLocationItem>& rows) {
  if (rows.empty()) return "No advert locations.";
  std::string out;
  for (cDebugAdLocationItem& row : rows) {
    // Building the text is also what refreshes a row, so rows of the hidden side go stale until
    // that side is shown again.
    row.Update();
    out += row.m_LocationText.text + "   skip " + row.m_SkipCountText.text + "   wait " + row.m_BlockTimeText.text +
           "   " + row.m_ReasonText.text + "\n";
  }
  return out;
}

}  // namespace

void cDebugAdvertsPage::Awake() {
  // The title label stands for the whole layout: while it exists, another wake does not build the
  // page a second time.
  if (!m_Labels[TITLE].Get()) Build();
  // Requiring both lists to be empty keeps a repeated wake from adding duplicate rows. If no query
  // source was set the first time, a later wake can still fill them.
  if (IAdPacingQueries* q = AdQueries(); q && m_InterstitialRows.empty() && m_VideoRows.empty()) {
    for (bool interstitial : {true, false})
      for (const std::string& location : q->NamedLocations(interstitial))
        (interstitial ? m_InterstitialRows : m_VideoRows).emplace_back().Setup(location, interstitial);
  }
}

void cDebugAdvertsPage::Build() {
  using namespace devtools::kit;
  eng::RectTransform* panel = Backdrop(GetTransform(), "ADVERTS", eButton::DEBUG_AD_LOCATIONS_LEAVE);
  const int left = int(eng::TextAnchor::UpperLeft), centre = int(eng::TextAnchor::MiddleCenter);
  auto label = [&](const char* name, float y, float h, float size, int align) {
    eng::Label* l = Text(*Rect(*panel, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, y}, {940, h}), "", size, align);
    l->SetHorizontalOverflow(eng::HorizontalOverflow::Wrap);
    return l;
  };
  m_Labels[TITLE] = label("PanelTitle", 760, 80, 48, centre);
  cButton* toggle = MakeButton(*panel, "ToggleButton", "", {0, 650}, {440, 100}, eButton::DEBUG_AD_LOCATIONS_TOGGLE);
  // Relies on MakeButton giving the toggle a child named "Caption" that carries the label.
  m_Labels[BUTTON] = toggle->GetGameObject().GetTransform().Find("Caption")->GetGameObject().GetComponent<eng::Label>();
  // The caption and its value use the same position and size; left and right alignment keeps them
  // apart.
  label("LastLocationLabel", 540, 60, 36, left)->SetText("Last location:");
  m_Labels[LAST_LOCATION] = label("LastLocation", 540, 60, 36, int(eng::TextAnchor::UpperRight));
  label("LastReasonLabel", 470, 60, 36, left)->SetText("Last reason:");
  m_Labels[LAST_REASON] = label("LastReason", 470, 60, 36, int(eng::TextAnchor::UpperRight));
  m_Labels[ROWS] = label("Locations", 250, 300, 34, left);
  label("PacingTitle", 60, 70, 44, centre)->SetText("Pacing, once a second");
  const char* heads[] = {"Interstitials, location TestAd", "Rewarded videos, location Continue", "Banners"};
  // Text heights go with the read-outs' line counts: five lines for interstitials, three for
  // videos and two for banners. A line added in cAdsTestScreen::Refresh may need a taller box
  // here.
  const float headY[] = {-30, -360, -620}, textY[] = {-190, -480, -710}, textH[] = {260, 180, 120};
  for (int i = 0; i < 3; ++i) {
    eng::Label* head = label("PacingHead", headY[i], 50, 36, left);
    head->SetText(heads[i]);
    head->SetBold(true);
    head->SetColour({0.55f, 0.75f, 1.0f, 1.0f});
    // INTERSTITIALS, VIDEOS and BANNERS are consecutive in eLabel, so i = 2 lands on BANNERS. The
    // headings and position arrays must keep that order.
    m_Labels[INTERSTITIALS + i] = label("Pacing", textY[i], textH[i], 36, left);
  }
}

void cDebugAdvertsPage::Update() {
  eng::GameObject& go = GetGameObject();
  // Looked up each frame instead of stored, so it does not matter whether the component is added
  // before or after this page.
  if (cDebugAdLocationScreen* screen = go.GetComponent<cDebugAdLocationScreen>()) {
    Show(Label(TITLE), screen->m_PanelTitle);
    Show(Label(BUTTON), screen->m_ButtonText);
    Show(Label(LAST_LOCATION), screen->m_LastLocation.m_Value);
    Show(Label(LAST_REASON), screen->m_LastReason.m_Value);
    if (eng::Label* rows = Label(ROWS))
      rows->SetText(RowsText(screen->m_bShowingInterstitials ? m_InterstitialRows : m_VideoRows));
  }
  if (const cAdsTestScreen* readout = go.GetComponent<cAdsTestScreen>()) {
    Show(Label(INTERSTITIALS), readout->m_StatInfo_Interstitial);
    Show(Label(VIDEOS), readout->m_StatInfo_Videos);
    Show(Label(BANNERS), readout->m_StatInfo_Banners);
  }
}
