#pragma once
// IPageTransition: the page's own scripts hear each start and end of its
// transitions. Every component below the page's root that implements it is
// called, inactive ones included, in hierarchy order.

class IPageTransition {
 public:
  virtual ~IPageTransition() = default;
  virtual void OnTransitionInStarted() {}
  virtual void OnTransitionInEnded() {}
  virtual void OnTransitionOutStarted() {}
  virtual void OnTransitionOutEnded() {}
};
