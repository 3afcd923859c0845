#pragma once
// DebugExtensions: information log lines tagged with a channel for the developer
// console, which takes the text between the first and the last "$!$" as the channel.
//
//   DebugExtensions::LogQuality("fps 58");  -> "$!$Quality$!$fps 58"
//   DebugExtensions::LogSpam(nullptr);      -> "$!$Spam$!$"

#include "foundation/text/ValueText.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

// The message of a channel line: text, a number, or nothing (null).
class cLogMessage {
 public:
  cLogMessage(std::nullptr_t) {}
  cLogMessage(const char* text) : m_text(text ? text : "") {}
  cLogMessage(std::string_view text) : m_text(text) {}
  cLogMessage(const std::string& text) : m_text(text) {}
  template <class T>
    requires(!std::is_convertible_v<const T&, std::string_view> && !std::is_null_pointer_v<T>)
  cLogMessage(const T& value) : m_text(ValueText(value)) {}
  const std::string& Text() const { return m_text; }

 private:
  std::string m_text;
};

struct DebugExtensions {
  static void LogPhysics(const cLogMessage& message);
  static void LogAI(const cLogMessage& message);
  static void LogSpam(const cLogMessage& message);
  static void LogStoreItems(const cLogMessage& message);  // the "Themes" channel
  static void LogQuality(const cLogMessage& message);
  static void LogCrossPromo(const cLogMessage& message);
  static void LogNotification(const cLogMessage& message);
};
