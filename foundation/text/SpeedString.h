#pragma once
// cSpeedString: a reusable character buffer for per-frame UI text.
//
// Text is written into a buffer that only ever grows, integers are written without
// building temporary strings, and the std::string is built only when ToString() is
// asked for after a change. Set(string) reuses the given text as the cached string.
//
// Typical use (a score label refreshed every frame):
//   if (m_Text.IsModified(score)) label.SetText(m_Text.Clear().Append(score, ',').ToString());
//
// Lengths and capacities count bytes. Every 32-bit integer is written, the smallest
// one included ("-2147483648").

#include "foundation/text/ValueText.h"

#include <climits>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

class cSpeedString {
 public:
  // [Limit: >= 0] a negative capacity is taken as 0.
  explicit cSpeedString(int capacity);
  virtual ~cSpeedString() = default;

  int Length() const { return m_bufferPos; }
  int Capacity() const { return m_charsCapacity; }
  bool IsEmpty() const { return m_bufferPos == 0; }
  std::string_view View() const { return {m_buffer.data(), static_cast<size_t>(m_bufferPos)}; }

  // The text; repeated calls without a change return the same cached string.
  virtual const std::string& ToString();

  cSpeedString& Clear();
  cSpeedString& Append(std::string_view value);
  // A null pointer is a caller error: throws std::invalid_argument.
  cSpeedString& Append(const char* value);
  cSpeedString& Append(const std::string& value) { return Append(std::string_view(value)); }
  cSpeedString& Append(int value);
  // Digits in groups of three from the right, the separator between groups:
  // 1234567 with ',' -> "1,234,567"; 123 -> "123"; -1234 -> "-1,234".
  cSpeedString& Append(int value, char separator);
  // Any other value: its ValueText ("True", "1.5", ...).
  template <class T>
  cSpeedString& Append(const T& value) { return Append(std::string_view(ValueText(value))); }

  cSpeedString& Set(const std::string& str);
  cSpeedString& Set(std::string_view str) { return Set(std::string(str)); }
  cSpeedString& Set(const char* str);
  template <class T>
  cSpeedString& Set(const T& value) { return Set(ValueText(value)); }
  // Clears, then appends each value in order; the cache stays invalid.
  template <class... T>
  cSpeedString& Set(const T&... values) requires(sizeof...(T) >= 2) {
    Clear();
    (Append(values), ...);
    return *this;
  }
  cSpeedString& Set(std::initializer_list<std::string_view> values);

  // Every occurrence of oldStr, left to right, without overlaps, becomes newStr.
  // An empty oldStr is a caller error: throws std::invalid_argument.
  cSpeedString& Replace(std::string_view oldStr, std::string_view newStr);
  cSpeedString& Replace(std::string_view oldStr, std::nullptr_t) { return Replace(oldStr, std::string_view()); }

  // True (and remembers the value) when it differs from the last one given.
  // A fresh builder reports true for every value but INT_MIN.
  bool IsModified(int newControlValue);
  // The same for any value with ==. The remembered value is kept type-erased; a value of
  // a different type than the remembered one counts as modified.
  template <class T>
  bool IsModified(const T& newControlValue) {
    // Text is remembered as std::string so that a literal and a string compare alike.
    using Held = std::conditional_t<std::is_convertible_v<const T&, std::string_view>, std::string, T>;
    const Held value(newControlValue);
    auto* held = dynamic_cast<const cHeld<Held>*>(m_valueControl.get());
    if (held && held->value == value) return false;
    m_valueControl = std::make_unique<cHeld<Held>>(value);
    return true;
  }

 private:
  struct cHeldBase {
    virtual ~cHeldBase() = default;
  };
  template <class T>
  struct cHeld final : cHeldBase {
    explicit cHeld(const T& v) : value(v) {}
    T value;
  };

  void ReallocateIFN(int nbCharsToAdd);
  void WriteInteger(int value, char separator, bool grouped);

  std::string m_stringGenerated;
  bool m_isStringGenerated = false;
  std::vector<char> m_buffer;  // size() is the capacity
  int m_bufferPos = 0;
  int m_charsCapacity = 0;
  std::vector<char> m_replacement;
  std::unique_ptr<cHeldBase> m_valueControl;
  int m_valueControlInt = INT_MIN;
};
