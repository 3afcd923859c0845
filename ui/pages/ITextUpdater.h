#pragma once
// ITextUpdater: a label that shows one kind of number (coins, level, ...) and
// can be refreshed by the page system. The text updaters implement it; the UI
// manager keeps them by text id, a page keeps the ones that refresh when it shows.

namespace eng { class Component; }

class ITextUpdater {
 public:
  virtual ~ITextUpdater() = default;
  // The component that carries the updater (its object's activity decides
  // whether UpdateText reaches it).
  virtual eng::Component& UpdaterComponent() = 0;
  // Shows `amount` as a formatted number.
  virtual void SetFormattedNumber(int amount) = 0;
  // Runs the updater's per-frame refresh once.
  virtual void RefreshText() = 0;
  // Refreshed whenever its page starts to show.
  virtual bool RefreshOnPageTransition() const = 0;
};
