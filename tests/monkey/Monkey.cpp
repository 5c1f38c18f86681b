#include "Monkey.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "AppHarness.h"
#include "MonkeyScenes.h"
#include "StoreInvariants.h"
#include "bridge/Modeljni.h"
#include "common/GameTags.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "store/DataManager.h"

namespace {

// How often each kind comes up, in the order of Monkey::Kind.
constexpr int kWeights[] = {30, 12, 6, 6, 3, 4, 10, 25, 4};
constexpr const char* kNames[] = {"tap", "drag", "pinch", "back", "pause", "resume", "host answer", "wait", "jump"};

// The raw codes the host sends (0 to 5) and some it never does.
constexpr int kLowestCode = -3;
constexpr int kHighestCode = 9;

} // namespace

Monkey::Monkey(harness::AppHarness& app, uint32_t seed) : m_app(app), m_random(seed) {}

float Monkey::uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(m_random); }

int Monkey::pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(m_random); }

bool Monkey::run(long count) {
    std::discrete_distribution<int> kinds(std::begin(kWeights), std::end(kWeights));
    for (long i = 0; i < count; ++i) {
        const auto kind = static_cast<Kind>(kinds(m_random));
        play(kind);
        ++m_counts[kind];
        ++m_events;
        if (!check()) {
            m_failure = "after event " + std::to_string(m_events) + " (" + kNames[kind] + "): " + m_failure;
            return false;
        }
        if (m_events % 100 == 0 && !savesAreWhole()) {
            m_failure = "after event " + std::to_string(m_events) + ": " + m_failure;
            return false;
        }
    }
    return true;
}

void Monkey::play(Kind kind) {
    const engine::Size visible = engine::Director::getInstance()->getWinSize();
    auto point = [&] { return engine::Vec2(uniform(0, visible.width), uniform(0, visible.height)); };
    switch (kind) {
    case Tap: m_app.tap(point()); break;
    case Drag: m_app.drag(point(), point(), uniform(0.05f, 0.4f)); break;
    case Pinch: m_app.pinch(point(), uniform(10, 160), uniform(10, 160), uniform(0.1f, 0.4f)); break;
    case Back: m_app.back(); break;
    case Pause:
        hostPause();
        m_paused = true;
        break;
    case Resume:
        hostResume();
        m_paused = false;
        break;
    case HostAnswer: hostCameraResponse(kLowestCode + pick(kHighestCode - kLowestCode + 1)); break;
    case Wait:
        // Mostly a few frames; now and then long enough for every timer and animation to end.
        m_app.step(pick(20) == 0 ? 1 + pick(180) : 1 + pick(8));
        break;
    case Jump: {
        const std::vector<MonkeyScene>& scenes = monkeyScenes();
        SceneFactory::replace(scenes[pick(static_cast<int>(scenes.size()))].id);
        m_app.step();
        break;
    }
    case KindCount: break;
    }
}

bool Monkey::check() {
    const DataManager& dm = *DataManager::getInstance();
    const std::vector<std::string> broken = storeViolations(dm);
    if (!broken.empty()) {
        m_failure = "store: " + broken.front();
        return false;
    }
    struct Modal {
        const char* flag;
        bool set;
        int tag;
    };
    for (const Modal& m : {Modal{"popupOpen", dm.popupOpen != 0, kPopupLayerTag},
                           Modal{"rewardOpen", dm.rewardOpen != 0, kRewardLayerTag},
                           Modal{"purchasePopupOpen", dm.purchasePopupOpen != 0, kPurchasePopupTag}}) {
        const bool shown = m_app.find(m.tag) != nullptr;
        if (m.set != shown) {
            m_failure = std::string(m.flag) + (m.set ? " is set with no such layer on the stage"
                                                     : " is clear while its layer is on the stage");
            return false;
        }
    }
    if (!m_app.missingAssets().empty()) {
        m_failure = "missing asset " + m_app.missingAssets().front();
        return false;
    }
    return true;
}

bool Monkey::savesAreWhole() {
    struct File {
        const char* name;
        size_t size;
        int block;
    };
    for (const File& f : {File{kSaveFileName, size_t{kSaveFileSize}, kSavedBlockSize},
                          File{kSecondSaveFileName, size_t{kSecondSaveFileSize}, kSecondBlockSize}}) {
        std::vector<uint8_t> bytes;
        const auto read = engine::FileUtils::getInstance()->readFile(m_app.writablePath() + f.name, bytes);
        if (read != engine::FileUtils::ReadResult::Read || bytes.size() != f.size) {
            m_failure = std::string("save file ") + f.name + " is missing or not whole";
            return false;
        }
        if (!DataManager::EncryptData(1, bytes.data(), f.block)) {
            m_failure = std::string("save file ") + f.name + " fails its checksum";
            return false;
        }
    }
    return true;
}

bool Monkey::reloadMatches() {
    if (!savesAreWhole()) return false;
    // The scenes hold the store; they go first, as at the end of a process.
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    m_app.step(2);
    std::vector<uint8_t> file;
    engine::FileUtils::getInstance()->readFile(m_app.writablePath() + kSaveFileName, file);
    DataManager::EncryptData(1, file.data(), kSavedBlockSize);
    DataManager::resetForTests();
    DataManager* dm = DataManager::getInstance();
    const std::vector<std::string> broken = storeViolations(*dm);
    if (!broken.empty()) {
        m_failure = "reloaded store: " + broken.front();
        return false;
    }
    if (std::memcmp(dm->savedBlock(), file.data(), kSavedBlockSize) != 0 && dm->tutorialActive == 0) {
        m_failure = "the reloaded game differs from the saved one";
        return false;
    }
    return true;
}

std::string Monkey::tally() const {
    std::string out;
    for (int k = 0; k < KindCount; ++k) {
        out += std::string(out.empty() ? "" : ", ") + kNames[k] + " " + std::to_string(m_counts[k]);
    }
    return out;
}
