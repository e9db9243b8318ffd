/*
 * Recursive-descent parser that turns a wide-character skin document into a tree of XmlElement
 * values holding name, attributes in order, child elements and starting line. XmlParser walks the
 * text once with a position and a line counter. Every failure goes through Fail, which records the
 * message with the current line, and every parse step returns false at once, so parsing stops at
 * the first fault. ParseXml resets the root, runs the parser and copies the error out.
 */
#include "xml_reader.h"

#include <cwchar>
#include <cwctype>

namespace DuiLib {
namespace {

// Nesting beyond this is refused rather than recursed into: skins are shallow, and
// hostile input must not exhaust the stack.
constexpr int kMaxDepth = 200;

// Holds a reference to the text, so the text must outlive the parser.
class XmlParser {
 public:
  explicit XmlParser(const std::wstring& text) : text_(text) {}

  // The order is fixed: leading misc items, exactly one root element, trailing misc items, then
  // the end of the input.
  bool ParseDocument(XmlElement* root) {
    if (!SkipMisc()) return false;
    if (AtEnd() || Peek() != L'<') return Fail(L"the document has no root element");
    if (!ParseElement(root, 0)) return false;
    if (!SkipMisc()) return false;
    if (!AtEnd()) return Fail(L"content after the root element");
    return true;
  }

  const std::wstring& error() const { return error_; }

 private:
  bool AtEnd() const { return pos_ >= text_.size(); }
  // Returns NUL past the end, so callers can compare without checking bounds.
  wchar_t Peek(size_t ahead = 0) const {
    return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : L'\0';
  }
  bool StartsWith(const wchar_t* token) const {
    // Compares only the characters that remain, so a token longer than the rest of the input never
    // matches.
    return text_.compare(pos_, wcslen(token), token) == 0;
  }
  void Advance(size_t count = 1) {
    for (size_t i = 0; i < count && pos_ < text_.size(); ++i) {
      // Newlines are counted as they are passed, which keeps line_ correct for Fail. The loop also
      // stops at the end of the text.
      if (text_[pos_++] == L'\n') ++line_;
    }
  }

  bool Fail(const std::wstring& what) {
    error_ = L"line " + std::to_wstring(line_) + L": " + what;
    return false;
  }

  void SkipSpace() {
    while (!AtEnd() && std::iswspace(Peek())) Advance();
  }

  // Skips to just after `terminator`; false when the input ends first.
  bool SkipPast(const wchar_t* terminator, const wchar_t* what) {
    const size_t found = text_.find(terminator, pos_);
    if (found == std::wstring::npos) return Fail(std::wstring(L"unterminated ") + what);
    // Advances through the skipped text instead of jumping over it, so newlines inside comments
    // still count toward line_.
    Advance(found + wcslen(terminator) - pos_);
    return true;
  }

  // Comments, processing instructions, declarations and whitespace around the root.
  bool SkipMisc() {
    for (;;) {
      SkipSpace();
      // The byte-order mark is a single character, so one Advance removes it.
      if (StartsWith(L"\xFEFF")) {
        Advance();
      } else if (StartsWith(L"<?")) {
        if (!SkipPast(L"?>", L"processing instruction")) return false;
      } else if (StartsWith(L"<!--")) {
        if (!SkipPast(L"-->", L"comment")) return false;
      } else if (StartsWith(L"<!")) {
        if (!SkipPast(L">", L"declaration")) return false;
      } else {
        return true;
      }
    }
  }

  static bool IsNameChar(wchar_t c) {
    // The same set is used for the first character and later ones, so a name may start with a
    // digit. Any character above 0x7F is accepted.
    return std::iswalnum(c) || c == L'_' || c == L'-' || c == L'.' || c == L':' || c > 0x7F;
  }

  bool ParseName(std::wstring* name) {
    const size_t start = pos_;
    while (!AtEnd() && IsNameChar(Peek())) Advance();
    if (pos_ == start) return Fail(L"a name was expected");
    name->assign(text_, start, pos_ - start);
    return true;
  }

  bool DecodeEntity(std::wstring* out) {
    const size_t end = text_.find(L';', pos_);
    // The position is at '&', and ';' must be at most 12 characters after it. "&#x10FFFF;" has its
    // ';' 9 characters after the '&'.
    if (end == std::wstring::npos || end - pos_ > 12) return Fail(L"unterminated entity");
    const std::wstring entity = text_.substr(pos_ + 1, end - pos_ - 1);
    if (entity == L"lt") {
      out->push_back(L'<');
    } else if (entity == L"gt") {
      out->push_back(L'>');
    } else if (entity == L"amp") {
      out->push_back(L'&');
    } else if (entity == L"quot") {
      out->push_back(L'"');
    } else if (entity == L"apos") {
      out->push_back(L'\'');
    } else if (entity.size() > 1 && entity[0] == L'#') {
      const bool hex = entity[1] == L'x' || entity[1] == L'X';
      // For example, "&#x41;" gives the entity "#x41", which is hex, with digits "41", code 65,
      // and produces 'A'.
      const std::wstring digits = entity.substr(hex ? 2 : 1);
      if (digits.empty()) return Fail(L"empty character reference");
      unsigned long code = 0;
      for (wchar_t c : digits) {
        int digit;
        if (c >= L'0' && c <= L'9') {
          digit = c - L'0';
        } else if (hex && c >= L'a' && c <= L'f') {
          digit = c - L'a' + 10;
        } else if (hex && c >= L'A' && c <= L'F') {
          digit = c - L'A' + 10;
        } else {
          return Fail(L"bad character reference &" + entity + L";");
        }
        code = code * (hex ? 16 : 10) + digit;
        // Checked after each digit, so the value never grows past the Unicode range.
        if (code > 0x10FFFF) return Fail(L"character reference out of range");
      }
      if (code == 0) return Fail(L"character reference to NUL");
      // Codes above the Basic Multilingual Plane become a surrogate pair. For 0x1F600, subtracting
      // 0x10000 leaves 0xF600, which gives 0xD83D and 0xDE00.
      if (code >= 0x10000) {
        code -= 0x10000;
        out->push_back(static_cast<wchar_t>(0xD800 + (code >> 10)));
        out->push_back(static_cast<wchar_t>(0xDC00 + (code & 0x3FF)));
      } else {
        out->push_back(static_cast<wchar_t>(code));
      }
    } else {
      return Fail(L"unknown entity &" + entity + L";");
    }
    Advance(end + 1 - pos_);
    return true;
  }

  bool ParseAttributeValue(std::wstring* value) {
    // The value ends only at the quote that opened it, so the other kind of quote may appear
    // inside it. Newlines are kept as they are.
    const wchar_t quote = Peek();
    if (quote != L'"' && quote != L'\'') return Fail(L"an attribute value must be quoted");
    Advance();
    for (;;) {
      if (AtEnd()) return Fail(L"unterminated attribute value");
      const wchar_t c = Peek();
      if (c == quote) {
        Advance();
        return true;
      }
      if (c == L'<') return Fail(L"'<' inside an attribute value");
      if (c == L'&') {
        if (!DecodeEntity(value)) return false;
      } else {
        value->push_back(c);
        Advance();
      }
    }
  }

  bool ParseElement(XmlElement* element, int depth) {
    // The root is at depth 0, so at most 201 nested levels are accepted before the input is
    // refused.
    if (depth > kMaxDepth) return Fail(L"elements nested too deeply");
    // The line recorded is the one holding the opening '<'.
    element->line = line_;
    Advance();  // '<'
    if (!ParseName(&element->name)) return false;
    for (;;) {
      const size_t before = pos_;
      SkipSpace();
      if (AtEnd()) return Fail(L"unterminated tag <" + element->name + L">");
      if (StartsWith(L"/>")) {
        Advance(2);
        return true;
      }
      if (Peek() == L'>') {
        Advance();
        break;
      }
      // Without whitespace, nothing was consumed since the last attribute or the name, so input
      // such as <a b="1"c="2"> fails here.
      if (pos_ == before) return Fail(L"whitespace expected between attributes");
      std::wstring name, value;
      if (!ParseName(&name)) return false;
      SkipSpace();
      if (Peek() != L'=') return Fail(L"'=' expected after attribute " + name);
      Advance();
      SkipSpace();
      if (!ParseAttributeValue(&value)) return false;
      // Duplicates are found by a linear scan, so every name in an element is unique, and this is
      // what Attribute relies on.
      for (const auto& existing : element->attributes) {
        if (existing.first == name) return Fail(L"attribute " + name + L" given twice");
      }
      element->attributes.emplace_back(std::move(name), std::move(value));
    }
    // Content: child elements; text and comments are dropped.
    for (;;) {
      if (AtEnd()) return Fail(L"element <" + element->name + L"> is not closed");
      if (StartsWith(L"</")) {
        Advance(2);
        std::wstring closing;
        if (!ParseName(&closing)) return false;
        if (closing != element->name) {
          return Fail(L"</" + closing + L"> closes <" + element->name + L">");
        }
        SkipSpace();
        if (Peek() != L'>') return Fail(L"'>' expected");
        Advance();
        return true;
      }
      if (StartsWith(L"<!--")) {
        if (!SkipPast(L"-->", L"comment")) return false;
      } else if (StartsWith(L"<![CDATA[")) {
        if (!SkipPast(L"]]>", L"CDATA section")) return false;
      } else if (StartsWith(L"<?")) {
        if (!SkipPast(L"?>", L"processing instruction")) return false;
      } else if (Peek() == L'<') {
        // The child is appended before it is parsed. The reference passed down stays valid because
        // the next append happens only after the recursive call returns.
        element->children.emplace_back();
        if (!ParseElement(&element->children.back(), depth + 1)) return false;
      } else if (Peek() == L'&') {
        std::wstring ignored;
        if (!DecodeEntity(&ignored)) return false;
      } else {
        Advance();
      }
    }
  }

  const std::wstring& text_;
  size_t pos_ = 0;
  int line_ = 1;
  std::wstring error_;
};

}  // namespace

const wchar_t* XmlElement::Attribute(const wchar_t* attribute_name) const {
  // Lookup is linear and case-sensitive. Because duplicates are refused, at most one attribute
  // matches.
  for (const auto& attribute : attributes) {
    if (attribute.first == attribute_name) return attribute.second.c_str();
  }
  return nullptr;
}

bool ParseXml(const std::wstring& text, XmlElement* root, std::wstring* error) {
  XmlParser parser(text);
  *root = XmlElement();
  if (parser.ParseDocument(root)) return true;
  if (error) *error = parser.error();
  return false;
}

}  // namespace DuiLib
