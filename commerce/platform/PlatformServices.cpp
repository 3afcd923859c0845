/*
 * Holds the shared objects behind the inert notification and social services and declares two
 * components to the engine.
 */
#include "commerce/platform/Notifications.h"
#include "commerce/platform/RemoteDataAndCrossPromo.h"
#include "commerce/platform/ReviewAndSocial.h"

#include "engine/core/Reflection.h"

namespace Ventrix::LocalNotifications {
const std::shared_ptr<Notification>& Notification::Nothing() {
  // IsNothing compares addresses, so all callers must get this same object; a second empty
  // notification would not count as nothing.
  static const std::shared_ptr<Notification> nothing = std::make_shared<Notification>();
  return nothing;
}
}  // namespace Ventrix::LocalNotifications

namespace Ventrix::SocialPlay {
SocialPlayer& SocialPlay::Me() {
  static SocialPlayer me;
  return me;
}
}  // namespace Ventrix::SocialPlay

using Ventrix::CrossPromo::cCrossPromoVideoPlayer;
using Ventrix::SocialPlay::SocialPlay;
ENG_COMPONENT(SocialPlay);
ENG_COMPONENT(cCrossPromoVideoPlayer);
