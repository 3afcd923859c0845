#pragma once
// cShowPageOnClick: a button without an action of its own in the router that
// opens a page when clicked (the settings page's privacy button).

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "ui/pages/PageId.h"

class cShowPageOnClick : public eng::Component {
 public:
  ePage m_Page = ePage::NOT_SET;

  void Awake() override;
  void OnDestroy() override;

  template <class V> void Describe(V& v) { v("m_Page", m_Page); }

 private:
  eng::EventToken m_Token = 0;
};
