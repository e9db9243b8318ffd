/*
 * Tests win::ComObject through a class that implements two test-only interfaces. The class is held
 * by a ComPtr of one interface, and the test queries the other interface and IUnknown through it.
 * It checks that a refused interface and a null out-pointer are answered, and that releasing the
 * last reference destroys the object. Each interface gets its identifier from a specialization of
 * win::InterfaceId.
 */
#include "win/com_object.h"

#include <gtest/gtest.h>

#include "win/com_ptr.h"

namespace {

// Two small interfaces of our own, with identifiers of their own.
struct IFirst : public IUnknown {
  virtual int STDMETHODCALLTYPE First() = 0;
};
struct ISecond : public IUnknown {
  virtual int STDMETHODCALLTYPE Second() = 0;
};
constexpr IID kIidFirst = {0x1f2e3d4c, 0x1111, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 1}};
constexpr IID kIidSecond = {0x1f2e3d4c, 0x2222, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 2}};

}  // namespace

// The specializations must be declared in namespace win, outside the anonymous namespace; they
// return the constants above by reference.
template <>
struct win::InterfaceId<IFirst> {
  static const IID& value() { return kIidFirst; }
};
template <>
struct win::InterfaceId<ISecond> {
  static const IID& value() { return kIidSecond; }
};

namespace {

class CBoth final : public win::ComObject<IFirst, ISecond> {
 public:
  explicit CBoth(bool* deleted) : deleted_(deleted) {}
  int STDMETHODCALLTYPE First() override { return 1; }
  int STDMETHODCALLTYPE Second() override { return 2; }

 private:
  // The destructor is private, so the object cannot be deleted through a CBoth pointer. The flag
  // it sets shows when the last release ended the object.
  ~CBoth() override { *deleted_ = true; }
  bool* deleted_;
};

TEST(ComObjectTest, AnswersTheListedInterfacesAndDeletesOnTheLastRelease) {
  bool deleted = false;
  {
    win::ComPtr<IFirst> first(new CBoth(&deleted));
    win::ComPtr<ISecond> second;
    ASSERT_EQ(S_OK, first->QueryInterface(kIidSecond, second.ReceiveVoid()));
    EXPECT_EQ(2, second->Second());

    win::ComPtr<IUnknown> unknown;
    ASSERT_EQ(S_OK, second->QueryInterface(IID_IUnknown, unknown.ReceiveVoid()));
    // IUnknown is the same object whichever interface it is asked from.
    EXPECT_EQ(static_cast<IUnknown*>(first.get()), unknown.get());

    // The pointer starts non-null, so the check below proves that a refused query writes null into
    // it.
    void* other = &deleted;
    EXPECT_EQ(E_NOINTERFACE, first->QueryInterface(IID_IClassFactory, &other));
    EXPECT_EQ(nullptr, other);
    EXPECT_EQ(E_POINTER, first->QueryInterface(kIidFirst, nullptr));
    // The object still lives here because three ComPtrs hold references to it.
    EXPECT_FALSE(deleted);
  }
  // Leaving the block releases all three ComPtrs, and the last release deletes the object.
  EXPECT_TRUE(deleted);
}

}  // namespace
