/*
 * Builds text in a reusable char buffer, with m_bufferPos marking the end of the valid part.
 * Appends reserve room through ReallocateIFN, write at that position and drop the cached string,
 * which ToString rebuilds on demand. Code that changes the buffer must therefore also clear
 * m_isStringGenerated, or ToString returns old text.
 */
#include "foundation/text/SpeedString.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

cSpeedString::cSpeedString(int capacity) {
  m_charsCapacity = std::max(0, capacity);
  m_buffer.resize(static_cast<size_t>(m_charsCapacity));
}

// Repeated calls without a change return the same cached string with no copying. The reference
// points at the member, so a later rebuild changes what the caller sees.
const std::string& cSpeedString::ToString() {
  if (!m_isStringGenerated) {
    m_stringGenerated.assign(m_buffer.data(), static_cast<size_t>(m_bufferPos));
    m_isStringGenerated = true;
  }
  return m_stringGenerated;
}

cSpeedString& cSpeedString::Clear() {
  // Only the position moves back; the buffer keeps its size, so refilling it needs no new
  // allocation.
  m_bufferPos = 0;
  m_isStringGenerated = false;
  return *this;
}

void cSpeedString::ReallocateIFN(int nbCharsToAdd) {
  const long long needed = static_cast<long long>(m_bufferPos) + nbCharsToAdd;
  if (m_charsCapacity >= needed) return;
  if (needed > INT_MAX) throw std::length_error("cSpeedString: text longer than 2^31 - 1 bytes");
  // Doubling keeps repeated small appends cheap, and the sum covers large ones and a capacity of
  // 0. With capacity 64, position 60 and 10 to add, 70 are needed and max(74, 128) gives 128.
  const long long grown = std::max<long long>(static_cast<long long>(m_charsCapacity) + nbCharsToAdd,
                                              2LL * m_charsCapacity);
  m_charsCapacity = static_cast<int>(std::min<long long>(grown, INT_MAX));
  m_buffer.resize(static_cast<size_t>(m_charsCapacity));
}

cSpeedString& cSpeedString::Append(std::string_view value) {
  if (value.size() > static_cast<size_t>(INT_MAX)) throw std::length_error("cSpeedString: value too long");
  const int n = static_cast<int>(value.size());
  ReallocateIFN(n);
  if (n > 0) std::memcpy(m_buffer.data() + m_bufferPos, value.data(), value.size());
  m_bufferPos += n;
  m_isStringGenerated = false;
  return *this;
}

cSpeedString& cSpeedString::Append(const char* value) {
  if (!value) throw std::invalid_argument("cSpeedString.Append: value is null");
  return Append(std::string_view(value));
}

cSpeedString& cSpeedString::Append(int value) {
  // WriteInteger does no bounds check, so room is reserved first. The longest int, -2147483648,
  // takes 11 characters.
  ReallocateIFN(16);
  WriteInteger(value, '\0', false);
  return *this;
}

cSpeedString& cSpeedString::Append(int value, char separator) {
  // Grouping adds up to three separators, so the longest result takes 14 characters.
  ReallocateIFN(21);
  WriteInteger(value, separator, true);
  return *this;
}

void cSpeedString::WriteInteger(int value, char separator, bool grouped) {
  char* out = m_buffer.data() + m_bufferPos;
  int written = 0;
  // The magnitude is taken in unsigned arithmetic so that INT_MIN, whose negation
  // does not fit an int, is written like every other value.
  unsigned int magnitude = static_cast<unsigned int>(value);
  if (value < 0) {
    out[written++] = '-';
    magnitude = 0u - magnitude;
  }
  // Digits come out lowest first and are reversed at the end; starting after the sign keeps '-' in
  // front. For -1234 grouped with ',' the loop writes "432,1", which reverses to "1,234". The
  // do-while makes 0 write one digit.
  char* digitsStart = out + written;
  int digits = 0;
  do {
    if (grouped && digits > 0 && digits % 3 == 0) out[written++] = separator;
    out[written++] = static_cast<char>('0' + magnitude % 10u);
    magnitude /= 10u;
    ++digits;
  } while (magnitude != 0u);
  std::reverse(digitsStart, out + written);
  m_bufferPos += written;
  m_isStringGenerated = false;
}

cSpeedString& cSpeedString::Set(const std::string& str) {
  Clear();
  Append(std::string_view(str));
  // Comes after Append, which clears the flag. The text is already at hand, so the next ToString
  // need not rebuild it.
  m_stringGenerated = str;
  m_isStringGenerated = true;
  return *this;
}

cSpeedString& cSpeedString::Set(const char* str) {
  if (!str) throw std::invalid_argument("cSpeedString.Set: value is null");
  return Set(std::string(str));
}

cSpeedString& cSpeedString::Set(std::initializer_list<std::string_view> values) {
  Clear();
  for (std::string_view v : values) Append(v);
  return *this;
}

// Scans left to right without overlap and does not search inserted text again: replacing "aa" with
// "b" in "aaa" gives "ba". The result is built aside because newStr may be longer than oldStr and
// would overwrite text not yet read.
cSpeedString& cSpeedString::Replace(std::string_view oldStr, std::string_view newStr) {
  if (oldStr.empty()) throw std::invalid_argument("cSpeedString.Replace: oldStr is empty");
  if (m_bufferPos == 0) return *this;
  const std::string_view text = View();
  m_replacement.clear();
  size_t i = 0;
  while (i < text.size()) {
    if (i + oldStr.size() <= text.size() && text.compare(i, oldStr.size(), oldStr) == 0) {
      m_replacement.insert(m_replacement.end(), newStr.begin(), newStr.end());
      i += oldStr.size();
    } else {
      m_replacement.push_back(text[i]);
      ++i;
    }
  }
  const int n = static_cast<int>(m_replacement.size());
  ReallocateIFN(n);
  if (n > 0) std::memcpy(m_buffer.data(), m_replacement.data(), m_replacement.size());
  m_bufferPos = n;
  m_replacement.clear();
  m_isStringGenerated = false;
  return *this;
}

// Compares and remembers in one step, so asking twice with the same new value gives true, then
// false. It looks only at the control value, not at the text.
bool cSpeedString::IsModified(int newControlValue) {
  if (newControlValue == m_valueControlInt) return false;
  m_valueControlInt = newControlValue;
  return true;
}
