#include "engine/FileUtils.h"

#include "engine/Log.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace engine {

namespace {

std::string withSlash(std::string dir) {
    if (dir.empty() || dir.back() != '/') {
        dir += '/';
    }
    return dir;
}

std::string defaultWritablePath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return withSlash(xdg) + "glamdrift/";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return withSlash(home) + ".local/share/glamdrift/";
    }
    // No home at all (a bare container): keep saves beside the working directory.
    return "./glamdrift-data/";
}

bool isRegularFile(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

} // namespace

FileUtils* FileUtils::getInstance() {
    static FileUtils instance;
    return &instance;
}

void FileUtils::setAssetsRoot(const std::string& root) { m_assetsRoot = root; }
const std::string& FileUtils::getAssetsRoot() const { return m_assetsRoot; }

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) { m_searchPaths = paths; }
const std::vector<std::string>& FileUtils::getSearchPaths() const { return m_searchPaths; }

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) {
        return {};
    }
    if (name.front() == '/') {
        return isRegularFile(name) ? name : std::string{};
    }
    std::string root = m_assetsRoot.empty() ? std::string{} : withSlash(m_assetsRoot);
    for (const std::string& sp : m_searchPaths) {
        std::string candidate = root + (sp.empty() ? std::string{} : withSlash(sp)) + name;
        if (isRegularFile(candidate)) {
            return candidate;
        }
    }
    // The root itself is the last search path, so assets outside "hd" (sounds) are found too.
    std::string candidate = root + name;
    return isRegularFile(candidate) ? candidate : std::string{};
}

bool FileUtils::isFileExist(const std::string& path) const {
    if (path.empty()) {
        return false;
    }
    return isRegularFile(path) || !fullPathForFilename(path).empty();
}

std::optional<std::vector<uint8_t>> FileUtils::getFileData(const std::string& path) const {
    std::string full = isRegularFile(path) ? path : fullPathForFilename(path);
    if (full.empty()) {
        return std::nullopt;
    }
    std::ifstream in(full, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    std::vector<uint8_t> data(size > 0 ? static_cast<size_t>(size) : 0);
    if (!data.empty() && !in.read(reinterpret_cast<char*>(data.data()), size)) {
        return std::nullopt;
    }
    return data;
}

std::string FileUtils::getWritablePath() const {
    std::string dir = m_writablePath.empty() ? defaultWritablePath() : m_writablePath;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        fs::create_directories(dir, ec);
        if (ec) {
            log("cannot create writable directory %s: %s", dir.c_str(), ec.message().c_str());
        }
    }
    return dir;
}

void FileUtils::setWritablePath(const std::string& dir) { m_writablePath = dir.empty() ? dir : withSlash(dir); }

void FileUtils::setStrictAssets(bool strict) { m_strict = strict; }
bool FileUtils::strictAssets() const { return m_strict; }

void FileUtils::setMissingAssetHandler(std::function<void(const std::string&)> handler) {
    m_missingHandler = std::move(handler);
}

void FileUtils::reportMissingAsset(const std::string& name) const {
    log("missing asset: %s", name.c_str());
    if (m_strict && m_missingHandler) {
        m_missingHandler(name);
    }
}

} // namespace engine
