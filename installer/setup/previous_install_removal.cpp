#include "setup/previous_install_removal.h"

#include <cwchar>
#include <vector>

#include "payload/catalog/uninstall_catalog.h"
#include "payload/resources/payload_extract.h"
#include "payload/resources/payload_paths.h"
#include "payload/sevenzip/item_path.h"
#include "setup/answering_wait.h"
#include "setup/protected_folders.h"
#include "setup/pump_observers.h"
#include "setup/setup_paths.h"
#include "setup/setup_profile.h"
#include "util/file_system.h"
#include "util/file_tree.h"
#include "util/message_pump.h"
#include "util/path_buffer.h"
#include "util/path_text.h"
#include "util/work_names.h"

namespace setup {
namespace {

std::uint64_t SizeOf(const WIN32_FIND_DATAW& data) {
  return (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

void Notify(IFileFreeEventNotify* sink, const wchar_t* path, std::uint64_t size,
            std::uint64_t total) {
  if (sink) sink->OnFileFree(path, size, total);
}

// The catalog of the earlier installation, restored into a work folder that is removed
// again. Empty when there is none or it could not be read completely.
CatalogRecords LoadCatalog() {
  CatalogRecords records;
  wchar_t work[kMaxPathChars];
  wchar_t image[kMaxPathChars];
  wchar_t seven_zip[kMaxPathChars];
  const CSetupPaths& paths = CSetupPaths::Instance();
  if (!MakeWorkFolderName(work, kMaxPathChars) ||
      !paths.GetUninstallerImage(image, kMaxPathChars) ||
      !paths.GetSevenZipPath(seven_zip, kMaxPathChars)) {
    return records;
  }
  CreateFolderChain(work, PathLength(work));
  PayloadPaths payload;
  if (MakePayloadPaths(work, image, seven_zip, nullptr, &payload)) {
    // Restored from the running installer this is its whole client payload: the frame
    // keeps answering meanwhile.
    bool restored = false;
    RunWhileDispatching([&] { restored = ExtractCatalogPayload(payload) == 1; });
    if (restored && !ReadUninstallCatalog(work, &records)) {
      records.clear();  // a cut catalog would leave files behind; the folder is emptied instead
    }
  }
  DeleteFolderContents(work, PathLength(work), nullptr);
  RemoveFolder(work);
  return records;
}

// The records whose path stays below the earlier folder, with their full paths.
struct Removal {
  const CatalogRecord* record;
  PathBuffer full_path;
};

std::vector<Removal> ContainedRecords(const PathBuffer& folder, const CatalogRecords& records) {
  std::vector<Removal> removals;
  for (const CatalogRecord& record : records) {
    if (!IsContainedItemPath(record.path)) continue;
    Removal removal{&record, folder};
    if (!removal.full_path.Append(record.path)) continue;
    // A folder link inside the installation leads elsewhere: nothing behind it goes.
    if (PassesThroughLink(folder.c_str(), removal.full_path.c_str())) continue;
    removals.push_back(removal);
  }
  return removals;
}

void RemoveByCatalog(const PathBuffer& folder, const CatalogRecords& records,
                     IFileFreeEventNotify* sink) {
  const std::vector<Removal> removals = ContainedRecords(folder, records);
  std::uint64_t total = 0;
  for (const Removal& removal : removals) total += removal.record->findData.nFileSizeLow;
  for (const Removal& removal : removals) {
    PumpTimes(10);
    Notify(sink, removal.full_path.c_str(), removal.record->findData.nFileSizeLow, total);
    DeleteFileIfPresent(removal.full_path.c_str());
  }
  // Folders below the top that held a listed file go entirely; the top folder stays.
  for (const Removal& removal : removals) {
    wchar_t parent[kMaxPathChars];
    if (!FolderPart(removal.full_path.c_str(), parent) ||
        std::wcscmp(parent, folder.c_str()) == 0) {
      continue;
    }
    DeleteFolderContents(parent, PathLength(parent), nullptr);
    RemoveFolder(parent);
  }
}

void EmptyFolder(const PathBuffer& folder, IFileFreeEventNotify* sink) {
  const int length = static_cast<int>(folder.length());
  ListedFiles files;
  if (!ListFilesRecursive(folder.c_str(), &files, PumpOnList)) return;
  std::uint64_t total = 0;
  for (const ListedFile& file : files) total += SizeOf(file.findData);
  for (const ListedFile& file : files) {
    Notify(sink, file.path, SizeOf(file.findData), total);
    // The uninstaller goes last, with the final clearing. The listing descends into folder
    // links; what lies behind one is not the installation's and stays.
    if (std::wcscmp(file.findData.cFileName, CSetupProfile::kUninstallerExe) != 0 &&
        !PassesThroughLink(folder.c_str(), file.path)) {
      DeleteFileIfPresent(file.path);
    }
  }
  DeleteFolderContents(folder.c_str(), length, PumpOnDelete);
}

}  // namespace

int RemovePreviousInstallation(const wchar_t* previous_folder, int length,
                               IFileFreeEventNotify* sink) {
  if (!previous_folder || length <= 0) return 0;
  PathBuffer folder;
  // Joined to catalog paths by concatenation, so it must end in a separator.
  if (!folder.Assign(previous_folder, length) || folder.empty() ||
      !folder.EnsureTrailingSeparator()) {
    return 0;
  }
  // Whatever the registry names, a drive root or a well-known folder loses nothing: the
  // catalog's paths would be taken below it as readily as the emptying would clear it.
  if (FolderIsRoot(folder.c_str(), static_cast<int>(folder.length())) ||
      IsProtectedFolder(folder.c_str())) {
    return 1;
  }
  const CatalogRecords records = LoadCatalog();
  if (!records.empty()) {
    RemoveByCatalog(folder, records, sink);
  } else {
    EmptyFolder(folder, sink);
  }
  return 1;
}

}  // namespace setup
