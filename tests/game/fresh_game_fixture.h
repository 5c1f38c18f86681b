#pragma once

#include <gtest/gtest.h>

#include "TestDir.h"

#include <filesystem>
#include <string>
#include <utility>

#include <unistd.h>

#include "engine/FileUtils.h"
#include "store/DataManager.h"

// Each test starts a brand-new game in its own empty writable directory, named after the
// suite's prefix, the process and the test, and removed afterwards.
class FreshGameFixture : public ::testing::Test {
protected:
    explicit FreshGameFixture(std::string dirPrefix) : m_dirPrefix(std::move(dirPrefix)) {}

    void SetUp() override {
        dir = harness::freshTestDir(m_dirPrefix);
        engine::FileUtils::getInstance()->setWritablePath(dir.string() + "/");
        DataManager::resetForTests();
        dm = DataManager::getInstance();
    }
    void TearDown() override {
        DataManager::resetForTests();
        std::filesystem::remove_all(dir);
    }

    std::filesystem::path dir;
    DataManager* dm = nullptr;

private:
    std::string m_dirPrefix;
};
