#include "TourScenes.h"

#include "store/DataManager.h"

std::optional<SceneId> tourScene(const std::string& name) {
    if (name == "dress-room") return SceneId::DressRoom;
    return std::nullopt;
}

bool enterTourScene(const std::string& name) {
    const std::optional<SceneId> scene = tourScene(name);
    if (!scene) return false;
    // As the show popup's attend button leaves it before the makeup room.
    DataManager* dm = DataManager::getInstance();
    dm->standardLook = 0;
    dm->fittingMode = 0;
    SceneFactory::replace(*scene);
    return true;
}
