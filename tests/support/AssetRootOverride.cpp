/*
 * Saves the shared file utilities' root, search paths and strict flag, then writes them back at
 * the end, so nested overrides must end in reverse order.
 */
#include "AssetRootOverride.h"

#include "engine/FileUtils.h"

namespace harness {

AssetRootOverride::AssetRootOverride(const std::string& root, std::function<void(const std::string&)> onMissing) {
    engine::FileUtils* fu = engine::FileUtils::getInstance();
    // Read before the setters below overwrite them.
    m_savedRoot = fu->getAssetsRoot();
    m_savedPaths = fu->getSearchPaths();
    m_savedStrict = fu->strictAssets();
    fu->setAssetsRoot(root);
    fu->setSearchPaths({""});
    fu->setStrictAssets(true);
    fu->setMissingAssetHandler(std::move(onMissing));
}

AssetRootOverride::~AssetRootOverride() {
    engine::FileUtils* fu = engine::FileUtils::getInstance();
    fu->setAssetsRoot(m_savedRoot);
    fu->setSearchPaths(m_savedPaths);
    fu->setStrictAssets(m_savedStrict);
    fu->setMissingAssetHandler(nullptr);
}

} // namespace harness
