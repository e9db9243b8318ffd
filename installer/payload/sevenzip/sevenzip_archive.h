#pragma once
// One 7z archive file, worked on through the archive library: queue files and write a
// new archive, extract all, chosen or named items into a folder, list the items.
// Operations answer 0 on success and 1 on failure.

#include <cstdint>
#include <string>
#include <vector>

#include "payload/sevenzip/archive_item.h"
#include "util/path_buffer.h"
#include "util/path_length.h"

namespace setup {

// Every archive is opened with this password; archives without encryption ignore it.
constexpr wchar_t kPayloadPassword[] = L"274QX";

// The last offset at which the archive's signature may start (after a stub).
constexpr std::uint64_t kMaxSignatureSearch = 8388608;

// Passed as the count of ExtractItems, with no indices, to extract every item.
constexpr std::uint32_t kAllItems = 0xFFFFFFFF;

struct ArchiveListing {
  wchar_t item_path[kMaxPathChars];  // a longer item path fails the listing
  std::uint32_t size;                // 0xFFFFFFFF for anything larger
};

class CSevenZipArchive {
 public:
  // Copies both paths; nothing touches the disk. A path too long for the installer's
  // buffers is refused, not cut: every operation then answers 1.
  CSevenZipArchive(const wchar_t* path, const wchar_t* seven_zip_path);
  CSevenZipArchive(const CSevenZipArchive&) = delete;
  CSevenZipArchive& operator=(const CSevenZipArchive&) = delete;

  // Queues the file `source_path` (not a folder) under `item_path`; when `commit` is
  // nonzero, then writes the archive (CommitItems).
  int AddItem(const wchar_t* source_path, const wchar_t* item_path, int commit);

  // Writes a new archive at the archive path from every item queued so far (the queue is
  // kept, so a second commit writes them all again). Loads the library when needed. A
  // source that can no longer be read is left out of the archive and fails the commit.
  int CommitItems();

  // Makes later commits encrypt the items' data with `password` (null or empty: no
  // encryption) and, with `encrypt_headers`, the item names too.
  void SetWritePassword(const wchar_t* password, bool encrypt_headers);

  // Extracts the items at `indices` (any order), or every item when `indices` is null
  // and `count` is kAllItems, below `destination`, which is created when missing (its
  // parent must exist). The library must already be loaded. Fails when any item fails:
  // damaged data, a wrong password, a path that would leave the destination (skipped),
  // a path that would not fit the installer's path buffers (skipped), or an index past
  // the last item (ignored); the other items are still extracted.
  int ExtractItems(const wchar_t* destination, const std::uint32_t* indices, std::uint32_t count);

  // Extracts the items whose paths equal one of `names` exactly (case-sensitive); no
  // match extracts nothing and answers 0. Loads the library when needed.
  int ExtractNamed(const wchar_t* destination, const std::vector<std::wstring>& names);

  // Replaces `listings` with one entry per item, in archive order. Loads the library
  // when needed. An item path too long for the listing fails it (nothing is listed).
  int ListItems(std::vector<ArchiveListing>* listings);

  const wchar_t* seven_zip_path() const { return seven_zip_path_.c_str(); }

 private:
  PathBuffer path_;
  PathBuffer seven_zip_path_;
  bool paths_fit_ = false;
  std::vector<ArchiveItem> items_;
  std::wstring write_password_;
  bool encrypt_headers_ = false;
};

}  // namespace setup
