/*
 * Turns an XML skin into a tree of controls. Create loads the text from a module resource, a file
 * or an inline string starting with '<', then parses it. When the root is Window, it applies
 * window attributes, fonts and Default attribute lists to the paint manager before building the
 * remaining children. BuildControl creates each element through the built-in tag table or the
 * callback, applies the manager's defaults first and the element's own attributes after, then
 * recurses into the children. Failures are kept in m_sError for GetLastErrorMessage.
 */
#include "duilib/dialog_builder.h"

#include "attribute_parsing.h"
#include "duilib/button.h"
#include "duilib/edit.h"
#include "duilib/layouts.h"
#include "duilib/menu.h"
#include "duilib/progress.h"
#include "resource_store.h"
#include "text_encoding.h"
#include "xml_reader.h"

namespace DuiLib {
namespace {

// Tags match case-insensitively; an unknown tag yields null so the caller can ask the callback.
CControlUI* CreateBuiltinControl(const std::wstring& tag) {
  const wchar_t* name = tag.c_str();
  if (EqualsNoCase(name, L"Control")) return new CControlUI;
  if (EqualsNoCase(name, L"Container")) return new CContainerUI;
  if (EqualsNoCase(name, L"HorizontalLayout")) return new CHorizontalLayoutUI;
  if (EqualsNoCase(name, L"VerticalLayout")) return new CVerticalLayoutUI;
  if (EqualsNoCase(name, L"TabLayout")) return new CTabLayoutUI;
  if (EqualsNoCase(name, L"Label")) return new CLabelUI;
  if (EqualsNoCase(name, L"Text")) return new CTextUI;
  if (EqualsNoCase(name, L"Button")) return new CButtonUI;
  if (EqualsNoCase(name, L"Option")) return new COptionUI;
  if (EqualsNoCase(name, L"CheckBox")) return new CCheckBoxUI;
  if (EqualsNoCase(name, L"Edit")) return new CEditUI;
  if (EqualsNoCase(name, L"RichEdit")) return new CRichEditUI;
  if (EqualsNoCase(name, L"Progress")) return new CProgressUI;
  if (EqualsNoCase(name, L"Slider")) return new CSliderUI;
  if (EqualsNoCase(name, L"Menu")) return new CMenuUI;
  if (EqualsNoCase(name, L"MenuElement")) return new CMenuElementUI;
  return nullptr;
}

void ApplyWindowAttributes(const XmlElement& window, CPaintManagerUI* manager) {
  // The initial size is set only while the manager has a window but no root yet, so a skin loaded
  // later into an existing window does not resize it; the other attributes always apply.
  const bool configures_window = manager->GetPaintWindow() && !manager->GetRoot();
  for (const auto& attribute : window.attributes) {
    const wchar_t* name = attribute.first.c_str();
    const wchar_t* value = attribute.second.c_str();
    if (EqualsNoCase(name, L"size")) {
      const SIZE size = ParseSize(value);
      if (configures_window) manager->SetInitSize(size.cx, size.cy);
    } else if (EqualsNoCase(name, L"caption")) {
      manager->SetCaptionRect(ParseRect(value));
    } else if (EqualsNoCase(name, L"sizebox")) {
      manager->SetSizeBox(ParseRect(value));
    } else if (EqualsNoCase(name, L"mininfo")) {
      const SIZE size = ParseSize(value);
      manager->SetMinInfo(size.cx, size.cy);
    } else if (EqualsNoCase(name, L"maxinfo")) {
      const SIZE size = ParseSize(value);
      manager->SetMaxInfo(size.cx, size.cy);
    } else if (EqualsNoCase(name, L"layered")) {
      manager->SetLayered(ParseBool(value));
    } else if (EqualsNoCase(name, L"defaultfontcolor")) {
      manager->SetDefaultFontColor(ParseColor(value));
    } else if (EqualsNoCase(name, L"disabledfontcolor")) {
      manager->SetDefaultDisabledColor(ParseColor(value));
    }
  }
}

void AddFontElement(const XmlElement& font, int index, CPaintManagerUI* manager) {
  const wchar_t* id = font.Attribute(L"id");
  const wchar_t* face = font.Attribute(L"name");
  const wchar_t* size = font.Attribute(L"size");
  // A font without an id takes its position among the Font elements, so the third one gets 2; a
  // missing size defaults to 12 and a missing face to the empty name.
  manager->AddFont(id ? ParseInt(id) : index, face ? face : L"", size ? ParseInt(size) : 12,
                   ParseBool(font.Attribute(L"bold")), ParseBool(font.Attribute(L"underline")),
                   ParseBool(font.Attribute(L"italic")), ParseBool(font.Attribute(L"default")));
}

CControlUI* BuildControl(const XmlElement& element, IDialogBuilderCallback* callback,
                         CPaintManagerUI* manager) {
  CControlUI* control = CreateBuiltinControl(element.name);
  // Built-in tags win, so the callback is asked only for names the table does not know.
  if (!control && callback) control = callback->CreateControl(element.name.c_str());
  if (!control) {
    ::OutputDebugStringW((L"DuiLib: skin element <" + element.name + L"> at line " +
                          std::to_wstring(element.line) + L" is not a known control\n")
                             .c_str());
    return nullptr;
  }
  if (manager) {
    // Defaults go on first so the element's own attributes, set below, override them.
    if (LPCTSTR defaults = manager->GetDefaultAttributeList(element.name.c_str())) {
      control->ApplyAttributeList(defaults);
    }
  }
  for (const auto& attribute : element.attributes) {
    control->SetAttribute(attribute.first.c_str(), attribute.second.c_str());
  }
  if (!element.children.empty()) {
    // Children of a control that is no container are still built and checked, then deleted.
    CContainerUI* container = static_cast<CContainerUI*>(control->GetInterface(L"Container"));
    for (const XmlElement& child_element : element.children) {
      CControlUI* child = BuildControl(child_element, callback, manager);
      if (!child) continue;
      if (container) {
        container->Add(child);
      } else {
        ::OutputDebugStringW((L"DuiLib: <" + element.name + L"> cannot hold controls\n").c_str());
        delete child;
      }
    }
  }
  return control;
}

}  // namespace

CDialogBuilder::CDialogBuilder() = default;
CDialogBuilder::~CDialogBuilder() = default;

CDuiString CDialogBuilder::GetLastErrorMessage() const {
  return m_sError;
}

CControlUI* CDialogBuilder::Create(LPCTSTR xml, LPCTSTR type, IDialogBuilderCallback* pCallback,
                                   CPaintManagerUI* pManager, CControlUI* pParent) {
  m_sError.Empty();
  // IS_INTRESOURCE separates an integer resource id from a string pointer; only a string can be
  // empty.
  if (!xml || (!IS_INTRESOURCE(xml) && !*xml)) {
    m_sError = L"no skin given";
    return nullptr;
  }
  std::wstring text, error;
  std::vector<uint8_t> bytes;
  // Name used in error messages: '#' plus the id, the words inline skin, or the path.
  const std::wstring source =
      IS_INTRESOURCE(xml) ? L"#" + std::to_wstring(reinterpret_cast<UINT_PTR>(xml))
                          : (xml[0] == L'<' ? std::wstring(L"inline skin") : std::wstring(xml));
  // A resource type chooses the module resource route for both ids and names; without one, an id
  // cannot be loaded.
  if (type && *type) {
    if (!ResourceStore::Instance().ReadModuleResource(xml, type, &bytes, &error)) {
      m_sError = (source + L": " + error).c_str();
      return nullptr;
    }
    text = DecodeTextFile(bytes);
  } else if (IS_INTRESOURCE(xml)) {
    m_sError = L"a resource id needs a resource type";
    return nullptr;
  } else if (xml[0] == L'<') {
    text = xml;
  } else {
    if (!ResourceStore::Instance().Read(xml, &bytes, &error)) {
      m_sError = (L"cannot load skin " + error).c_str();
      return nullptr;
    }
    text = DecodeTextFile(bytes);
  }

  XmlElement document;
  if (!ParseXml(text, &document, &error)) {
    m_sError = (source + L": " + error).c_str();
    return nullptr;
  }
  CContainerUI* parent =
      pParent ? static_cast<CContainerUI*>(pParent->GetInterface(L"Container")) : nullptr;
  if (pParent && !parent) {
    m_sError = L"the parent control cannot hold controls";
    return nullptr;
  }

  std::vector<const XmlElement*> controls;
  // Font and Default children are settings, not controls; every other child of Window is built in
  // order.
  if (EqualsNoCase(document.name.c_str(), L"Window")) {
    if (pManager) ApplyWindowAttributes(document, pManager);
    int font_index = 0;
    for (const XmlElement& child : document.children) {
      if (EqualsNoCase(child.name.c_str(), L"Font")) {
        if (pManager) AddFontElement(child, font_index, pManager);
        // The index advances even without a manager, so font ids implied by position do not depend
        // on it.
        ++font_index;
      } else if (EqualsNoCase(child.name.c_str(), L"Default")) {
        const wchar_t* name = child.Attribute(L"name");
        const wchar_t* value = child.Attribute(L"value");
        if (pManager && name && value) pManager->AddDefaultAttributeList(name, value);
      } else {
        controls.push_back(&child);
      }
    }
  } else {
    controls.push_back(&document);
  }

  CControlUI* first = nullptr;
  for (const XmlElement* element : controls) {
    CControlUI* control = BuildControl(*element, pCallback, pManager);
    if (!control) continue;
    if (!first) first = control;
    // Later siblings are then never built at all.
    if (!parent) break;  // without a parent only one root can be kept
    parent->Add(control);
  }
  // Reached when every candidate failed to build, or when a Window held only settings.
  if (!first) m_sError = (source + L": the skin holds no control").c_str();
  return first;
}

}  // namespace DuiLib
