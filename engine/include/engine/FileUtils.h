#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Finds asset files by name through search paths under the assets root, and owns the
// writable directory where the game keeps its saves and the host drops pictures.
class FileUtils {
public:
    static FileUtils* getInstance();

    // Root folder that search paths are relative to (the generated assets on the desktop).
    void setAssetsRoot(const std::string& root);
    [[nodiscard]] const std::string& getAssetsRoot() const;

    // Search paths relative to the assets root, tried in order ("hd" in the game).
    void setSearchPaths(const std::vector<std::string>& paths);
    [[nodiscard]] const std::vector<std::string>& getSearchPaths() const;

    // Full path of an asset, or an empty string when no search path has it. Absolute
    // paths are returned as they are when the file exists.
    [[nodiscard]] std::string fullPathForFilename(const std::string& name) const;
    [[nodiscard]] bool isFileExist(const std::string& path) const;
    [[nodiscard]] std::optional<std::vector<uint8_t>> getFileData(const std::string& path) const;

    // How reading a file outside the search paths went. Missing means nothing at all is at
    // the path; anything that is there but cannot be opened or read (permissions, a
    // directory, a link loop, a device) is Unreadable, so callers never mistake it for a
    // first run and write over it.
    enum class ReadResult { Read, Missing, Unreadable };
    // Reads at most `maxBytes` bytes of `path` into `out` (cleared first).
    ReadResult readFile(const std::string& path, std::vector<uint8_t>& out, size_t maxBytes = SIZE_MAX) const;

    // Replaces `path` with `size` bytes of `data` so that a crash at any moment leaves either
    // the old file or the new one, never a mix: the bytes go to a temporary file of a name
    // no other writer uses (created exclusively, never through a link), reach the disk, and
    // only then is the copy renamed over `path`, and the rename itself flushed. With
    // `keepPreviousAs`, the file being replaced stays there under that name (the caller's
    // fallback when the new file turns out damaged). False when any step fails; `path` is
    // then as it was and the temporary file is gone.
    bool writeFileAtomically(const std::string& path, const void* data, size_t size,
                             const std::string& keepPreviousAs = {}) const;

    // The steps of an atomic write, in the order they happen. Write comes once per write()
    // call; the two KeepPrevious steps only when there is a previous file to keep.
    enum class WriteStep { Open, Write, Sync, Close, KeepPreviousLink, KeepPreviousRename, Rename, SyncDirectory };
    // What a fault-injection test makes of a step: nothing; the step fails as the system
    // would report it (a full disk, an I/O error); or the process dies just before it (a
    // write dies half done), leaving the files exactly as they are at that moment.
    enum class WriteFault { None, Fail, Kill };
    using WriteFaultHook = std::function<WriteFault(const std::string& path, WriteStep step)>;
    // Tests only: asked before every step of every atomic write; empty to switch it off.
    void setWriteFaultHookForTests(WriteFaultHook hook);
    // Tests only: when set, atomic writes die just before the rename (the temporary file is
    // complete and on the disk, and stays); they report false.
    void setInterruptAtomicWritesForTests(bool interrupt);

    // Always ends in "/". Created on first use if missing.
    [[nodiscard]] std::string getWritablePath() const;
    void setWritablePath(const std::string& dir);

    // In strict mode (all tests) a missing asset is reported through the strict-mode
    // handler, which tests turn into a failure.
    void setStrictAssets(bool strict);
    [[nodiscard]] bool strictAssets() const;
    // Logs one line naming the missing asset; in strict mode also calls the handler.
    void reportMissingAsset(const std::string& name) const;
    // Called with the asset name in strict mode; the test harness fails the test there.
    void setMissingAssetHandler(std::function<void(const std::string&)> handler);

private:
    FileUtils() = default;
    std::string m_assetsRoot;
    std::vector<std::string> m_searchPaths;
    std::string m_writablePath;
    bool m_strict = false;
    WriteFaultHook m_writeFaultHook;
    std::function<void(const std::string&)> m_missingHandler;
};

} // namespace engine
