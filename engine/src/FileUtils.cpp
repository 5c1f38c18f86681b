#include "engine/FileUtils.h"

#include "engine/Log.h"
#include "engine/ProgramName.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
        return withSlash(xdg) + programName() + "/";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return withSlash(home) + ".local/share/" + programName() + "/";
    }
    // No home at all (a bare container): keep saves beside the working directory.
    return "./" + programName() + "-data/";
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

FileUtils::ReadResult FileUtils::readFile(const std::string& path, std::vector<uint8_t>& out, size_t maxBytes) const {
    out.clear();
    // Non-blocking so that a pipe left at the path cannot hang the caller; regular files ignore it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        const int openError = errno;
        struct stat st {};
        // A dangling link fails with ENOENT too, yet something is there.
        if (openError == ENOENT && ::lstat(path.c_str(), &st) != 0 && errno == ENOENT) {
            return ReadResult::Missing;
        }
        log("cannot open %s: %s", path.c_str(), std::strerror(openError));
        return ReadResult::Unreadable;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        log("cannot read %s: not a regular file", path.c_str());
        ::close(fd);
        return ReadResult::Unreadable;
    }
    const size_t want = std::min<size_t>(maxBytes, st.st_size > 0 ? static_cast<size_t>(st.st_size) : 0);
    out.resize(want);
    size_t done = 0;
    while (done < want) {
        const ssize_t n = ::read(fd, out.data() + done, want - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            log("cannot read %s: %s", path.c_str(), std::strerror(errno));
            ::close(fd);
            out.clear();
            return ReadResult::Unreadable;
        }
        if (n == 0) {
            break; // shrank while we read: keep what arrived
        }
        done += static_cast<size_t>(n);
    }
    out.resize(done);
    ::close(fd);
    return ReadResult::Read;
}

bool FileUtils::writeFileAtomically(const std::string& path, const void* data, size_t size) const {
    const std::string temp = path + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    const auto* bytes = static_cast<const unsigned char*>(data);
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        done += static_cast<size_t>(n);
    }
    // The old file is replaced only by a copy that is complete and on the disk.
    const bool written = done == size && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        ::unlink(temp.c_str());
        return false;
    }
    if (m_interruptAtomicWrites) {
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    // Without this the rename may still be lost with the power.
    std::string dir = fs::path(path).parent_path().string();
    if (dir.empty()) {
        dir = ".";
    }
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

void FileUtils::setInterruptAtomicWritesForTests(bool interrupt) { m_interruptAtomicWrites = interrupt; }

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
