#include "photo/HostPicture.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/TextureCache.h"
#include "store/DataManager.h"

using namespace engine;

void loadCapturedPicture(const std::string& name) {
    DataManager* dm = DataManager::getInstance();
    const std::string path = dm->getFilePath(name);
    TextureCache::getInstance()->removeTextureForKey(path);
    Texture* texture = nullptr;
    // The host's file is input, not one of the game's assets: its absence is no missing asset.
    if (FileUtils::getInstance()->isFileExist(path)) {
        RefPtr<Sprite> picture = Sprite::create(path);
        texture = picture ? picture->getTexture() : nullptr;
    } else {
        log("no picture from the host in %s", path.c_str());
    }
    if (texture) texture->retain();
    if (dm->capturedTexture) dm->capturedTexture->release();
    dm->capturedTexture = texture;
}
