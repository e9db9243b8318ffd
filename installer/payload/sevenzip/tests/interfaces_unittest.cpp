/*
 * Checks QueryInterface on every stream and callback object against one table of interface
 * identifiers. Each object must hand out exactly its own interfaces, with IUnknown always among
 * them and all of them sharing one IUnknown identity. Any other identifier must fail with
 * E_NOINTERFACE and leave the pointer null. A case row names an object and the identifiers it
 * answers besides IUnknown.
 */
#include <gtest/gtest.h>

#include <vector>

#include "payload/sevenzip/archive_extract_callback.h"
#include "payload/sevenzip/archive_open_callback.h"
#include "payload/sevenzip/archive_update_callback.h"
#include "payload/sevenzip/in_file_stream.h"
#include "payload/sevenzip/out_file_stream.h"
#include "win/com_ptr.h"

namespace ThirdParty {
namespace {

using win::ComPtr;

// Every interface identifier the library knows or asks our objects for.
const std::vector<GUID> kEveryIid = {
    IID_IUnknown,
    kIidProgress,
    kIidSequentialInStream,
    kIidSequentialOutStream,
    kIidInStream,
    kIidOutStream,
    kIidStreamGetSize,
    kIidStreamGetProps,
    kIidStreamGetProps2,
    kIidCryptoGetTextPassword,
    kIidCryptoGetTextPassword2,
    kIidSetProperties,
    kIidArchiveOpenCallback,
    kIidArchiveExtractCallback,
    kIidInArchive,
    kIidArchiveUpdateCallback,
    kIidArchiveUpdateCallback2,
    kIidOutArchive,
    MakeArchiveIid(0x04, 0x04),  // compress progress
    MakeArchiveIid(0x06, 0x22),  // extract messages
    MakeArchiveIid(0x06, 0x83),  // update file callback
    MakeArchiveIid(0x03, 0x10),  // stream restriction
};

bool Contains(const std::vector<GUID>& iids, const GUID& iid) {
  for (const GUID& listed : iids) {
    if (listed == iid) return true;
  }
  return false;
}

// Each object answers exactly its interfaces (and IUnknown, always the same pointer), and
// every answer holds a reference of its own.
void ExpectAnswers(IUnknown* object, const std::vector<GUID>& answered) {
  // The pointer returned for IUnknown is the identity every other answer must reduce to.
  ComPtr<IUnknown> identity;
  ASSERT_EQ(object->QueryInterface(IID_IUnknown, identity.ReceiveVoid()), S_OK);
  for (const GUID& iid : kEveryIid) {
    ComPtr<IUnknown> answer;
    const HRESULT result = object->QueryInterface(iid, answer.ReceiveVoid());
    // IUnknown is expected from every object, so it is not repeated in the case rows.
    if (iid == IID_IUnknown || Contains(answered, iid)) {
      EXPECT_EQ(result, S_OK);
      ASSERT_TRUE(answer);
      ComPtr<IUnknown> same;
      ASSERT_EQ(answer->QueryInterface(IID_IUnknown, same.ReceiveVoid()), S_OK);
      // Going back to IUnknown through any interface must give the same pointer, which COM uses to
      // tell objects apart.
      EXPECT_EQ(same.get(), identity.get());
    } else {
      EXPECT_EQ(result, E_NOINTERFACE);
      EXPECT_FALSE(answer);
    }
  }
  // A null output pointer is refused instead of written through.
  EXPECT_EQ(object->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
}

TEST(ArchiveObjectsTest, AnswerExactlyTheirInterfaces) {
  // The update callback is constructed from a pointer to an item list; an empty one is enough for
  // asking about interfaces.
  const std::vector<setup::ArchiveItem> items;
  struct Case {
    const char* name;
    ComPtr<IUnknown> object;
    std::vector<GUID> answered;
  };
  // Each object is cast to one of its interfaces before conversion to IUnknown, so the conversion
  // follows a single base.
  const Case cases[] = {
      {"in stream",
       ComPtr<IUnknown>(static_cast<IInStream*>(new CInFileStream)),
       {kIidSequentialInStream, kIidInStream, kIidStreamGetSize, kIidStreamGetProps,
        kIidStreamGetProps2}},
      {"out stream",
       ComPtr<IUnknown>(static_cast<IOutStream*>(new COutFileStream)),
       {kIidSequentialOutStream, kIidOutStream}},
      {"open callback",
       ComPtr<IUnknown>(static_cast<IArchiveOpenCallback*>(new CArchiveOpenCallback)),
       {kIidArchiveOpenCallback, kIidCryptoGetTextPassword}},
      {"extract callback",
       ComPtr<IUnknown>(
           static_cast<IArchiveExtractCallback*>(new CArchiveExtractCallback(nullptr, L"x"))),
       {kIidArchiveExtractCallback, kIidCryptoGetTextPassword}},
      {"update callback",
       ComPtr<IUnknown>(static_cast<IArchiveUpdateCallback2*>(new CArchiveUpdateCallback(&items))),
       {kIidArchiveUpdateCallback, kIidArchiveUpdateCallback2, kIidCryptoGetTextPassword2}},
  };
  for (const Case& c : cases) {
    // SCOPED_TRACE names the object in any failure reported inside ExpectAnswers.
    SCOPED_TRACE(c.name);
    ExpectAnswers(c.object.get(), c.answered);
  }
}

}  // namespace
}  // namespace ThirdParty
