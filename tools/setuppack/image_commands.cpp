// image and uninstaller: putting payloads into an installer image.

#include <string>

#include "command_support.h"
#include "commands.h"
#include "console_output.h"
#include "payload/catalog/uninstaller_image.h"
#include "payload/combined/file_bytes.h"
#include "payload/combined/scoped_work_path.h"
#include "payload/resources/image_resource.h"
#include "payload/resources/payload_pack.h"
#include "payload/resources/payload_paths.h"

namespace setuppack {
namespace {

// An absent option comes back empty, and AbsoluteFolder keeps it empty for the callers to test. A
// folder path that is too long also comes back empty and gets the same "required" message.
std::wstring Value(const CommandLine& line, const wchar_t* name) {
  const auto found = line.values.find(name);
  return found == line.values.end() ? L"" : found->second;
}

// Resources can only be replaced, so an image without all three cannot be made into an
// installer: say which one it lacks before anything is changed.
int CheckImage(const CommandLine& line, const std::wstring& image, const std::wstring& seven_zip) {
  // Both image and uninstaller need 7z.dll, so it is checked here along with the image.
  if (!IsExistingFile(image)) return Fail(line, L"no such image: " + image);
  if (!IsExistingFile(seven_zip))
    return Fail(line, L"7z.dll not found (give --7z PATH): " + seven_zip);
  // The three resources in the order they are checked; the first one missing is named in the
  // message.
  const struct {
    const wchar_t* type;
    int identifier;
  } resources[] = {{setup::kEngineResourceType, setup::kEngineResourceId},
                   {setup::kArchiverResourceType, setup::kArchiverResourceId},
                   {setup::kStorageResourceType, setup::kStorageResourceId}};
  for (const auto& resource : resources) {
    if (!setup::ImageHasResource(image.c_str(), resource.type, resource.identifier)) {
      return Fail(line, image + L" lacks the \"" + resource.type + L"\" resource " +
                            std::to_wstring(resource.identifier) +
                            L" (language 1033); installer images carry placeholders of all three");
    }
  }
  return kExitOk;
}

bool MakePaths(const std::wstring& folder, const std::wstring& image, const std::wstring& seven_zip,
               setup::PayloadPaths* paths) {
  // Both commands build their payload paths through this one call; the fourth argument is null at
  // every call here.
  return setup::MakePayloadPaths(folder.c_str(), image.c_str(), seven_zip.c_str(), nullptr, paths);
}

}  // namespace

int RunImage(const CommandLine& line) {
  if (line.positionals.size() != 1) return UsageError(line, L"expects IMAGE");
  const std::wstring ui = AbsoluteFolder(Value(line, L"ui"));
  const std::wstring client = AbsoluteFolder(Value(line, L"client"));
  const std::wstring image = AbsolutePath(line.positionals[0]);
  // The folders are checked before the image, so "image --ui src src" reports the missing --client
  // first.
  if (ui.empty() || client.empty())
    return UsageError(line, L"--ui FOLDER and --client FOLDER are required");
  if (image.empty()) return UsageError(line, L"IMAGE path is longer than 259 characters");
  if (!IsExistingFolder(ui)) return Fail(line, L"no such folder: " + ui);
  if (!IsExistingFolder(client)) return Fail(line, L"no such folder: " + client);
  const std::wstring seven_zip = SevenZipDll(line);
  const int checked = CheckImage(line, image, seven_zip);
  if (checked != kExitOk) return checked;

  // The --password flag changes only how the "ARCHIVER" payload is packed.
  const bool encrypt = line.flags.count(L"password") != 0;
  // Both payloads go into a work copy first, so a failure of either leaves the image as
  // it was.
  const setup::ScopedWorkFile work(L".exe");
  setup::PayloadPaths ui_paths;
  setup::PayloadPaths client_paths;
  // All four steps share one message. ui_paths and client_paths both point at the work copy, not
  // at the image.
  if (!work.valid() || !setup::CopyFileChecked(image.c_str(), work.path()) ||
      !MakePaths(ui, work.path(), seven_zip, &ui_paths) ||
      !MakePaths(client, work.path(), seven_zip, &client_paths)) {
    return Fail(line, L"could not copy " + image + L" to a work file");
  }
  // "UIENGINE" goes in before "ARCHIVER". A failure of either returns before the copy back, so the
  // image keeps its original bytes.
  if (!setup::PackEngineResource(ui_paths)) {
    return Fail(line, L"could not put " + ui +
                          L" into \"UIENGINE\" (a file could not be "
                          L"read whole); " +
                          image + L" is unchanged");
  }
  if (!setup::PackArchivePayload(client_paths, encrypt)) {
    return Fail(line, L"could not put " + client +
                          L" into \"ARCHIVER\" (a file could not be "
                          L"read whole); " +
                          image + L" is unchanged");
  }
  // This is the only step that overwrites the image, by copying the filled work file over it.
  if (!setup::CopyFileChecked(work.path(), image.c_str())) {
    return Fail(line, L"could not write " + image);
  }
  PrintOut(image + L": \"UIENGINE\" from " + ui + L" (method 1), \"ARCHIVER\" from " + client +
           (encrypt ? L" (method 2, encrypted payload)" : L" (method 2)") +
           L", \"STORAGE\" empty\n");
  return kExitOk;
}

int RunUninstaller(const CommandLine& line) {
  if (line.positionals.size() != 1) return UsageError(line, L"expects IMAGE");
  const std::wstring installed = AbsoluteFolder(Value(line, L"installed"));
  const std::wstring image = AbsolutePath(line.positionals[0]);
  if (installed.empty()) return UsageError(line, L"--installed FOLDER is required");
  if (image.empty()) return UsageError(line, L"IMAGE path is longer than 259 characters");
  if (!IsExistingFolder(installed)) return Fail(line, L"no such folder: " + installed);
  const std::wstring seven_zip = SevenZipDll(line);
  const int checked = CheckImage(line, image, seven_zip);
  if (checked != kExitOk) return checked;

  // Unlike image, the catalog is packed straight into IMAGE, with no work copy.
  setup::PayloadPaths paths;
  // The folder and image were already checked to exist, so a failure here is put down to path
  // length and reported as a usage error.
  if (!MakePaths(installed, image, seven_zip, &paths)) {
    return UsageError(line, L"a path is longer than 259 characters");
  }
  if (!setup::PackUninstallCatalog(paths)) {
    return Fail(line, L"could not put the catalog of " + installed + L" into " + image);
  }
  PrintOut(image + L": \"ARCHIVER\" holds the uninstall catalog of " + installed + L"\n");
  return kExitOk;
}

}  // namespace setuppack
