#pragma once

// What the photo scenes' tests share: a host that writes down every call the camera, album,
// save, mail and dialog requests make (answering nothing unless a test says how), picture
// files written where the host would write them, and the scene layer now running.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "HostCallLog.h"
#include "bridge/Modeljni.h"
#include "engine/Bridge.h"
#include "engine/Director.h"
#include "engine/Image.h"
#include "engine/MessageBox.h"
#include "engine/Scene.h"
#include "scene_test_app.h"
#include "store/DataManager.h"

namespace photo_test {

using Calls = std::vector<std::string>;

class PhotoHost {
public:
    PhotoHost() {
        engine::BridgeRegistry& reg = engine::Bridge::registry();
        reg.unregisterAll();
        object = reg.newObject(kHostClass);
        reg.registerStatic(kHostClass, "cppCall", "()Ljava/lang/Object;",
                           [this](engine::BridgeObject, const auto&) { return engine::BridgeValue{object}; });
        logYesNoBox(reg, calls);
        for (const char* name : {"cameraStartInternal", "cameraTakePictureInternal", "cameraEndInternal",
                                 "cameraChange", "callPhotoAlbum", "emailContestSend", "startDialog", "endDialog"}) {
            reg.registerMethod(kHostClass, name, "()V", [this, name](engine::BridgeObject, const auto&) {
                calls.push_back(name);
                if (auto answer = answers.find(name); answer != answers.end()) answer->second();
                return engine::BridgeValue{};
            });
        }
        reg.registerMethod(kHostClass, "savePhotoAlbum", "(I)V",
                           [this](engine::BridgeObject, const std::vector<engine::BridgeValue>& a) {
                               calls.push_back("savePhotoAlbum|" + std::to_string(std::get<int32_t>(a.at(0))));
                               return engine::BridgeValue{};
                           });
    }
    ~PhotoHost() { engine::Bridge::registry().unregisterAll(); }

    Calls take() { return std::exchange(calls, {}); }
    // How the host answers `method`, e.g. by reporting a raw camera code.
    void answer(const std::string& method, std::function<void()> fn) { answers[method] = std::move(fn); }

    engine::BridgeObject object = nullptr;
    Calls calls;
    std::map<std::string, std::function<void()>> answers;
};

// A PNG of one colour at `path`, w x h pixels.
inline void writePicture(const std::string& path, engine::Color4B colour, int w, int h) {
    std::vector<uint8_t> pixels;
    pixels.reserve(size_t(w) * h * 4);
    for (int i = 0; i < w * h; ++i) pixels.insert(pixels.end(), {colour.r, colour.g, colour.b, colour.a});
    engine::Image image;
    ASSERT_TRUE(image.initWithPixels(std::move(pixels), w, h, false));
    ASSERT_TRUE(image.saveToFile(path));
}

// The scene's root layer when it is a T, else null.
template <typename T> T* running() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return nullptr;
    for (const auto& child : scene->getChildren()) {
        if (auto* layer = dynamic_cast<T*>(child.get())) return layer;
    }
    return nullptr;
}

// Replaces the running scene with `scene` and lets the replacement happen.
template <typename T> T* enter(harness::AppHarness& h, engine::RefPtr<engine::Scene> scene) {
    engine::Director::getInstance()->replaceScene(scene);
    h.step();
    return running<T>();
}

inline bool near(engine::Color4B a, engine::Color4B b, int tolerance = 12) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

} // namespace photo_test
