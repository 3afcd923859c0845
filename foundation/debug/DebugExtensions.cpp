/*
 * Turns each channel method into one information log line by putting that channel's fixed tag
 * before the message text.
 */
#include "foundation/debug/DebugExtensions.h"

#include "engine/core/Log.h"

namespace {
// The prefix must come first and carry both of its markers, because the console reads the channel
// from between them. A null message has empty text, so the line is then the prefix alone.
void Write(std::string_view prefix, const cLogMessage& message) {
  std::string line;
  line.reserve(prefix.size() + message.Text().size());
  line.append(prefix).append(message.Text());
  eng::Log::Info(line);
}
}  // namespace

void DebugExtensions::LogPhysics(const cLogMessage& m) { Write("$!$Physics$!$", m); }
void DebugExtensions::LogAI(const cLogMessage& m) { Write("$!$AI$!$", m); }
void DebugExtensions::LogSpam(const cLogMessage& m) { Write("$!$Spam$!$", m); }
void DebugExtensions::LogStoreItems(const cLogMessage& m) { Write("$!$Themes$!$", m); }
void DebugExtensions::LogQuality(const cLogMessage& m) { Write("$!$Quality$!$", m); }
void DebugExtensions::LogCrossPromo(const cLogMessage& m) { Write("$!$CrossPromo$!$", m); }
void DebugExtensions::LogNotification(const cLogMessage& m) { Write("$!$Notification$!$", m); }
