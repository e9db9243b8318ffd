#pragma once
// A fixture for suites that work on copies of the test images built beside the test
// program: payload_test_image(.exe) and the variants lacking one payload resource.

#include <gtest/gtest.h>

#include <string>

#include "payload/combined/tests/combined_test_support.h"
#include "payload/resources/payload_paths.h"
#include "payload/sevenzip/tests/sevenzip_test_support.h"

namespace testutil {

class PayloadImageTest : public ::testing::Test {
 protected:
  // A copy of the image `name`.exe in this test's folder.
  std::wstring CopyImage(const std::wstring& name) {
    const std::wstring copy = temp_ / (name + L".exe");
    EXPECT_TRUE(::CopyFileW((ProgramFolder() + name + L".exe").c_str(), copy.c_str(), FALSE));
    return copy;
  }

  // A folder `name`\ holding `tree`.
  std::wstring MakeFolder(const std::wstring& name, const Tree& tree = {}) {
    const std::wstring root = temp_ / (name + L"\\");
    MakeFolders(root);
    WriteTree(root, tree);
    return root;
  }

  // Payload paths of `image` for `folder`, with the 7z.dll beside the test program.
  setup::PayloadPaths Paths(const std::wstring& folder, const std::wstring& image,
                            setup::CCInstallBuilderEventNotify* sink = nullptr) {
    setup::PayloadPaths paths;
    EXPECT_TRUE(setup::MakePayloadPaths(folder.c_str(), image.c_str(), SevenZipDllPath().c_str(),
                                        sink, &paths));
    return paths;
  }

  TempFolder temp_;
  // The suites compare the installer's work folder before and after.
  PrivateTempFolder private_temp_{temp_ / L"tmp\\"};
};

}  // namespace testutil
