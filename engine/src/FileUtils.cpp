#include "engine/FileUtils.h"

#include "engine/Log.h"
#include "engine/ProgramName.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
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

namespace {

// `base` with a random ending that no other writer of the file is likely to pick.
std::string randomName(const std::string& base) {
    static std::mt19937_64 random{std::random_device{}() ^ static_cast<uint64_t>(::getpid())};
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string name = base;
    uint64_t bits = random();
    for (int i = 0; i < 8; ++i, bits /= 36) {
        name += kLetters[bits % 36];
    }
    return name;
}

// A name beside `path` that nothing else is using: several writers of one file (two game
// processes, the game and a tool) each get their own copy, so none truncates another's.
int createUniqueTemporary(const std::string& path, std::string& temp) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = randomName(path + ".tmp.");
        // Exclusive and not through a link: whatever someone planted at the name is refused,
        // never written through.
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}

// A second name for `path` beside `base`; link() never replaces what is there.
int linkUniquely(const std::string& path, const std::string& base, std::string& name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = randomName(base + ".new.");
        if (::link(path.c_str(), name.c_str()) == 0) {
            return 0;
        }
        if (errno != EEXIST) {
            return -1;
        }
    }
    errno = EEXIST;
    return -1;
}

} // namespace

bool FileUtils::writeFileAtomically(const std::string& path, const void* data, size_t size,
                                    const std::string& keepPreviousAs) const {
    auto fault = [this, &path](WriteStep step) {
        return m_writeFaultHook ? m_writeFaultHook(path, step) : WriteFault::None;
    };
    // A step made to fail reports what the system reports for a disk that gives up.
    auto failed = [](int error) {
        errno = error;
        return -1;
    };
    auto fail = [&path](const char* what, const std::string& temp, int fd) {
        const int error = errno;
        log("cannot save %s (%s): %s", path.c_str(), what, std::strerror(error));
        if (fd >= 0) {
            ::close(fd);
        }
        if (!temp.empty()) {
            ::unlink(temp.c_str());
        }
        return false;
    };

    std::string temp;
    WriteFault f = fault(WriteStep::Open);
    if (f == WriteFault::Kill) {
        return false;
    }
    const int fd = f == WriteFault::Fail ? failed(EIO) : createUniqueTemporary(path, temp);
    if (fd < 0) {
        return fail("open", {}, -1);
    }
    const auto* bytes = static_cast<const unsigned char*>(data);
    size_t done = 0;
    while (done < size) {
        f = fault(WriteStep::Write);
        if (f == WriteFault::Kill) {
            // Torn mid-write: half of what this call would have written is there.
            const size_t half = (size - done) / 2;
            if (half > 0 && ::write(fd, bytes + done, half) < 0) {
                log("torn write of %s: %s", temp.c_str(), std::strerror(errno));
            }
            ::close(fd);
            return false;
        }
        const ssize_t n = f == WriteFault::Fail ? failed(ENOSPC) : ::write(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            if (n == 0) {
                errno = EIO;
            }
            return fail("write", temp, fd);
        }
        done += static_cast<size_t>(n);
    }
    // The old file is replaced only by a copy that is complete and on the disk.
    if (f = fault(WriteStep::Sync); f == WriteFault::Kill) {
        ::close(fd);
        return false;
    }
    if ((f == WriteFault::Fail ? failed(EIO) : ::fsync(fd)) != 0) {
        return fail("sync", temp, fd);
    }
    if (f = fault(WriteStep::Close); f == WriteFault::Kill) {
        ::close(fd);
        return false;
    }
    if (f == WriteFault::Fail) {
        ::close(fd);
        errno = EIO;
        return fail("close", temp, -1);
    }
    if (::close(fd) != 0) {
        return fail("close", temp, -1);
    }

    if (!keepPreviousAs.empty()) {
        // The file about to be replaced stays as the previous copy: a second name for it,
        // put in place by a rename so that the old previous copy is there until then.
        std::string link;
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
            if (f = fault(WriteStep::KeepPreviousLink); f == WriteFault::Kill) {
                return false;
            }
            if ((f == WriteFault::Fail ? failed(EIO) : linkUniquely(path, keepPreviousAs, link)) != 0) {
                // Not every file system has links; the save itself still goes ahead.
                log("cannot keep the previous copy of %s: %s", path.c_str(), std::strerror(errno));
                link.clear();
            }
        }
        if (!link.empty()) {
            if (f = fault(WriteStep::KeepPreviousRename); f == WriteFault::Kill) {
                return false;
            }
            if ((f == WriteFault::Fail ? failed(EIO) : ::rename(link.c_str(), keepPreviousAs.c_str())) != 0) {
                log("cannot keep the previous copy of %s: %s", path.c_str(), std::strerror(errno));
                ::unlink(link.c_str());
            }
        }
    }

    if (f = fault(WriteStep::Rename); f == WriteFault::Kill) {
        return false;
    }
    if ((f == WriteFault::Fail ? failed(EIO) : ::rename(temp.c_str(), path.c_str())) != 0) {
        return fail("rename", temp, -1);
    }
    // Without this the rename may still be lost with the power; the save is then not known
    // to be on the disk, and says so.
    if (f = fault(WriteStep::SyncDirectory); f == WriteFault::Kill) {
        return false;
    }
    std::string dir = fs::path(path).parent_path().string();
    if (dir.empty()) {
        dir = ".";
    }
    const int dirFd = f == WriteFault::Fail ? failed(EIO) : ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0 || ::fsync(dirFd) != 0) {
        return fail("directory sync", {}, dirFd);
    }
    ::close(dirFd);
    return true;
}

void FileUtils::setWriteFaultHookForTests(WriteFaultHook hook) { m_writeFaultHook = std::move(hook); }

void FileUtils::setInterruptAtomicWritesForTests(bool interrupt) {
    if (!interrupt) {
        m_writeFaultHook = nullptr;
        return;
    }
    m_writeFaultHook = [](const std::string&, WriteStep step) {
        return step == WriteStep::Rename ? WriteFault::Kill : WriteFault::None;
    };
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
