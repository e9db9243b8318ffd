/*
 * Wide string with its own heap buffer, length and capacity. The buffer stays null until something
 * is stored, and GetData then hands out an empty literal, so readers never see null. Reserve grows
 * the buffer and Assign and Append copy into it, and every edit keeps a terminating zero at
 * m_nLength. Edits that take a pointer copy the source first when it may lie inside this string.
 */
#include "duilib/dui_string.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <string>

#include "text_encoding.h"

namespace DuiLib {

CDuiString::CDuiString() : m_pstr(nullptr), m_nLength(0), m_nCapacity(0) {}

CDuiString::CDuiString(const CDuiString& other) : CDuiString() {
  Assign(other.GetData());
}

// The moved-from string is left in the empty, bufferless state the default constructor makes.
CDuiString::CDuiString(CDuiString&& other) noexcept
    : m_pstr(other.m_pstr), m_nLength(other.m_nLength), m_nCapacity(other.m_nCapacity) {
  other.m_pstr = nullptr;
  other.m_nLength = other.m_nCapacity = 0;
}

CDuiString::CDuiString(LPCTSTR text, int length) : CDuiString() {
  Assign(text, length);
}

CDuiString::~CDuiString() {
  delete[] m_pstr;
}

CDuiString& CDuiString::operator=(const CDuiString& other) {
  if (this != &other) Assign(other.GetData(), other.GetLength());
  return *this;
}

CDuiString& CDuiString::operator=(CDuiString&& other) noexcept {
  if (this != &other) {
    delete[] m_pstr;
    m_pstr = other.m_pstr;
    m_nLength = other.m_nLength;
    m_nCapacity = other.m_nCapacity;
    other.m_pstr = nullptr;
    other.m_nLength = other.m_nCapacity = 0;
  }
  return *this;
}

CDuiString& CDuiString::operator=(LPCTSTR text) {
  Assign(text);
  return *this;
}

CDuiString& CDuiString::operator=(LPCSTR text) {
  if (!text) {
    Empty();
  } else {
    const std::wstring wide = Utf8ToWide(text, strlen(text));
    Assign(wide.c_str(), static_cast<int>(wide.size()));
  }
  return *this;
}

CDuiString& CDuiString::operator+=(const CDuiString& other) {
  Append(other.GetData());
  return *this;
}

CDuiString& CDuiString::operator+=(LPCTSTR text) {
  Append(text);
  return *this;
}

CDuiString& CDuiString::operator+=(TCHAR ch) {
  const TCHAR text[2] = {ch, 0};
  Append(text);
  return *this;
}

CDuiString CDuiString::operator+(const CDuiString& other) const {
  CDuiString result(*this);
  result.Append(other.GetData());
  return result;
}

CDuiString CDuiString::operator+(LPCTSTR text) const {
  CDuiString result(*this);
  result.Append(text);
  return result;
}

bool CDuiString::operator==(LPCTSTR text) const {
  return Compare(text) == 0;
}
bool CDuiString::operator!=(LPCTSTR text) const {
  return Compare(text) != 0;
}
bool CDuiString::operator<(LPCTSTR text) const {
  return Compare(text) < 0;
}

// Out-of-range indices read as 0 rather than touching memory.
TCHAR CDuiString::operator[](int index) const {
  return index >= 0 && index < m_nLength ? m_pstr[index] : 0;
}

LPCTSTR CDuiString::GetData() const {
  return m_pstr ? m_pstr : L"";
}

void CDuiString::Empty() {
  // The buffer is kept for reuse; only the length drops.
  m_nLength = 0;
  if (m_pstr) m_pstr[0] = 0;
}

void CDuiString::Reserve(int length) {
  if (length <= m_nCapacity) return;
  // Capacity at least doubles: with 10 held, asking for 12 gives 20 and asking for 30 gives 30.
  // One extra slot holds the terminator.
  const int capacity = length < 2 * m_nCapacity ? 2 * m_nCapacity : length;
  LPTSTR buffer = new TCHAR[capacity + 1];
  if (m_nLength) wmemcpy(buffer, m_pstr, m_nLength);
  buffer[m_nLength] = 0;
  delete[] m_pstr;
  m_pstr = buffer;
  m_nCapacity = capacity;
}

void CDuiString::Assign(LPCTSTR text, int length) {
  if (!text) text = L"";
  if (length < 0) length = static_cast<int>(wcslen(text));
  // The check includes the terminator position, so a pointer to our own end counts too.
  if (m_pstr && text >= m_pstr && text <= m_pstr + m_nLength) {
    // Assigning a piece of ourselves: copy first.
    const std::wstring copy(text, length);
    Assign(copy.c_str(), length);
    return;
  }
  // Length is zeroed before Reserve so it copies nothing of the old text about to be overwritten.
  m_nLength = 0;
  Reserve(length);
  if (length) wmemcpy(m_pstr, text, length);
  m_nLength = length;
  if (m_pstr) m_pstr[length] = 0;
}

void CDuiString::Append(LPCTSTR text) {
  if (!text || !*text) return;
  const std::wstring copy(text);  // text may point into this string
  const int added = static_cast<int>(copy.size());
  Reserve(m_nLength + added);
  wmemcpy(m_pstr + m_nLength, copy.c_str(), added);
  m_nLength += added;
  m_pstr[m_nLength] = 0;
}

int CDuiString::Compare(LPCTSTR text) const {
  return wcscmp(GetData(), text ? text : L"");
}

int CDuiString::CompareNoCase(LPCTSTR text) const {
  return _wcsicmp(GetData(), text ? text : L"");
}

void CDuiString::MakeUpper() {
  for (int i = 0; i < m_nLength; ++i) m_pstr[i] = static_cast<TCHAR>(std::towupper(m_pstr[i]));
}

void CDuiString::MakeLower() {
  for (int i = 0; i < m_nLength; ++i) m_pstr[i] = static_cast<TCHAR>(std::towlower(m_pstr[i]));
}

CDuiString CDuiString::Left(int length) const {
  return Mid(0, length);
}

CDuiString CDuiString::Mid(int pos, int length) const {
  if (pos < 0) pos = 0;
  if (pos > m_nLength) pos = m_nLength;
  // Out-of-range arguments are clamped, not rejected: on 'abcdef', Mid(4, 10) gives 'ef', and
  // Mid(9, 2) clamps pos to 6 and gives empty.
  if (length < 0 || length > m_nLength - pos) length = m_nLength - pos;
  return CDuiString(GetData() + pos, length);
}

CDuiString CDuiString::Right(int length) const {
  if (length < 0) length = 0;
  if (length > m_nLength) length = m_nLength;
  return Mid(m_nLength - length, length);
}

int CDuiString::Find(TCHAR ch, int pos) const {
  // A start at or past the end finds nothing.
  if (pos < 0 || pos >= m_nLength) return -1;
  const wchar_t* found = wcschr(GetData() + pos, ch);
  return found ? static_cast<int>(found - GetData()) : -1;
}

int CDuiString::Find(LPCTSTR text, int pos) const {
  if (!text || pos < 0 || pos > m_nLength) return -1;
  const wchar_t* found = wcsstr(GetData() + pos, text);
  return found ? static_cast<int>(found - GetData()) : -1;
}

int CDuiString::ReverseFind(TCHAR ch) const {
  const wchar_t* found = wcsrchr(GetData(), ch);
  // For ch 0, wcsrchr would find the terminator, so that case reports -1.
  return found && ch ? static_cast<int>(found - GetData()) : -1;
}

int CDuiString::Replace(LPCTSTR from, LPCTSTR to) {
  if (!from || !*from) return 0;
  if (!to) to = L"";
  std::wstring text(GetData(), m_nLength);
  const size_t from_length = wcslen(from);
  const size_t to_length = wcslen(to);
  int count = 0;
  // Searching resumes after the inserted text, so replacing 'a' with 'aa' in 'aa' makes 'aaaa'
  // with count 2 instead of looping forever.
  for (size_t pos = text.find(from); pos != std::wstring::npos;
       pos = text.find(from, pos + to_length)) {
    text.replace(pos, from_length, to);
    ++count;
  }
  // With no match the stored text is left untouched.
  if (count) Assign(text.c_str(), static_cast<int>(text.size()));
  return count;
}

int CDuiString::Format(LPCTSTR format, ...) {
  va_list args;
  va_start(args, format);
  va_list measure;
  va_copy(measure, args);
  // The first pass only measures, on a copy of the arguments since a va_list can be read once; the
  // second pass writes into a buffer reserved to exactly that length plus the terminator.
  const int length = _vscwprintf(format, measure);
  va_end(measure);
  if (length < 0) {
    va_end(args);
    Empty();
    return 0;
  }
  // Length is zeroed so Reserve keeps none of the old text.
  m_nLength = 0;
  Reserve(length);
  if (m_pstr) {
    _vsnwprintf(m_pstr, static_cast<size_t>(length) + 1, format, args);
    m_pstr[length] = 0;
  }
  m_nLength = length;
  va_end(args);
  return length;
}

}  // namespace DuiLib
