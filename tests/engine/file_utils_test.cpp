// Search paths, the writable directory and the device language.
#include "engine/Device.h"
#include "engine/FileUtils.h"
#include "engine/ProgramName.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <sys/stat.h>

using namespace engine;
namespace fs = std::filesystem;

namespace {

struct TempDir {
    TempDir() {
        char pattern[] = "/tmp/glamdrift-files-XXXXXX";
        path = mkdtemp(pattern);
    }
    ~TempDir() { fs::remove_all(path); }
    void touch(const std::string& rel) const {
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
    fu->setSearchPaths({"hd", "sd"});
    EXPECT_EQ(fu->fullPathForFilename("a.png"), dir.path + "/hd/a.png");
    EXPECT_EQ(fu->fullPathForFilename("b.png"), dir.path + "/sd/b.png");
    EXPECT_EQ(fu->fullPathForFilename("c.ogg"), dir.path + "/c.ogg");
    EXPECT_EQ(fu->fullPathForFilename("d.png"), "");
    EXPECT_EQ(fu->fullPathForFilename(dir.path + "/sd/a.png"), dir.path + "/sd/a.png");
    EXPECT_EQ(fu->fullPathForFilename(dir.path + "/nothing"), "");
    EXPECT_EQ(fu->fullPathForFilename("hd"), ""); // a directory is not an asset
    auto data = fu->getFileData("b.png");
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(std::string(data->begin(), data->end()), "sd/b.png");
    EXPECT_FALSE(fu->getFileData("d.png").has_value());
    fu->setSearchPaths({});
    fu->setAssetsRoot("");
}

TEST(FileUtils, WritablePathDefaultsUnderXdgDataHomeOrHomeAndIsCreated) {
    TempDir dir;
    FileUtils* fu = FileUtils::getInstance();
    fu->setWritablePath("");
    std::string oldXdg = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
    std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";

    // The folder is named after the program the host says it is.
    const std::string oldName = programName();
    setProgramName("someprogram");
    setenv("XDG_DATA_HOME", (dir.path + "/xdg").c_str(), 1);
    EXPECT_EQ(fu->getWritablePath(), dir.path + "/xdg/someprogram/");
    EXPECT_TRUE(fs::is_directory(dir.path + "/xdg/someprogram"));

    unsetenv("XDG_DATA_HOME");
    setenv("HOME", (dir.path + "/home").c_str(), 1);
    EXPECT_EQ(fu->getWritablePath(), dir.path + "/home/.local/share/someprogram/");
    EXPECT_TRUE(fs::is_directory(dir.path + "/home/.local/share/someprogram"));
    setProgramName(oldName);

    fu->setWritablePath(dir.path + "/chosen");
    EXPECT_EQ(fu->getWritablePath(), dir.path + "/chosen/");
    EXPECT_TRUE(fs::is_directory(dir.path + "/chosen"));

    fu->setWritablePath("");
    if (!oldXdg.empty()) {
        setenv("XDG_DATA_HOME", oldXdg.c_str(), 1);
    }
    setenv("HOME", oldHome.c_str(), 1);
}

TEST(FileUtils, StrictModeHandsMissingAssetsToTheHandlerOnly) {
    FileUtils* fu = FileUtils::getInstance();
    std::vector<std::string> seen;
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
    EXPECT_NE(err.find("lenient.png"), std::string::npos);
    EXPECT_NE(err.find("strict.png"), std::string::npos);
}

namespace {

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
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
    EXPECT_FALSE(fs::exists(path + ".tmp"));

    // Cut off before the rename: the old file stands, the complete copy waits beside it.
    fu->setInterruptAtomicWritesForTests(true);
    EXPECT_FALSE(fu->writeFileAtomically(path, first.data(), first.size()));
    fu->setInterruptAtomicWritesForTests(false);
    EXPECT_EQ(contents(path), second);
    EXPECT_EQ(contents(path + ".tmp"), first);

    // Nowhere to put the copy, or something that is not a file in the way: refused, nothing left.
    EXPECT_FALSE(fu->writeFileAtomically(dir.path + "/no/such/dir/save", first.data(), first.size()));
    fs::create_directory(dir.path + "/taken");
    EXPECT_FALSE(fu->writeFileAtomically(dir.path + "/taken", first.data(), first.size()));
    EXPECT_TRUE(fs::is_directory(dir.path + "/taken"));
    EXPECT_FALSE(fs::exists(dir.path + "/taken.tmp"));
}

TEST(FileUtils, ReadingTellsMissingFromUnreadable) {
    TempDir dir;
    FileUtils* fu = FileUtils::getInstance();
    dir.touch("plain");
    std::ofstream(dir.path + "/empty").flush();
    fs::create_directory(dir.path + "/folder");
    fs::create_symlink(dir.path + "/loop", dir.path + "/loop");
    fs::create_symlink(dir.path + "/nowhere", dir.path + "/dangling");
    ASSERT_EQ(::mkfifo((dir.path + "/pipe").c_str(), 0600), 0);

    using R = FileUtils::ReadResult;
    struct Case {
        const char* name;
        R result;
        const char* bytes;
    };
    const Case cases[] = {
        {"plain", R::Read, "plain"},   {"empty", R::Read, ""},           {"absent", R::Missing, ""},
        {"folder", R::Unreadable, ""}, {"loop", R::Unreadable, ""},      {"dangling", R::Unreadable, ""},
        {"pipe", R::Unreadable, ""},   {"absent/below", R::Missing, ""},
    };
    testing::internal::CaptureStderr();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> out{1, 2, 3};
        EXPECT_EQ(fu->readFile(dir.path + "/" + c.name, out), c.result);
        EXPECT_EQ(std::string(out.begin(), out.end()), c.bytes);
    }
    std::vector<uint8_t> head;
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
