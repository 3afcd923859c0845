#pragma once
// GuiAlertPresenter: the native alert dialogs of windowed runs, as Dear ImGui modals.
//
// Present() may come from the stand-in Android UI thread; the dialogs wait in a
// queue and the window's frame draws the first one as a modal. A press answers it
// through the dialog's own call-backs (which hand the answer to the main thread).

#include <deque>
#include <mutex>
#include <optional>

#include "engine/platform/NativeAlertPresenter.h"

namespace eng {

class GuiAlertPresenter final : public NativeAlertPresenter {
 public:
  void Present(NativeAlertDialog dialog) override;

  // ---- the window's thread
  // Draws the first waiting dialog (ImGui frame open). True while one shows.
  bool Draw();
  // Answers the first waiting dialog: a button index, or -1 to cancel (only a
  // cancelable dialog). False when nothing waits or the answer does not fit.
  bool Answer(int buttonIndex);
  size_t Waiting() const;
  // A copy of the first waiting dialog's texts, for tools and tests.
  std::optional<NativeAlertDialog> Front() const;

 private:
  mutable std::mutex m_mutex;
  std::deque<NativeAlertDialog> m_queue;
};

}  // namespace eng
