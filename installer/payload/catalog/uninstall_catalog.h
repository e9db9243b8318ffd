#pragma once
// The uninstall catalog "cc_uninst_file_catalog": a headerless run of 1112-byte records,
// one per file of an installed folder, so a later run can remove exactly those files.

#include <cstdint>
#include <functional>
#include <vector>

#include "util/file_tree.h"

namespace setup {

constexpr wchar_t kUninstallCatalogName[] = L"cc_uninst_file_catalog";

// A listing entry whose path part holds the path relative to the listed folder (empty
// when the file's path does not contain the folder's). The stored record is the listing
// record itself.
using CatalogRecord = ListedFile;
using CatalogRecords = std::vector<CatalogRecord>;
constexpr std::uint32_t kCatalogRecordSize = sizeof(CatalogRecord);

// The most records a catalog read into memory may hold (about 73 MB of records): far
// beyond any installed folder, and within what a 32-bit process can hold at once.
constexpr std::uint32_t kMaxCatalogRecords = 65536;

// Receives one record at a time; answers false to stop the walk.
using CatalogRecordVisitor = std::function<bool(const CatalogRecord& record)>;

// Lists `folder` and writes destination + "cc_uninst_file_catalog" (folders created as
// needed, an older catalog replaced). 1 when every record was written.
int WriteUninstallCatalog(const wchar_t* folder, const wchar_t* destination);

// Empties `records`, then reads folder + "cc_uninst_file_catalog". 1 when the whole
// catalog was read; after a short read, 0 with the records read so far; 0 with no
// records for a catalog of more than kMaxCatalogRecords records.
int ReadUninstallCatalog(const wchar_t* folder, CatalogRecords* records);

// Reads a catalog file at any path, as ReadUninstallCatalog does. Trailing bytes that do
// not fill a record are ignored. Records are kept as stored, whatever their paths say;
// only their text fields are terminated inside their buffers.
int ReadCatalogFile(const wchar_t* path, CatalogRecords* records);

// Reads a catalog file of any length one record at a time, handing each to `visit`
// (text fields terminated as above); nothing is gathered. 1 when every record was read
// and visited, 0 when the file cannot be read, a read falls short or `visit` stops.
int ForEachCatalogRecord(const wchar_t* path, const CatalogRecordVisitor& visit);

}  // namespace setup
