#pragma once

#include <string>

// Where a desktop user expects a program's files, by the XDG base-directory rules and the
// user-dirs file (~/.config/user-dirs.dirs) the desktop writes. Every directory ends in "/".
namespace xdg {

// The program's name: its log tag (the engine takes it from us) and the name of every
// folder it owns.
inline constexpr const char* kProgramName = "glamdrift";

// $XDG_CONFIG_HOME, else ~/.config.
std::string configHome();
// The program's settings folder: configHome() + "glamdrift/".
std::string programConfigDir();
// The user's pictures folder: $XDG_PICTURES_DIR, else that entry of the user-dirs file, else
// ~/Pictures.
std::string picturesDir();
// One value of a user-dirs file's text ("XDG_PICTURES_DIR" for instance), with $HOME
// expanded; empty when the text does not set it or sets it to something relative.
std::string userDirFromText(const std::string& text, const std::string& key, const std::string& home);

} // namespace xdg
