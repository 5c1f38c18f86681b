// Search paths, the writable directory and the device language.
#include "engine/Device.h"
#include "engine/FileUtils.h"
#include "engine/ProgramName.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A directory of its own for each test, removed with everything in it when the object goes out of
// scope, so also when an ASSERT leaves the test early.
struct TempDir {
    TempDir() {
        // mkdtemp writes the chosen name over the six X's, so the pattern has to be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/glamdrift-files-XXXXXX";
        path = mkdtemp(pattern);
    }
    ~TempDir() { fs::remove_all(path); }
    // The file's content is its own relative name, so a test can tell which of two files called
    // a.png it was given.
    void touch(const std::string& rel) const {
        // An ofstream creates the file but not its folders, so those come first; folders that
        // already exist are no error.
        fs::create_directories(fs::path(path + "/" + rel).parent_path());
        std::ofstream(path + "/" + rel) << rel;
    }
    std::string path;
};

} // namespace

TEST(FileUtils, SearchPathsInOrderThenTheRoot) {
    TempDir dir;
    dir.touch("hd/a.png");
    dir.touch("sd/a.png");
    dir.touch("sd/b.png");
    dir.touch("c.ogg");
    FileUtils* fu = FileUtils::getInstance();
    fu->setAssetsRoot(dir.path);
    // a.png lies in both folders, so getting the hd one shows that the first listed wins. b.png
    // falls through to sd, and c.ogg, in neither, is found in the root itself.
    fu->setSearchPaths({"hd", "sd"});
    EXPECT_EQ(fu->fullPathForFilename("a.png"), dir.path + "/hd/a.png");
    EXPECT_EQ(fu->fullPathForFilename("b.png"), dir.path + "/sd/b.png");
    EXPECT_EQ(fu->fullPathForFilename("c.ogg"), dir.path + "/c.ogg");
    EXPECT_EQ(fu->fullPathForFilename("d.png"), "");
    // An absolute path bypasses the search: it comes back unchanged if the file exists, and as an
    // empty string if not.
    EXPECT_EQ(fu->fullPathForFilename(dir.path + "/sd/a.png"), dir.path + "/sd/a.png");
    EXPECT_EQ(fu->fullPathForFilename(dir.path + "/nothing"), "");
    EXPECT_EQ(fu->fullPathForFilename("hd"), ""); // a directory is not an asset
    auto data = fu->getFileData("b.png");
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(std::string(data->begin(), data->end()), "sd/b.png");
    EXPECT_FALSE(fu->getFileData("d.png").has_value());
    // The instance is shared by the tests in this process, so paths into the folder about to be
    // deleted must not stay set.
    fu->setSearchPaths({});
    fu->setAssetsRoot("");
}

TEST(FileUtils, WritablePathDefaultsUnderXdgDataHomeOrHomeAndIsCreated) {
    TempDir dir;
    FileUtils* fu = FileUtils::getInstance();
    fu->setWritablePath("");
    // Copied into a string at once, because setenv and unsetenv may invalidate the pointer getenv
    // returned. An unset variable is remembered as empty.
    std::string oldXdg = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
    std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";

    // The folder is named after the program the host says it is.
    const std::string oldName = programName();
    setProgramName("someprogram");
    setenv("XDG_DATA_HOME", (dir.path + "/xdg").c_str(), 1);
    // Asking for the path also creates it: not even the xdg folder existed before this call. The
    // result ends in a slash, so a file name can be appended directly.
    EXPECT_EQ(fu->getWritablePath(), dir.path + "/xdg/someprogram/");
    EXPECT_TRUE(fs::is_directory(dir.path + "/xdg/someprogram"));

    unsetenv("XDG_DATA_HOME");
    setenv("HOME", (dir.path + "/home").c_str(), 1);
    // No setter was called since the last query, so the default has to be worked out from the
    // environment again and not remembered.
    EXPECT_EQ(fu->getWritablePath(), dir.path + "/home/.local/share/someprogram/");
    EXPECT_TRUE(fs::is_directory(dir.path + "/home/.local/share/someprogram"));
    setProgramName(oldName);

    // A chosen folder is used as given, without the program's name below it; only the closing
    // slash is added.
    fu->setWritablePath(dir.path + "/chosen");
    EXPECT_EQ(fu->getWritablePath(), dir.path + "/chosen/");
    EXPECT_TRUE(fs::is_directory(dir.path + "/chosen"));

    fu->setWritablePath("");
    // If the variable was unset at the start, the unsetenv above has already restored that state.
    // Setting it to an empty string would be a different one.
    if (!oldXdg.empty()) {
        setenv("XDG_DATA_HOME", oldXdg.c_str(), 1);
    }
    setenv("HOME", oldHome.c_str(), 1);
}

TEST(FileUtils, StrictModeHandsMissingAssetsToTheHandlerOnly) {
    FileUtils* fu = FileUtils::getInstance();
    std::vector<std::string> seen;
    // The handler holds a reference to the local vector, so it has to be taken out again before
    // the test returns.
    fu->setMissingAssetHandler([&](const std::string& n) { seen.push_back(n); });
    testing::internal::CaptureStderr();
    fu->setStrictAssets(false);
    fu->reportMissingAsset("lenient.png");
    fu->setStrictAssets(true);
    fu->reportMissingAsset("strict.png");
    std::string err = testing::internal::GetCapturedStderr();
    fu->setStrictAssets(false);
    fu->setMissingAssetHandler(nullptr);
    EXPECT_EQ(seen, std::vector<std::string>{"strict.png"});
    // Both names must reach stderr: strict mode adds the handler call and does not replace the
    // message.
    EXPECT_NE(err.find("lenient.png"), std::string::npos);
    EXPECT_NE(err.find("strict.png"), std::string::npos);
}

namespace {

// Reads the whole file as bytes, opening it anew on each call. A file that cannot be opened gives
// an empty string, so a match with non-empty text also proves the file is there.
std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

namespace {

// The temporary files and names an atomic write of `path` has left beside it.
std::vector<std::string> temporariesOf(const std::string& path) {
    std::vector<std::string> found;
    const std::string name = fs::path(path).filename().string();
    for (const auto& entry : fs::directory_iterator(fs::path(path).parent_path())) {
        const std::string other = entry.path().filename().string();
        // rfind from position 0 can match only at the start, which makes it a prefix test. For
        // "save" it accepts "save.tmp.1" but neither "save.tmp" nor "save.bak.tmp.1"; the copies
        // made for a backup need a call with the backup's path.
        if (other.rfind(name + ".tmp.", 0) == 0 || other.rfind(name + ".new.", 0) == 0) {
            found.push_back(entry.path().string());
        }
    }
    return found;
}

} // namespace

TEST(FileUtils, AtomicWriteReplacesTheWholeFileOrNothing) {
    TempDir dir;
    FileUtils* fu = FileUtils::getInstance();
    const std::string path = dir.path + "/save";
    const std::string first = "first game";
    ASSERT_TRUE(fu->writeFileAtomically(path, first.data(), first.size()));
    EXPECT_EQ(contents(path), first);

    const std::string second(70000, 'x'); // more than one write() may take
    ASSERT_TRUE(fu->writeFileAtomically(path, second.data(), second.size()));
    EXPECT_EQ(contents(path), second);
    EXPECT_TRUE(temporariesOf(path).empty());

    // Cut off before the rename: the old file stands, the complete copy waits beside it.
    fu->setInterruptAtomicWritesForTests(true);
    EXPECT_FALSE(fu->writeFileAtomically(path, first.data(), first.size()));
    // Switched off before the checks, since the flag lives in the shared instance and would
    // interrupt the later writes too.
    fu->setInterruptAtomicWritesForTests(false);
    EXPECT_EQ(contents(path), second);
    const std::vector<std::string> left = temporariesOf(path);
    // ASSERT and not EXPECT, because the next line indexes the first element.
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(contents(left[0]), first);

    // Nowhere to put the copy, or something that is not a file in the way: refused, nothing left.
    EXPECT_FALSE(fu->writeFileAtomically(dir.path + "/no/such/dir/save", first.data(), first.size()));
    fs::create_directory(dir.path + "/taken");
    EXPECT_FALSE(fu->writeFileAtomically(dir.path + "/taken", first.data(), first.size()));
    EXPECT_TRUE(fs::is_directory(dir.path + "/taken"));
    EXPECT_TRUE(temporariesOf(dir.path + "/taken").empty());
}

// Whatever sits at the name a fixed-name writer would use (a directory, a link planted to
// make the game write elsewhere) neither stops the save nor is written through.
TEST(FileUtils, AtomicWriteNeverUsesWhatIsAlreadyThere) {
    TempDir dir;
    FileUtils* fu = FileUtils::getInstance();
    const std::string path = dir.path + "/save";
    const std::string game = "the game";
    fs::create_directory(path + ".tmp");
    ASSERT_TRUE(fu->writeFileAtomically(path, game.data(), game.size()));
    EXPECT_EQ(contents(path), game);
    // Frees the name, so that the link below can take it.
    fs::remove(path + ".tmp");

    dir.touch("victim");
    fs::create_symlink(dir.path + "/victim", path + ".tmp");
    const std::string next = "the next save";
    ASSERT_TRUE(fu->writeFileAtomically(path, next.data(), next.size()));
    EXPECT_EQ(contents(path), next);
    // touch() wrote the file's name into it, so any write that followed the link would show here.
    EXPECT_EQ(contents(dir.path + "/victim"), "victim");
    // is_symlink looks at the link itself and not at its target, so this shows the link was
    // neither removed nor replaced.
    EXPECT_TRUE(fs::is_symlink(path + ".tmp"));
}

// Two processes saving the same file at once (two games, or the game and a tool): every
// moment the file holds one writer's complete bytes, never an empty or torn file.
TEST(FileUtils, TwoWritersAtOnceAlwaysLeaveOneCompleteFile) {
    TempDir dir;
    const std::string path = dir.path + "/save";
    // A complete file stands there before any writer starts, so even the first read must find one.
    // The dash, used by neither writer, later tells whether it was replaced.
    const std::string seed(100000, '-');
    ASSERT_TRUE(FileUtils::getInstance()->writeFileAtomically(path, seed.data(), seed.size()));
    std::vector<pid_t> writers;
    for (char letter : {'a', 'b'}) {
        // Each child works on its own copy of the instance, so the writers share only the
        // directory; no lock or counter in memory can keep them apart.
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            const std::string bytes(100000, letter);
            for (int i = 0; i < 200; ++i) {
                FileUtils::getInstance()->writeFileAtomically(path, bytes.data(), bytes.size());
            }
            // Ends the child without running destructors. Returning would run the child's
            // ~TempDir, deleting the folder under the parent, and carry on with the remaining
            // tests a second time.
            _exit(0);
        }
        writers.push_back(pid);
    }
    int torn = 0;
    auto whole = [](const std::string& s) {
        // The size is compared first, so front() is not reached for an empty string. 99999 letters
        // fail on size, and a mix of a and b fails on the search.
        return s.size() == 100000 && s.find_first_not_of(s.front()) == std::string::npos;
    };
    for (int i = 0; i < 400; ++i) {
        if (!whole(contents(path))) ++torn;
    }
    // Both writers must have ended before the last checks: until then a temporary file may rightly
    // be there.
    for (pid_t pid : writers) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const std::string last = contents(path);
    EXPECT_TRUE(whole(last)) << last.size() << " bytes";
    // The children ignore the results of their writes, so this is what shows that at least one
    // went through.
    EXPECT_NE(last.front(), '-');
    EXPECT_EQ(torn, 0) << "reads that found a torn file";
    EXPECT_TRUE(temporariesOf(path).empty());
}

TEST(FileUtils, AtomicWriteKeepsTheFileItReplaces) {
    TempDir dir;
    FileUtils* fu = FileUtils::getInstance();
    const std::string path = dir.path + "/save";
    const std::string previous = dir.path + "/save.bak";
    ASSERT_TRUE(fu->writeFileAtomically(path, "one", 3, previous));
    EXPECT_FALSE(fs::exists(previous)) << "nothing was there to keep";
    ASSERT_TRUE(fu->writeFileAtomically(path, "two", 3, previous));
    EXPECT_EQ(contents(previous), "one");
    ASSERT_TRUE(fu->writeFileAtomically(path, "three", 5, previous));
    EXPECT_EQ(contents(path), "three");
    // Only one earlier version is kept: after "one", "two", "three" the backup holds "two", and
    // "one" is gone.
    EXPECT_EQ(contents(previous), "two");
    EXPECT_TRUE(temporariesOf(previous).empty());
    EXPECT_TRUE(temporariesOf(path).empty());
}

// A step that fails as a full or broken disk makes it fail: false, the file and its previous
// copy as they were (or the previous copy already moved on, when only the last steps fail),
// and no temporary file left.
TEST(FileUtils, FailedStepLeavesTheFileAsItWas) {
    using Step = FileUtils::WriteStep;
    const Step steps[] = {
        Step::Open,   Step::Write,        Step::Sync, Step::Close, Step::KeepPreviousLink, Step::KeepPreviousRename,
        Step::Rename, Step::SyncDirectory};
    FileUtils* fu = FileUtils::getInstance();
    for (Step failing : steps) {
        SCOPED_TRACE(static_cast<int>(failing));
        TempDir dir;
        const std::string path = dir.path + "/save";
        const std::string previous = dir.path + "/save.bak";
        ASSERT_TRUE(fu->writeFileAtomically(path, "old", 3, previous));
        // The second write sets up the state each step is tested against: the file holds "current"
        // and its backup "old".
        ASSERT_TRUE(fu->writeFileAtomically(path, "current", 7, previous));
        int asked = 0;
        fu->setWriteFaultHookForTests([&](const std::string&, Step step) {
            ++asked;
            return step == failing ? FileUtils::WriteFault::Fail : FileUtils::WriteFault::None;
        });
        const bool saved = fu->writeFileAtomically(path, "new", 3, previous);
        // The hook refers to locals of this round of the loop, so it is removed before they go.
        fu->setWriteFaultHookForTests(nullptr);
        EXPECT_GE(asked, 1);
        const bool previousStepsOnly = failing == Step::KeepPreviousLink || failing == Step::KeepPreviousRename;
        // The previous copy is a help, not the save: the save goes on without it.
        EXPECT_EQ(saved, previousStepsOnly);
        // This step comes after the rename, so a false result does not prove that the old content
        // is still in place.
        if (failing == Step::SyncDirectory) {
            EXPECT_EQ(contents(path), "new") << "renamed, but not known to be on the disk";
        } else {
            EXPECT_EQ(contents(path), saved ? "new" : "current");
        }
        const std::string kept = contents(previous);
        // Which of the two depends on whether the backup had moved on before the failing step;
        // either way it is a complete earlier save.
        EXPECT_TRUE(kept == "old" || kept == "current") << kept;
        EXPECT_TRUE(temporariesOf(path).empty());
        EXPECT_TRUE(temporariesOf(previous).empty());
    }
}

TEST(FileUtils, ReadingTellsMissingFromUnreadable) {
    TempDir dir;
    FileUtils* fu = FileUtils::getInstance();
    dir.touch("plain");
    std::ofstream(dir.path + "/empty").flush();
    fs::create_directory(dir.path + "/folder");
    // A link to itself, which can never be resolved to a file.
    fs::create_symlink(dir.path + "/loop", dir.path + "/loop");
    fs::create_symlink(dir.path + "/nowhere", dir.path + "/dangling");
    // Opening a pipe for reading normally waits for a writer, and none comes here, so a reader
    // that did not guard against that would hang the test.
    ASSERT_EQ(::mkfifo((dir.path + "/pipe").c_str(), 0600), 0);

    using R = FileUtils::ReadResult;
    struct Case {
        const char* name;
        R result;
        const char* bytes;
    };
    // Missing means that nothing at all has the name, or that its folder is absent. A dangling
    // link is itself an entry, so it counts as Unreadable.
    const Case cases[] = {
        {"plain", R::Read, "plain"},   {"empty", R::Read, ""},           {"absent", R::Missing, ""},
        {"folder", R::Unreadable, ""}, {"loop", R::Unreadable, ""},      {"dangling", R::Unreadable, ""},
        {"pipe", R::Unreadable, ""},   {"absent/below", R::Missing, ""},
    };
    testing::internal::CaptureStderr();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Filled beforehand, so that bytes left over from an earlier use show up: the buffer must
        // come back empty on failure too.
        std::vector<uint8_t> out{1, 2, 3};
        EXPECT_EQ(fu->readFile(dir.path + "/" + c.name, out), c.result);
        EXPECT_EQ(std::string(out.begin(), out.end()), c.bytes);
    }
    std::vector<uint8_t> head;
    // The last argument limits the bytes read. Stopping at 3 of the 5 still counts as Read.
    EXPECT_EQ(fu->readFile(dir.path + "/plain", head, 3), R::Read);
    EXPECT_EQ(std::string(head.begin(), head.end()), "pla");
    testing::internal::GetCapturedStderr();
}

TEST(Device, LanguageFromCodeOrLang) {
    struct Case {
        const char* code;
        LanguageType language;
        const char* normalised;
    };
    // The code is cut at the first '_', '-' or '.' and put in lower case: "ja_JP.UTF-8" gives
    // "ja", "KO_kr" gives "ko". "C" and the empty string fall back to English, while a language
    // without a value of its own becomes Other but keeps its code, as "pt" does.
    const Case cases[] = {
        {"ko", LanguageType::Korean, "ko"},     {"ja_JP.UTF-8", LanguageType::Japanese, "ja"},
        {"en-US", LanguageType::English, "en"}, {"KO_kr", LanguageType::Korean, "ko"},
        {"C", LanguageType::English, "en"},     {"", LanguageType::English, "en"},
        {"pt_BR", LanguageType::Other, "pt"},   {"zh.UTF-8", LanguageType::Chinese, "zh"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Device::setLanguageCode(c.code);
        EXPECT_EQ(Device::getCurrentLanguage(), c.language);
        EXPECT_EQ(Device::getLanguageCode(), c.normalised);
    }
}
