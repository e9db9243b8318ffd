/*
 * Checks that INVALID_HANDLE_VALUE and null both make an empty ScopedHandle. It also checks that a
 * move empties the source, that the new owner closes the handle, and that closing keeps the
 * thread's last error.
 */
#include "win/scoped_handle.h"

#include <gtest/gtest.h>

namespace {

// The NUL device gives a real handle without any file on disk.
win::ScopedHandle OpenNul() {
  return win::ScopedHandle(::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                         nullptr, OPEN_EXISTING, 0, nullptr));
}

TEST(ScopedHandleTest, InvalidHandleValueAndNullBothMeanEmpty) {
  EXPECT_FALSE(win::ScopedHandle(INVALID_HANDLE_VALUE).valid());
  EXPECT_FALSE(win::ScopedHandle(nullptr).valid());
  EXPECT_FALSE(win::ScopedFindHandle().valid());
}

TEST(ScopedHandleTest, ClosesOnceAndKeepsLastError) {
  HANDLE raw;
  {
    win::ScopedHandle handle = OpenNul();
    ASSERT_TRUE(handle.valid());
    raw = handle.get();
    win::ScopedHandle moved(std::move(handle));
    EXPECT_FALSE(handle.valid());
    ::SetLastError(ERROR_FILE_NOT_FOUND);
  }
  // The error was set just before both owners went out of scope, so their closing left it
  // unchanged.
  EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND), ::GetLastError());
  DWORD flags = 0;
  EXPECT_FALSE(::GetHandleInformation(raw, &flags));  // closed by the moved-to owner
}

}  // namespace
