#include "Office.h"

#include "engine/Log.h"
#include "engine/Touch.h"

using namespace engine;

// The office is being built up in steps; for now it is an empty layer with the office's tag
// so the store can find it on the running scene.

Office* officeLayer = nullptr;

RefPtr<Scene> Office::scene() {
    RefPtr<Scene> scene = Scene::create();
    RefPtr<Office> office = create();
    if (scene && office) {
        scene->addChild(office);
        officeLayer = office.get();
    }
    return scene;
}

RefPtr<Office> Office::create() {
    RefPtr<Office> office = RefPtr<Office>::adopt(new Office());
    if (!office->init()) {
        return nullptr;
    }
    return office;
}

Office::~Office() {
    if (officeLayer == this) {
        officeLayer = nullptr;
    }
}

bool Office::init() {
    if (!Layer::init()) {
        return false;
    }
    return initWithOffice();
}

bool Office::initWithOffice() {
    setTag(kOfficeTag);
    engine::log("Office: the office contents are not built yet");
    return true;
}

void Office::onTouchesBegan(const std::vector<Touch*>&) {}

void Office::keyBackClicked() {}
