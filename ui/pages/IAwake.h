#pragma once
// IAwake: woken once by its page when the UI manager creates the page at start,
// inactive objects included. Screens store themselves in Main here, so screen
// fields of Main are set from the UI manager's start on.

class IAwake {
 public:
  virtual ~IAwake() = default;
  virtual void OnAwake() = 0;
};
