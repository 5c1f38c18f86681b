/*
 * Plays a random but seeded stream of events against the running app and stops at the first one
 * that breaks a rule. For each event, run() draws a kind, play() carries it out through the
 * harness or the host bridge, countStage() and remember() record where it led, and check() tests
 * the store, the layers and the assets. Every hundredth event also has the save files read back.
 * All random choices come from m_random, so adding or removing a draw changes everything that
 * follows for a given seed. reloadMatches() ends a run by rebuilding the store from disk.
 */
#include "Monkey.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

#include "AppHarness.h"
#include "MonkeyScenes.h"
#include "StoreInvariants.h"
#include "bridge/Modeljni.h"
#include "common/GameTags.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/TransitionScene.h"
#include "office/PopupLayer.h"
#include "store/DataManager.h"

namespace {

// How often each kind comes up, in the order of Monkey::Kind.
constexpr int kWeights[] = {30, 12, 6, 6, 3, 4, 10, 25, 4, 20};
constexpr const char* kNames[] = {"tap",    "drag",        "pinch", "back", "pause",
                                  "resume", "host answer", "wait",  "jump", "aimed tap"};

// The raw codes the host sends (0 to 5) and some it never does.
constexpr int kLowestCode = -3;
constexpr int kHighestCode = 9;

// The layers over a scene the monkey counts, besides the popup (counted by its kind).
struct NamedTag {
    const char* name;
    int tag;
};
constexpr NamedTag kLayers[] = {
    {"reward", kRewardLayerTag},         {"purchase popup", kPurchasePopupTag}, {"tutorial", kTutorialLayerTag},
    {"dress picker", kDressPickerTag},   {"jewel picker", kJewelPickerTag},     {"hair picker", kHairPickerTag},
    {"mask picker", kMaskPickerTag},     {"shoes picker", kShoesPickerTag},     {"crown picker", kCrownPickerTag},
    {"makeup picker", kMakeupPickerTag}, {"makeup stick", kMakeupStickTag},
};

// Searches depth first and returns the first match, so an earlier child's whole subtree comes
// before a later child. The starting node's own tag is not compared; a null start finds nothing.
engine::Node* findUnder(engine::Node* node, int tag) {
    if (!node) return nullptr;
    for (const auto& child : node->getChildren()) {
        if (child->getTag() == tag) return child.get();
        if (engine::Node* found = findUnder(child.get(), tag)) return found;
    }
    return nullptr;
}

// While a transition runs, both its scenes are on the stage (the outgoing one with whatever
// popup it still shows), though neither is the transition's child.
engine::Node* onStage(int tag) {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (const auto* t = dynamic_cast<const engine::TransitionScene*>(running)) {
        // The incoming scene is searched first, so its layer wins when both scenes hold one with
        // the same tag.
        if (engine::Node* found = findUnder(t->getInScene(), tag)) return found;
        return findUnder(t->getOutScene(), tag);
    }
    return findUnder(running, tag);
}

// Every node drawn on the running scene, with the world point at its middle: where a player
// aims, since most of a screen is background and buttons are small.
void drawnMiddles(const engine::Node* node, std::vector<engine::Vec2>& out) {
    for (const auto& child : node->getChildren()) {
        // A hidden node hides its children too, so the whole subtree is skipped. A visible node
        // without a size gives no point itself, but its children are still visited.
        if (!child->isVisible()) continue;
        const engine::Size size = child->getContentSize();
        if (size.width > 0 && size.height > 0)
            out.push_back(child->convertToWorldSpace({size.width / 2, size.height / 2}));
        drawnMiddles(child.get(), out);
    }
}

// Gives the name used in reports and as a key for the counts. Before any scene has been requested
// it is "launch"; an id without a table entry is shown by its number.
std::string sceneName(const std::optional<SceneId>& id) {
    if (!id) return "launch";
    for (const MonkeyScene& s : monkeyScenes()) {
        if (s.id == *id) return s.name;
    }
    return "scene " + std::to_string(static_cast<int>(*id)) + " (not in the table)";
}

} // namespace

Monkey::Monkey(harness::AppHarness& app, uint32_t seed) : m_app(app), m_random(seed) {
    // Read once here and kept in memory, so hostPicture() can write it whole or cut without
    // reading the asset again.
    const std::string picture = engine::FileUtils::getInstance()->fullPathForFilename("cancel-button.png");
    engine::FileUtils::getInstance()->readFile(picture, m_picture);
}

float Monkey::uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(m_random); }

// Gives 0 to count - 1, both included, so count must be at least 1.
int Monkey::pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(m_random); }

bool Monkey::run(long count) {
    std::discrete_distribution<int> kinds(std::begin(kWeights), std::end(kWeights));
    for (long i = 0; i < count; ++i) {
        const auto kind = static_cast<Kind>(kinds(m_random));
        // Taken before the event is played, so countStage() can tell whether the event led to a
        // request for another scene.
        const std::optional<SceneId> before = SceneFactory::lastRequest();
        play(kind);
        countStage(before, kind);
        // Recorded before check(), so that the event that breaks a rule is itself the last one in
        // the report.
        remember(kind);
        ++m_counts[kind];
        ++m_events;
        if (!check()) {
            m_failure = "after event " + std::to_string(m_events) + " (" + kNames[kind] + " in the " +
                        sceneName(SceneFactory::lastRequest()) + "): " + m_failure + "; the last events: " + recent();
            return false;
        }
        // Reading and checking both files is left to events 100, 200 and so on, so damage to a
        // save may have been done by any event since the previous check.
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
    case HostAnswer:
        if (pick(2) == 0) hostPicture();
        // pick(13) gives 0 to 12, which shifted by -3 covers -3 to 9. On about half the answers no
        // picture was touched first, so the game meets whatever an earlier answer left.
        hostCameraResponse(kLowestCode + pick(kHighestCode - kLowestCode + 1));
        break;
    // One wait in twenty runs 1 to 180 frames; the others run 1 to 8.
    case Wait:
        // Mostly a few frames; now and then long enough for every timer and animation to end.
        m_app.step(pick(20) == 0 ? 1 + pick(180) : 1 + pick(8));
        break;
    case Jump: {
        const std::vector<MonkeyScene>& scenes = monkeyScenes();
        const MonkeyScene& scene = scenes[pick(static_cast<int>(scenes.size()))];
        // Kept only to compare its address after the step. If the same scene is still running,
        // m_unbuilt is set and check() ends the run with that scene's name.
        const engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        SceneFactory::replace(scene.id);
        m_app.step();
        // A scene that cannot be built leaves the last one running.
        if (engine::Director::getInstance()->getRunningScene() == running) m_unbuilt = scene.name;
        break;
    }
    case AimedTap: {
        std::vector<engine::Vec2> middles;
        if (const engine::Scene* running = engine::Director::getInstance()->getRunningScene()) {
            drawnMiddles(running, middles);
        }
        // With nothing drawn, pick() would be called with 0, so the tap falls back to a random
        // point. Otherwise one middle is chosen evenly and moved by up to 4 units along each axis.
        if (middles.empty()) {
            m_app.tap(point());
        } else {
            m_app.tap(middles[pick(static_cast<int>(middles.size()))] + engine::Vec2(uniform(-4, 4), uniform(-4, 4)));
        }
        break;
    }
    // Never drawn, since kWeights has entries only for the ten real kinds.
    case KindCount: break;
    }
}

void Monkey::hostPicture() {
    // The camera's and the album's file are equally likely, whatever answer code follows.
    const std::string path = m_app.writablePath() + (pick(2) == 0 ? kCameraPictureFile : kAlbumPictureFile);
    std::vector<uint8_t> bytes;
    switch (pick(4)) {
    case 0: bytes = m_picture; break;
    // The length runs from 0 to the full size, both included, so a cut picture can also be empty
    // or whole.
    case 1: bytes.assign(m_picture.begin(), m_picture.begin() + pick(static_cast<int>(m_picture.size()) + 1)); break;
    case 2:
        bytes.resize(pick(4096));
        for (uint8_t& b : bytes) b = static_cast<uint8_t>(pick(256));
        break;
    // Returns before the write below, which would create the file again.
    default: std::remove(path.c_str()); return;
    }
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void Monkey::remember(Kind kind) {
    constexpr size_t kKept = 12;
    m_history.push_back(std::string(kNames[kind]) + " in the " + sceneName(SceneFactory::lastRequest()));
    // At the thirteenth entry the oldest is dropped, so the report lists at most twelve events.
    if (m_history.size() > kKept) m_history.erase(m_history.begin());
}

std::string Monkey::recent() const {
    std::string out;
    for (const std::string& e : m_history) out += (out.empty() ? "" : ", ") + e;
    return out;
}

void Monkey::countStage(const std::optional<SceneId>& before, Kind kind) {
    const std::optional<SceneId>& now = SceneFactory::lastRequest();
    const std::string scene = sceneName(now);
    ++m_sceneEvents[scene];
    // Jumps are left out because the monkey asked for those scenes itself. A request for the scene
    // that was already the last one requested does not count either.
    if (kind != Jump && now && now != before) ++m_playedInto[scene];
    // Popups are counted under their kind, such as "popup 3". One event can add to several layer
    // counts when several are up.
    if (auto* popup = dynamic_cast<PopupLayer*>(onStage(kPopupLayerTag)))
        ++m_layerEvents["popup " + std::to_string(popup->kind)];
    for (const NamedTag& layer : kLayers) {
        if (onStage(layer.tag)) ++m_layerEvents[layer.name];
    }
}

// The rules are tested in a fixed order and only the first broken one is put in m_failure: an
// unbuilt scene, the store, the modal flags, then missing assets.
bool Monkey::check() {
    if (m_unbuilt) {
        m_failure = std::string("the ") + m_unbuilt + " could not be built";
        return false;
    }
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
    // Each flag must agree with the stage in both directions. onStage() also looks at the outgoing
    // scene of a transition, so a popup still showing there counts as shown.
    for (const Modal& m : {Modal{"popupOpen", dm.popupOpen != 0, kPopupLayerTag},
                           Modal{"rewardOpen", dm.rewardOpen != 0, kRewardLayerTag},
                           Modal{"purchasePopupOpen", dm.purchasePopupOpen != 0, kPurchasePopupTag}}) {
        const bool shown = onStage(m.tag) != nullptr;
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
        // The length is settled before EncryptData is given the buffer, so a missing or short file
        // is reported as such and not as a failed checksum.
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
    // Comes first so that a bad save file is reported while the store is still there, before
    // anything is torn down.
    if (!savesAreWhole()) return false;
    // The scenes hold the store; they go first, as at the end of a process.
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    m_app.step(2);
    // The saved block is read and decoded in place before the new store is built, so the
    // comparison below uses the bytes as they were before the reload.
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
    // A difference is accepted while the reloaded store has the tutorial active; otherwise the two
    // blocks must match byte for byte.
    if (std::memcmp(dm->savedBlock(), file.data(), kSavedBlockSize) != 0 && dm->tutorialActive == 0) {
        const auto* loaded = static_cast<const uint8_t*>(dm->savedBlock());
        // memcmp has already found a difference, so the scan stops inside the block and at is a
        // valid index for both values in the message.
        int at = 0;
        while (at < kSavedBlockSize && loaded[at] == file[static_cast<size_t>(at)]) ++at;
        m_failure = "the reloaded game differs from the saved one, first at byte " + std::to_string(at) + " (saved " +
                    std::to_string(file[static_cast<size_t>(at)]) + ", loaded " + std::to_string(loaded[at]) + ")";
        return false;
    }
    return true;
}

// Kinds that never came up are listed with 0, so the line has the same shape for every run.
std::string Monkey::tally() const {
    std::string out;
    for (int k = 0; k < KindCount; ++k) {
        out += std::string(out.empty() ? "" : ", ") + kNames[k] + " " + std::to_string(m_counts[k]);
    }
    return out;
}
