#pragma once
// The UI language and where texts come from: the language DLL of the current language,
// loaded on demand, or the library's own table when that DLL is missing.

#include <windows.h>

#include <stdint.h>

namespace client_ui {

// Every text buffer of the windows holds this many characters.
constexpr int kUiStringChars = 256;

// Holds the current language id (its low 16 bits are a LANGID). Created by the first
// SetUiLanguage or the first LanguageModule lookup; frees the language DLLs when the
// process lets it go.
class LangResHandle {
 public:
  explicit LangResHandle(uint32_t language_id);
  ~LangResHandle();
  LangResHandle(const LangResHandle&) = delete;
  LangResHandle& operator=(const LangResHandle&) = delete;

  uint32_t language_id() const { return language_id_; }
  void set_language_id(uint32_t language_id) { language_id_ = language_id; }

 private:
  uint32_t language_id_;
};

// The library's own module, recorded while the library is attached; the fallback module
// for texts.
HINSTANCE LibraryModule();
void SetLibraryModule(HINSTANCE module);

// Texts loaded after this call use the new language; what is on screen stays.
void SetUiLanguage(uint32_t language_id);
// The language DLL of the current language, or null when it cannot be loaded (the load
// is tried again at the next lookup).
HMODULE LanguageModule();
// Fills the buffer with text `id` from the language DLL, or from the library's own
// table when there is none; an id found nowhere leaves the buffer empty.
void LoadUiString(UINT id, wchar_t (&buffer)[kUiStringChars]);
// True when the current language is English; without a language yet, it is Chinese.
bool IsEnglishUi();
// Frees every loaded language DLL; later lookups load them again.
void FreeLanguageModules();

}  // namespace client_ui
