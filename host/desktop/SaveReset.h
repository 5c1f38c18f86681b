#pragma once

#include <optional>
#include <string>
#include <vector>

// --reset: a new game in place of the saved one, whose files are kept in a folder of their
// own beside it ("backup-YYYYMMDD-HHMMSS" in the writable directory) rather than deleted.
namespace save_reset {

// The files a game is made of in the writable directory: the two save files, the store's
// copies of the saves before them, and the two framed pictures.
const std::vector<std::string>& gameFiles();
// Whether any of them is in `writableDir`.
bool hasSavedGame(const std::string& writableDir);

// Moves the game's files into a new backup folder; the folder's path, or nothing (and why in
// `error`) when a file could not be moved, in which case every file is put back.
std::optional<std::string> backUp(const std::string& writableDir, std::string& error);

// The yes/no question in a dialog: true for yes. Nothing when no dialog can be shown.
std::optional<bool> askInDialog(const std::string& writableDir);

} // namespace save_reset
