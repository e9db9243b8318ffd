#pragma once
// GDI+ is started on first use and left running: it may not be shut down from DllMain,
// and the framework has no other moment at which the last image is known to be gone.

namespace DuiLib {

void EnsureGdiplusStarted();

}  // namespace DuiLib
