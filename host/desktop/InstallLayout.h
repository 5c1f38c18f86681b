#pragma once

#include <string>

// Where an installed program finds what was installed with it: the layout `make install`
// writes under its prefix (bin/glamdrift, share/glamdrift/hd/..., the desktop entry and the
// icon), found from the program's own place, so a prefix can be anywhere.
namespace install_layout {

// Relative to the prefix.
inline constexpr const char* kAssetsDir = "share/glamdrift";

// The folder the running program is in (from /proc/self/exe), with no trailing "/"; empty
// when it cannot be told.
std::string programDir();
// The assets of a program in `programDir`: `programDir`/../share/glamdrift when it holds the
// "hd" folder, else `buildAssets` (a program run from its build tree).
std::string assetsRoot(const std::string& programDir, const std::string& buildAssets);

} // namespace install_layout
