/*
 * Turns the program's own location into an assets folder, with the build's assets as the fallback.
 */
#include "InstallLayout.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace install_layout {

std::string programDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) {
        return {};
    }
    return exe.parent_path().string();
}

std::string assetsRoot(const std::string& dir, const std::string& buildAssets) {
    if (!dir.empty()) {
        std::error_code ec;
        // /opt/g/bin gives /opt/g/share/glamdrift; with a trailing slash parent_path() would only
        // strip the slash.
        fs::path installed = fs::path(dir).parent_path() / kAssetsDir;
        if (fs::is_directory(installed / "hd", ec)) {
            return installed.lexically_normal().string();
        }
    }
    return buildAssets;
}

} // namespace install_layout
