/*
 * Checks that a named section created by one CSharedSection is seen by later Open and Create
 * calls, and disappears once every holder is gone.
 */
#include "app/shared_section.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace setup {
namespace {

std::wstring UniqueName() {
  // The process id keeps the name apart from other test runs at the same time.
  return L"ZorqTestSection_" + std::to_wstring(::GetCurrentProcessId());
}

TEST(SharedSectionTest, LaterHoldersSeeTheFirstOnesRecord) {
  const std::wstring name = UniqueName();
  CSharedSection missing;
  EXPECT_FALSE(missing.Open(name.c_str(), 260));

  {
    CSharedSection first;
    ASSERT_TRUE(first.Create(name.c_str(), 260));
    EXPECT_EQ(0u, first.creation_error());
    ASSERT_NE(nullptr, first.view());
    const uint32_t id = 4242;
    std::memcpy(first.view(), &id, sizeof(id));

    CSharedSection later;
    ASSERT_TRUE(later.Open(name.c_str(), 260));
    ASSERT_NE(nullptr, later.view());
    EXPECT_EQ(0, std::memcmp(later.view(), &id, sizeof(id)));

    // Creating what exists opens it and says so.
    CSharedSection racing;
    ASSERT_TRUE(racing.Create(name.c_str(), 260));
    // Create still succeeds on an existing section and reports ERROR_ALREADY_EXISTS.
    EXPECT_EQ(static_cast<DWORD>(ERROR_ALREADY_EXISTS), racing.creation_error());
    EXPECT_EQ(0, std::memcmp(racing.view(), &id, sizeof(id)));
  }

  // The section lives only as long as someone holds it.
  EXPECT_FALSE(missing.Open(name.c_str(), 260));
}

}  // namespace
}  // namespace setup
