/*
 * Holds the process-wide UI language and the three cached language DLLs that texts load from.
 * CurrentLanguage creates the shared LangResHandle with Simplified Chinese on first need.
 * LanguageIndex turns its LANGID into a slot of g_language_modules, and LanguageModule loads that
 * slot's DLL once and keeps it. LoadUiString reads texts from that DLL, or from the module DllMain
 * records when the load failed. DLLs stay loaded across language changes until
 * FreeLanguageModules, which the handle's destructor also calls.
 */
#include "api/language.h"

#include <memory>

namespace client_ui {
namespace {

constexpr uint32_t kDefaultLanguage = 0x0804;  // Chinese (Simplified)
constexpr WORD kPrimaryLanguageMask = 0x3FF;
constexpr WORD kSubLanguageMask = 0xFC00;
constexpr WORD kPrimaryChinese = 0x04;
constexpr WORD kPrimaryEnglish = 0x09;
constexpr WORD kSubLanguageTraditional = 0x0400;  // sublanguage 1, as in 1028

struct LanguageModuleEntry {
  HMODULE module;
  const wchar_t* file_name;
};

// Indexed by LanguageIndex(): Simplified Chinese, Traditional Chinese, everything else.
LanguageModuleEntry g_language_modules[] = {
    {nullptr, L"quenta_cn.dll"},
    {nullptr, L"quenta_tw.dll"},
    {nullptr, L"quenta_us.dll"},
};

HINSTANCE g_library_module = nullptr;
std::shared_ptr<LangResHandle> g_language;

LangResHandle& CurrentLanguage() {
  if (!g_language) g_language = std::make_shared<LangResHandle>(kDefaultLanguage);
  return *g_language;
}

size_t LanguageIndex(uint32_t language_id) {
  const WORD lang_id = LOWORD(language_id);
  // Only the low word counts. 0x0804 has primary 0x04 and sublanguage bits 0x0800, so slot 0;
  // 0x0404 has bits 0x0400, so slot 1; 0x0409 has primary 0x09, so slot 2.
  if ((lang_id & kPrimaryLanguageMask) != kPrimaryChinese) return 2;
  return (lang_id & kSubLanguageMask) == kSubLanguageTraditional ? 1 : 0;
}

}  // namespace

LangResHandle::LangResHandle(uint32_t language_id) : language_id_(language_id) {}

LangResHandle::~LangResHandle() {
  FreeLanguageModules();
}

HINSTANCE LibraryModule() {
  return g_library_module;
}

void SetLibraryModule(HINSTANCE module) {
  g_library_module = module;
}

void SetUiLanguage(uint32_t language_id) {
  if (g_language)
    g_language->set_language_id(language_id);
  else
    g_language = std::make_shared<LangResHandle>(language_id);
}

HMODULE LanguageModule() {
  LanguageModuleEntry& entry = g_language_modules[LanguageIndex(CurrentLanguage().language_id())];
  if (!entry.module) {
    // The ordinary search order: the client's folder first, where the DLLs are installed.
    entry.module = LoadLibraryExW(entry.file_name, nullptr, 0);
    if (!entry.module) {
      OutputDebugStringW(L"failed to load library.");
    }
  }
  return entry.module;
}

void LoadUiString(UINT id, wchar_t (&buffer)[kUiStringChars]) {
  ZeroMemory(buffer, sizeof(buffer));
  HMODULE module = LanguageModule();
  LoadStringW(module ? module : g_library_module, id, buffer, kUiStringChars);
}

bool IsEnglishUi() {
  // Reads g_language without creating it, unlike CurrentLanguage.
  const uint32_t language_id = g_language ? g_language->language_id() : kDefaultLanguage;
  return (language_id & kPrimaryLanguageMask) == kPrimaryEnglish;
}

void FreeLanguageModules() {
  for (LanguageModuleEntry& entry : g_language_modules) {
    if (entry.module) {
      FreeLibrary(entry.module);
      entry.module = nullptr;
    }
  }
}

}  // namespace client_ui
