#pragma once
// The wizard engine's contract. `Parvel.dll` hands out ISetupUIEngine through
// DllGetClassObject and IClassFactory; the engine talks back to the installer only by
// sending or posting the three requests below to the frame window it was given.

#include <windows.h>

#include <unknwn.h>

namespace setup {

// {8DFD400B-383D-4260-AA9A-1C6E6F5E433F}
inline constexpr CLSID CLSID_SetupUIEngine = {
    0x8dfd400b, 0x383d, 0x4260, {0xaa, 0x9a, 0x1c, 0x6e, 0x6f, 0x5e, 0x43, 0x3f}};
// {8BFFE224-DB6B-4EBE-9A80-DC40599FE141}
inline constexpr IID IID_ISetupUIEngine = {
    0x8bffe224, 0xdb6b, 0x4ebe, {0x9a, 0x80, 0xdc, 0x40, 0x59, 0x9f, 0xe1, 0x41}};

inline constexpr wchar_t kEngineLibraryName[] = L"Parvel.dll";

// Requests of the engine to the frame window.
inline constexpr UINT WM_SETUP_INSTALL = WM_USER + 291;  // 1315: run the installation
inline constexpr UINT WM_SETUP_FINISH = WM_USER + 293;   // 1317: end the wizard; lParam: close type
inline constexpr UINT WM_SETUP_QUIT = WM_USER + 295;     // 1319: end the program

// Close types carried by WM_SETUP_FINISH; any other value just closes.
inline constexpr int kCloseTypeStartClient = 1;
inline constexpr int kCloseTypeCancel = 2;

// Setup types handed to Show.
inline constexpr int kSetupTypeNormal = 0;
inline constexpr int kSetupTypeUpgrade = 2;

// The slots are fixed: 0-2 IUnknown, then 3-19 in declaration order. The installer never
// calls slots 5, 6, 10, 14 and 15, which exist only to keep the order.
struct ISetupUIEngine : public IUnknown {
  // Offered every message of the installer's loop; non-zero when the engine handled it.
  virtual BOOL STDMETHODCALLTYPE PreTranslateMessage(MSG* message) = 0;  // 3
  // Once after creation. `frame` is the installer's hidden frame window, the address of
  // the engine's requests; `ui_folder` holds the engine's skins and modules.
  virtual HRESULT STDMETHODCALLTYPE Initialize(HWND frame, LPCWSTR ui_folder) = 0;  // 4
  virtual HRESULT STDMETHODCALLTYPE Unused5() = 0;                                  // 5
  virtual HRESULT STDMETHODCALLTYPE Unused6() = 0;                                  // 6
  // Once after Initialize. `previous_folder`: the earlier installation's folder ending in
  // a backslash, or empty text. `setup_type`: kSetupTypeNormal or kSetupTypeUpgrade.
  virtual HRESULT STDMETHODCALLTYPE Show(HWND frame, LPCWSTR previous_folder,
                                         int setup_type) = 0;  // 7
  virtual HRESULT STDMETHODCALLTYPE OnInstallCancelled() = 0;  // 8
  virtual HRESULT STDMETHODCALLTYPE Close() = 0;               // 9
  virtual HRESULT STDMETHODCALLTYPE Unused10() = 0;            // 10
  // 0..90 while files are extracted, then 95, 98 and 100.
  virtual HRESULT STDMETHODCALLTYPE SetProgress(int percent) = 0;  // 11
  // The file just extracted, without its folder, and its size.
  virtual HRESULT STDMETHODCALLTYPE SetCurrentFile(LPCWSTR file_name,
                                                   ULONGLONG size) = 0;  // 12
  // The chosen install folder, ending in a backslash (callers append file names).
  virtual HRESULT STDMETHODCALLTYPE GetInstallFolder(LPWSTR buffer, int capacity) = 0;  // 13
  virtual HRESULT STDMETHODCALLTYPE Unused14() = 0;                                     // 14
  virtual HRESULT STDMETHODCALLTYPE Unused15() = 0;                                     // 15
  // The user's choices: non-zero when chosen.
  virtual BOOL STDMETHODCALLTYPE IsAutorunSelected() = 0;     // 16
  virtual BOOL STDMETHODCALLTYPE IsEntryKind1Selected() = 0;  // 17
  virtual BOOL STDMETHODCALLTYPE IsEntryKind4Selected() = 0;  // 18
  // A second installer was started: bring the wizard forward.
  virtual HRESULT STDMETHODCALLTYPE Activate() = 0;  // 19
};

}  // namespace setup

// The engine interface's identifier for win::ComObject (common/win/com_object.h), given
// here beside the interface without making the contract depend on that header.
namespace win {
template <typename Interface>
struct InterfaceId;
template <>
struct InterfaceId<setup::ISetupUIEngine> {
  static const IID& value() { return setup::IID_ISetupUIEngine; }
};
}  // namespace win
