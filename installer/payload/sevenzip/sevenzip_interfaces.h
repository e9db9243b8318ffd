#pragma once
// Our declarations of the archive library's COM-style interfaces (7z.dll), written from
// their published identifiers and slot orders. Every method is __stdcall: the library is
// built by another compiler, and without it a 32-bit build would call with __thiscall.
// Interface structs hold pure methods only (no destructor, no data, no overloads) so
// their vtables match the library's. Each has its win::InterfaceId at the end of this
// file, so that our objects implement them through win::ComObject.

#include <windows.h>

#include <propidl.h>
#include <unknwn.h>

#include <cstdint>

#include "win/com_object.h"

namespace ThirdParty {

using UInt32 = std::uint32_t;
using Int32 = std::int32_t;
using UInt64 = std::uint64_t;
using Int64 = std::int64_t;

// Interface identifiers share {23170F69-40C1-278A-0000-00GG00MM0000}: group, then member.
constexpr GUID MakeArchiveIid(std::uint8_t group, std::uint8_t member) {
  return GUID{0x23170F69, 0x40C1, 0x278A, {0x00, 0x00, 0x00, group, 0x00, member, 0x00, 0x00}};
}

// The 7z format's class: {23170F69-40C1-278A-1000-000110070000}.
inline constexpr GUID kClsid7zFormat = {
    0x23170F69, 0x40C1, 0x278A, {0x10, 0x00, 0x00, 0x01, 0x10, 0x07, 0x00, 0x00}};

inline constexpr GUID kIidProgress = MakeArchiveIid(0x00, 0x05);
inline constexpr GUID kIidSequentialInStream = MakeArchiveIid(0x03, 0x01);
inline constexpr GUID kIidSequentialOutStream = MakeArchiveIid(0x03, 0x02);
inline constexpr GUID kIidInStream = MakeArchiveIid(0x03, 0x03);
inline constexpr GUID kIidOutStream = MakeArchiveIid(0x03, 0x04);
inline constexpr GUID kIidStreamGetSize = MakeArchiveIid(0x03, 0x06);
inline constexpr GUID kIidStreamGetProps = MakeArchiveIid(0x03, 0x08);
inline constexpr GUID kIidStreamGetProps2 = MakeArchiveIid(0x03, 0x09);
inline constexpr GUID kIidCryptoGetTextPassword = MakeArchiveIid(0x05, 0x10);
inline constexpr GUID kIidCryptoGetTextPassword2 = MakeArchiveIid(0x05, 0x11);
inline constexpr GUID kIidSetProperties = MakeArchiveIid(0x06, 0x03);
inline constexpr GUID kIidArchiveOpenCallback = MakeArchiveIid(0x06, 0x10);
inline constexpr GUID kIidArchiveExtractCallback = MakeArchiveIid(0x06, 0x20);
inline constexpr GUID kIidInArchive = MakeArchiveIid(0x06, 0x60);
inline constexpr GUID kIidArchiveUpdateCallback = MakeArchiveIid(0x06, 0x80);
inline constexpr GUID kIidArchiveUpdateCallback2 = MakeArchiveIid(0x06, 0x82);
inline constexpr GUID kIidOutArchive = MakeArchiveIid(0x06, 0xA0);

// Item property identifiers.
enum ItemPropId : PROPID {
  kpidPath = 3,
  kpidName = 4,
  kpidIsDir = 6,
  kpidSize = 7,
  kpidAttrib = 9,
  kpidCTime = 10,
  kpidATime = 11,
  kpidMTime = 12,
  kpidIsAnti = 21,
};

// What the library wants done with an item handed to IArchiveExtractCallback.
enum AskMode : Int32 { kAskExtract = 0, kAskTest = 1, kAskSkip = 2, kAskReadExternal = 3 };

// Per-item results of extraction and update; anything but kOpResultOk is a failed item.
enum OperationResult : Int32 {
  kOpResultOk = 0,
  kOpResultUnsupportedMethod = 1,
  kOpResultDataError = 2,
  kOpResultCrcError = 3,
  kOpResultUnavailable = 4,
  kOpResultUnexpectedEnd = 5,
  kOpResultDataAfterEnd = 6,
  kOpResultIsNotArc = 7,
  kOpResultHeadersError = 8,
  kOpResultWrongPassword = 9,
};

// What IStreamGetProps2 fills: 64 bytes, laid out as the library expects.
struct StreamFileProps {
  UInt64 size;
  UInt64 volume_id;
  UInt64 file_id_low;
  UInt64 file_id_high;
  UInt32 num_links;
  UInt32 attributes;
  FILETIME creation_time;
  FILETIME last_access_time;
  FILETIME last_write_time;
};
static_assert(sizeof(StreamFileProps) == 64, "StreamFileProps crosses the library boundary");

struct IProgress : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE SetTotal(UInt64 total) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetCompleted(const UInt64* completed) = 0;
};

struct ISequentialInStream : public IUnknown {
  // A partial read is allowed; 0 bytes read means the end of the stream.
  virtual HRESULT STDMETHODCALLTYPE Read(void* data, UInt32 size, UInt32* processed) = 0;
};

struct ISequentialOutStream : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Write(const void* data, UInt32 size, UInt32* processed) = 0;
};

struct IInStream : public ISequentialInStream {
  virtual HRESULT STDMETHODCALLTYPE Seek(Int64 offset, UInt32 origin, UInt64* newPosition) = 0;
};

struct IOutStream : public ISequentialOutStream {
  virtual HRESULT STDMETHODCALLTYPE Seek(Int64 offset, UInt32 origin, UInt64* newPosition) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetSize(UInt64 newSize) = 0;
};

struct IStreamGetSize : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetSize(UInt64* size) = 0;
};

struct IStreamGetProps : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetProps(UInt64* size, FILETIME* creation_time,
                                             FILETIME* last_access_time, FILETIME* last_write_time,
                                             UInt32* attributes) = 0;
};

struct IStreamGetProps2 : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetProps2(StreamFileProps* props) = 0;
};

struct ICryptoGetTextPassword : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE CryptoGetTextPassword(BSTR* password) = 0;
};

struct ICryptoGetTextPassword2 : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE CryptoGetTextPassword2(Int32* passwordIsDefined,
                                                           BSTR* password) = 0;
};

struct IArchiveOpenCallback : public IUnknown {
  // Either pointer may be null.
  virtual HRESULT STDMETHODCALLTYPE SetTotal(const UInt64* files, const UInt64* bytes) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetCompleted(const UInt64* files, const UInt64* bytes) = 0;
};

struct IArchiveExtractCallback : public IProgress {
  virtual HRESULT STDMETHODCALLTYPE GetStream(UInt32 index, ISequentialOutStream** outStream,
                                              Int32 askMode) = 0;
  virtual HRESULT STDMETHODCALLTYPE PrepareOperation(Int32 askMode) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetOperationResult(Int32 result) = 0;
};

struct IInArchive : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Open(IInStream* stream, const UInt64* maxCheckStartPosition,
                                         IArchiveOpenCallback* callback) = 0;
  virtual HRESULT STDMETHODCALLTYPE Close() = 0;
  virtual HRESULT STDMETHODCALLTYPE GetNumberOfItems(UInt32* count) = 0;
  // No bounds check: `index` must be below GetNumberOfItems.
  virtual HRESULT STDMETHODCALLTYPE GetProperty(UInt32 index, PROPID propId,
                                                PROPVARIANT* value) = 0;
  // `indices` ascending, or null with count 0xFFFFFFFF for every item.
  virtual HRESULT STDMETHODCALLTYPE Extract(const UInt32* indices, UInt32 count, Int32 testMode,
                                            IArchiveExtractCallback* callback) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetArchiveProperty(PROPID propId, PROPVARIANT* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetNumberOfProperties(UInt32* count) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetPropertyInfo(UInt32 index, BSTR* name, PROPID* propId,
                                                    VARTYPE* type) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetNumberOfArchiveProperties(UInt32* count) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetArchivePropertyInfo(UInt32 index, BSTR* name, PROPID* propId,
                                                           VARTYPE* type) = 0;
};

struct IArchiveUpdateCallback : public IProgress {
  virtual HRESULT STDMETHODCALLTYPE GetUpdateItemInfo(UInt32 index, Int32* newData,
                                                      Int32* newProperties,
                                                      UInt32* indexInArchive) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetProperty(UInt32 index, PROPID propId,
                                                PROPVARIANT* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetStream(UInt32 index, ISequentialInStream** inStream) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetOperationResult(Int32 result) = 0;
};

struct IArchiveUpdateCallback2 : public IArchiveUpdateCallback {
  virtual HRESULT STDMETHODCALLTYPE GetVolumeSize(UInt32 index, UInt64* size) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetVolumeStream(UInt32 index,
                                                    ISequentialOutStream** volumeStream) = 0;
};

struct IOutArchive : public IUnknown {
  // `stream` must also answer IOutStream: the writer seeks back to finish the header.
  virtual HRESULT STDMETHODCALLTYPE UpdateItems(ISequentialOutStream* stream, UInt32 count,
                                                IArchiveUpdateCallback* callback) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetFileTimeType(UInt32* type) = 0;
};

// Asked of an IOutArchive for writer settings such as "x" (level) or "he" (header
// encryption).
struct ISetProperties : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE SetProperties(const wchar_t* const* names,
                                                  const PROPVARIANT* values, UInt32 count) = 0;
};

}  // namespace ThirdParty

namespace win {

#define ZORQ_ARCHIVE_INTERFACE_ID(Interface, iid)         \
  template <>                                             \
  struct InterfaceId<ThirdParty::Interface> {             \
    static const IID& value() { return ThirdParty::iid; } \
  };

ZORQ_ARCHIVE_INTERFACE_ID(IProgress, kIidProgress)
ZORQ_ARCHIVE_INTERFACE_ID(ISequentialInStream, kIidSequentialInStream)
ZORQ_ARCHIVE_INTERFACE_ID(ISequentialOutStream, kIidSequentialOutStream)
ZORQ_ARCHIVE_INTERFACE_ID(IInStream, kIidInStream)
ZORQ_ARCHIVE_INTERFACE_ID(IOutStream, kIidOutStream)
ZORQ_ARCHIVE_INTERFACE_ID(IStreamGetSize, kIidStreamGetSize)
ZORQ_ARCHIVE_INTERFACE_ID(IStreamGetProps, kIidStreamGetProps)
ZORQ_ARCHIVE_INTERFACE_ID(IStreamGetProps2, kIidStreamGetProps2)
ZORQ_ARCHIVE_INTERFACE_ID(ICryptoGetTextPassword, kIidCryptoGetTextPassword)
ZORQ_ARCHIVE_INTERFACE_ID(ICryptoGetTextPassword2, kIidCryptoGetTextPassword2)
ZORQ_ARCHIVE_INTERFACE_ID(IArchiveOpenCallback, kIidArchiveOpenCallback)
ZORQ_ARCHIVE_INTERFACE_ID(IArchiveExtractCallback, kIidArchiveExtractCallback)
ZORQ_ARCHIVE_INTERFACE_ID(IInArchive, kIidInArchive)
ZORQ_ARCHIVE_INTERFACE_ID(IArchiveUpdateCallback, kIidArchiveUpdateCallback)
ZORQ_ARCHIVE_INTERFACE_ID(IArchiveUpdateCallback2, kIidArchiveUpdateCallback2)
ZORQ_ARCHIVE_INTERFACE_ID(IOutArchive, kIidOutArchive)
ZORQ_ARCHIVE_INTERFACE_ID(ISetProperties, kIidSetProperties)

#undef ZORQ_ARCHIVE_INTERFACE_ID

}  // namespace win
