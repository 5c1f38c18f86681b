#pragma once

#include <functional>
#include <string>
#include <vector>

namespace harness {

// Points asset loading at `root` (one empty search path, strict, missing names handed to
// `onMissing`) for its lifetime, then puts the previous settings back.
class AssetRootOverride {
public:
    AssetRootOverride(const std::string& root, std::function<void(const std::string&)> onMissing);
    ~AssetRootOverride();
    AssetRootOverride(const AssetRootOverride&) = delete;
    AssetRootOverride& operator=(const AssetRootOverride&) = delete;

private:
    std::string m_savedRoot;
    std::vector<std::string> m_savedPaths;
    bool m_savedStrict = false;
};

} // namespace harness
