#pragma once
// The product's fixed values and the file paths derived from an install folder. Folders
// carry their trailing backslash and are joined to file names by plain concatenation.

namespace setup {

class CSetupProfile {
 public:
  static constexpr const wchar_t* kProductName = L"Lumeno";
  static constexpr const wchar_t* kClientExe = L"Lumeno.exe";
  // The executable name of earlier releases; launch entries may still carry it.
  static constexpr const wchar_t* kLegacyClientExe = L"ZorqClient.exe";
  static constexpr const wchar_t* kVersion = L"1.0.0.1";
  static constexpr const wchar_t* kUninstallerExe = L"Uninst.exe";
  static constexpr const wchar_t* kUrlProtocol = L"zorqc";
  static constexpr const wchar_t* kPublisherUrl = L"https://www.zorq-tutoring.cn";  // 28
  static constexpr const wchar_t* kPublisher = L"Zorq Online Tutoring Ltd.";        // 25

  // folder + "Lumeno.exe" into `out` (capacity characters); 0 when it does not fit, and
  // `out` then holds empty text.
  int IconPath(const wchar_t* folder, wchar_t* out, int capacity) const;
  // folder + "Uninst.exe", likewise.
  int UninstallCommand(const wchar_t* folder, wchar_t* out, int capacity) const;
};

// folder + name into `out`; 0 (and empty text) for missing arguments or when the result
// with its terminator exceeds capacity.
int JoinFolderAndName(const wchar_t* folder, const wchar_t* name, wchar_t* out, int capacity);

}  // namespace setup
