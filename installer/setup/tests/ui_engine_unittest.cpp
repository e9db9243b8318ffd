// The engine contract is binary: Parvel.dll is built apart from the installer, so the
// slot of every operation and the identifiers must stay exactly as published.

#include "engine/ui_engine.h"

#include <gtest/gtest.h>

#include <string>

namespace setup {
namespace {

// Records which operation a call reached.
class SlotRecorder : public ISetupUIEngine {
 public:
  // Name of the operation the latest call reached, read back by CallSlot.
  std::string last;

  // Slots 0 to 2 belong to IUnknown; the table below starts at 3, so these three are never reached
  // through CallSlot.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override { return Note("QI"); }
  ULONG STDMETHODCALLTYPE AddRef() override { return Note("AddRef"); }
  ULONG STDMETHODCALLTYPE Release() override { return Note("Release"); }
  BOOL STDMETHODCALLTYPE PreTranslateMessage(MSG*) override { return Note("PreTranslate"); }
  HRESULT STDMETHODCALLTYPE Initialize(HWND, LPCWSTR) override { return Note("Initialize"); }
  // Placeholders hold slots 5 and 6 so later operations keep their positions; each records its
  // slot number.
  HRESULT STDMETHODCALLTYPE Unused5() override { return Note("5"); }
  HRESULT STDMETHODCALLTYPE Unused6() override { return Note("6"); }
  HRESULT STDMETHODCALLTYPE Show(HWND, LPCWSTR, int) override { return Note("Show"); }
  HRESULT STDMETHODCALLTYPE OnInstallCancelled() override { return Note("Cancelled"); }
  HRESULT STDMETHODCALLTYPE Close() override { return Note("Close"); }
  HRESULT STDMETHODCALLTYPE Unused10() override { return Note("10"); }
  HRESULT STDMETHODCALLTYPE SetProgress(int) override { return Note("SetProgress"); }
  HRESULT STDMETHODCALLTYPE SetCurrentFile(LPCWSTR, ULONGLONG) override {
    return Note("SetCurrentFile");
  }
  HRESULT STDMETHODCALLTYPE GetInstallFolder(LPWSTR, int) override {
    return Note("GetInstallFolder");
  }
  HRESULT STDMETHODCALLTYPE Unused14() override { return Note("14"); }
  HRESULT STDMETHODCALLTYPE Unused15() override { return Note("15"); }
  BOOL STDMETHODCALLTYPE IsAutorunSelected() override { return Note("Autorun"); }
  BOOL STDMETHODCALLTYPE IsEntryKind1Selected() override { return Note("Kind1"); }
  BOOL STDMETHODCALLTYPE IsEntryKind4Selected() override { return Note("Kind4"); }
  HRESULT STDMETHODCALLTYPE Activate() override { return Note("Activate"); }

 private:
  // Answers 0 for every operation; the callers' signatures read it as HRESULT, ULONG or BOOL.
  int Note(const char* name) {
    last = name;
    return 0;
  }
};

// Calls vtable slot `slot` the way a separately built caller would: by position only.
std::string CallSlot(SlotRecorder& engine, int slot) {
  using NoArguments = HRESULT(STDMETHODCALLTYPE*)(ISetupUIEngine*);
  using OnePointer = HRESULT(STDMETHODCALLTYPE*)(ISetupUIEngine*, void*);
  using TwoPointers = HRESULT(STDMETHODCALLTYPE*)(ISetupUIEngine*, void*, void*);
  using TwoPointersInt = HRESULT(STDMETHODCALLTYPE*)(ISetupUIEngine*, void*, void*, int);
  using Int = HRESULT(STDMETHODCALLTYPE*)(ISetupUIEngine*, int);
  using PointerU64 = HRESULT(STDMETHODCALLTYPE*)(ISetupUIEngine*, void*, ULONGLONG);
  using PointerInt = HRESULT(STDMETHODCALLTYPE*)(ISetupUIEngine*, void*, int);

  // The first word of the object is the table pointer, so entry is the function stored at position
  // slot, found without any method name.
  ISetupUIEngine* self = &engine;
  void* entry = (*reinterpret_cast<void***>(self))[slot];
  // Writable text for operations that take a string; its eight units match the capacity passed to
  // slot 13.
  wchar_t buffer[8] = {};
  // Each case passes the argument shape of the operation expected in that slot, so the callee
  // receives what it reads; the default covers the operations with no arguments.
  switch (slot) {
    case 3:
      reinterpret_cast<OnePointer>(entry)(self, nullptr);
      break;
    case 4:
      reinterpret_cast<TwoPointers>(entry)(self, nullptr, buffer);
      break;
    case 7:
      // Show takes a window, a text and an int.
      reinterpret_cast<TwoPointersInt>(entry)(self, nullptr, buffer, 2);
      break;
    case 11:
      reinterpret_cast<Int>(entry)(self, 90);
      break;
    case 12:
      // SetCurrentFile takes a text and a 64-bit number, here 300.
      reinterpret_cast<PointerU64>(entry)(self, buffer, 300);
      break;
    case 13:
      reinterpret_cast<PointerInt>(entry)(self, buffer, 8);
      break;
    default:
      reinterpret_cast<NoArguments>(entry)(self);
      break;
  }
  return engine.last;
}

// Slots 3 to 19 in order; a moved, added or removed declaration shifts every later slot and fails
// here.
TEST(UiEngineContractTest, OperationsSitInTheirPublishedSlots) {
  const struct {
    int slot;
    const char* operation;
  } kSlots[] = {{3, "PreTranslate"},
                {4, "Initialize"},
                {5, "5"},
                {6, "6"},
                {7, "Show"},
                {8, "Cancelled"},
                {9, "Close"},
                {10, "10"},
                {11, "SetProgress"},
                {12, "SetCurrentFile"},
                {13, "GetInstallFolder"},
                {14, "14"},
                {15, "15"},
                {16, "Autorun"},
                {17, "Kind1"},
                {18, "Kind4"},
                {19, "Activate"}};
  SlotRecorder engine;
  for (const auto& expected : kSlots) {
    EXPECT_EQ(expected.operation, CallSlot(engine, expected.slot)) << "slot " << expected.slot;
  }
}

TEST(UiEngineContractTest, IdentifiersAndMessages) {
  wchar_t text[64];
  // StringFromGUID2 returns the characters written including the terminator, or 0 when the buffer
  // is too small; 64 is ample for the 39 needed.
  ASSERT_GT(::StringFromGUID2(CLSID_SetupUIEngine, text, 64), 0);
  EXPECT_STREQ(L"{8DFD400B-383D-4260-AA9A-1C6E6F5E433F}", text);
  ASSERT_GT(::StringFromGUID2(IID_ISetupUIEngine, text, 64), 0);
  EXPECT_STREQ(L"{8BFFE224-DB6B-4EBE-9A80-DC40599FE141}", text);
  // Window message numbers are part of the contract too, compared as plain numbers.
  EXPECT_EQ(1315u, WM_SETUP_INSTALL);
  EXPECT_EQ(1317u, WM_SETUP_FINISH);
  EXPECT_EQ(1319u, WM_SETUP_QUIT);
}

}  // namespace
}  // namespace setup
