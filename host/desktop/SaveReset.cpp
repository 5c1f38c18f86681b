/*
 * Sets a saved game aside by moving its files into a freshly named folder inside the writable
 * directory. One list of file names serves both the check for a saved game and the move, so the
 * two agree on what counts as a save. The move is undone as far as possible when one file fails.
 * The question to the player is separate: nothing here calls it before moving files, so the caller
 * has to ask first.
 */
#include "SaveReset.h"

#include "store/DataManager.h"

#include <SDL.h>

#include <ctime>
#include <filesystem>

namespace fs = std::filesystem;

namespace save_reset {

namespace {

// An empty path stays empty, as adding a slash would turn it into the root directory.
std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') {
        dir += '/';
    }
    return dir;
}

// Does not follow links, so a link whose target is gone still counts as present. A path whose
// status cannot be read counts as absent.
bool present(const fs::path& p) {
    std::error_code ec;
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

std::string stamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

} // namespace

const std::vector<std::string>& gameFiles() {
    // The store's own names for its saves and the copies it keeps of the ones before (which
    // it would load in place of a missing save); the framed pictures are named by the frames.
    static const std::vector<std::string> files{kSaveFileName,           kSecondSaveFileName, kSaveFilePrevious,
                                                kSecondSaveFilePrevious, "save_frame_23",     "save_frame_32"};
    return files;
}

bool hasSavedGame(const std::string& writableDir) {
    for (const std::string& name : gameFiles()) {
        if (present(fs::path(writableDir) / name)) {
            return true;
        }
    }
    return false;
}

std::optional<std::string> backUp(const std::string& writableDir, std::string& error) {
    fs::path dir(writableDir);
    std::string base = "backup-" + stamp();
    fs::path backup = dir / base;
    // Two resets within a second get folders of their own.
    for (int n = 2; present(backup); ++n) {
        backup = dir / (base + "-" + std::to_string(n));
    }
    std::error_code ec;
    // Also creates the writable directory itself if it is not there yet.
    fs::create_directories(backup, ec);
    if (ec) {
        error = "cannot create " + backup.string() + ": " + ec.message();
        return std::nullopt;
    }
    std::vector<std::string> moved;
    for (const std::string& name : gameFiles()) {
        // A game need not have all of its files. With none at all, the result is an empty backup
        // folder.
        if (!present(dir / name)) {
            continue;
        }
        fs::rename(dir / name, backup / name, ec);
        if (ec) {
            error = "cannot move " + (dir / name).string() + " to " + backup.string() + ": " + ec.message();
            // Half a reset would lose the game the player kept: everything goes back.
            for (const std::string& back : moved) {
                std::error_code ignored;
                fs::rename(backup / back, dir / back, ignored);
            }
            // Removes the folder only if it is empty, so a file that could not be moved back is
            // not deleted with it. The reason in `error` is already written, so reusing `ec` loses
            // nothing.
            fs::remove(backup, ec);
            return std::nullopt;
        }
        moved.push_back(name);
    }
    return withSlash(backup.string());
}

std::optional<bool> askInDialog(const std::string& writableDir) {
    std::string message = "Start a new game?\n\nThe game saved in " + writableDir +
                          " is kept in a backup folder there, but this game goes on from the start.";
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No"},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"},
    };
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_WARNING;
    box.title = "Glamdrift: new game?";
    box.message = message.c_str();
    box.numbuttons = 2;
    box.buttons = buttons;
    // Stays or becomes -1 when the dialog is closed without a button, which then counts as a no.
    int pressed = -1;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) {
        return std::nullopt;
    }
    return pressed == 1;
}

} // namespace save_reset
