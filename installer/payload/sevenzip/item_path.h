#pragma once
// Whether an item path read from an archive stays inside the folder it is extracted to.
// The library hands paths over untouched, so a hostile archive can name "..\x",
// "C:\x", "\x" or "file:stream"; extraction must refuse those itself.

namespace setup {

// True for a relative path whose every component is a plain name: no leading separator,
// no ":" anywhere (drive letters, named streams), and no component made of dots and
// spaces only ("..", "." and the forms that Windows trims to them). Both "\" and "/" are
// separators; empty components are harmless and allowed.
bool IsContainedItemPath(const wchar_t* item_path);

}  // namespace setup
