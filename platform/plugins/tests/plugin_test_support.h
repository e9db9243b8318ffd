#pragma once
// The plug-in libraries beside the test program, loaded for real with typed exports.

#include <windows.h>

#include <gtest/gtest.h>
#include <win/scoped_handle.h>

#include "testutil/test_files.h"

namespace plugins_test {

class Plugin {
 public:
  explicit Plugin(const wchar_t* name)
      : module_(::LoadLibraryW((testutil::ProgramFolder() + name).c_str())) {}
  bool loaded() const { return module_.valid(); }
  template <typename Fn>
  Fn Export(const char* name) const {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(module_.get(), name)));
  }

 private:
  win::ScopedModule module_;
};

}  // namespace plugins_test
