#pragma once
// A small XML reader for skin files: elements and attributes only. Text content,
// comments, declarations and CDATA sections are read over and dropped, since skins
// carry everything in attributes.

#include <string>
#include <utility>
#include <vector>

namespace DuiLib {

struct XmlElement {
  std::wstring name;
  std::vector<std::pair<std::wstring, std::wstring>> attributes;  // in document order
  std::vector<XmlElement> children;
  int line = 0;

  // The value of the attribute with this exact name, or null.
  const wchar_t* Attribute(const wchar_t* attribute_name) const;
};

// Parses a whole document into its root element. On malformed input returns false and
// describes the first fault with its line number in *error.
bool ParseXml(const std::wstring& text, XmlElement* root, std::wstring* error);

}  // namespace DuiLib
