#pragma once
// Where skins and images come from: the process-wide instance module, resource folder
// and resource zip of CPaintManagerUI, and the reading of one resource by name.

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace DuiLib {

class ZipArchive;

class ResourceStore {
 public:
  static ResourceStore& Instance();

  HINSTANCE instance() const { return instance_; }
  void set_instance(HINSTANCE instance) { instance_ = instance; }
  // The instance module's folder with a trailing backslash.
  std::wstring InstancePath() const;

  const std::wstring& folder() const { return folder_; }
  void set_folder(const std::wstring& folder) { folder_ = folder; }

  const std::wstring& zip_path() const { return zip_path_; }
  void SetZip(const std::wstring& path, bool keep_open, const std::wstring& password);

  // Reads a resource: an absolute path from disk, otherwise a name relative to the
  // resource folder, from the zip when one is set. On failure *error says why.
  bool Read(const std::wstring& name, std::vector<uint8_t>* data, std::wstring* error);
  // Reads a resource of the instance module (FindResource with a name and a type).
  bool ReadModuleResource(const wchar_t* name, const wchar_t* type, std::vector<uint8_t>* data,
                          std::wstring* error);

 private:
  ResourceStore();
  ~ResourceStore();
  bool ReadFromZip(const std::wstring& name, std::vector<uint8_t>* data, std::wstring* error);

  HINSTANCE instance_ = nullptr;
  std::wstring folder_;
  std::wstring zip_path_;
  std::string zip_password_;  // UTF-8, as zip tools encrypt with the typed bytes
  bool keep_zip_open_ = false;
  // The directory of zip_path_ once read; its file stays open with keep_zip_open_.
  std::unique_ptr<ZipArchive> open_zip_;
};

}  // namespace DuiLib
