/*
 * Makes the given module the UI framework's instance and opens the password-protected skin zip in
 * that module's folder, but only when no instance has been set yet.
 */
#include "api/startup.h"

#include <UIlib.h>

namespace client_ui {
namespace {

// The skin zip's fixed password.
constexpr wchar_t kSkinZipPassword[] = L"Qm7Harbor!Tessel_line2049";
constexpr wchar_t kSkinZipName[] = L"packres";

}  // namespace

void EnsureUiInitialized(HINSTANCE instance) {
  if (DuiLib::CPaintManagerUI::GetInstance()) return;
  DuiLib::CPaintManagerUI::SetInstance(instance);
  DuiLib::CDuiString zip_path = DuiLib::CPaintManagerUI::GetInstancePath();
  zip_path += kSkinZipName;
  DuiLib::CPaintManagerUI::SetResourceZip(zip_path.GetData(), false, kSkinZipPassword);
}

}  // namespace client_ui
