#pragma once

#include "engine/Bridge.h"

#include <memory>

namespace engine {

// What each bridge backend provides; Bridge checks call forms before it gets here.
class BridgeBackend {
public:
    virtual ~BridgeBackend() = default;
    [[nodiscard]] virtual const char* name() const = 0;
    virtual void* env() { return nullptr; }

    virtual bool lookup(BridgeMethod& out, bool isStatic) = 0;
    virtual void releaseMethod(BridgeMethod& method) = 0;

    // `args` holds int32_t or BridgeObject values in signature order.
    virtual bool callVoid(const BridgeMethod& method, BridgeObject target, const std::vector<BridgeValue>& args) = 0;
    virtual BridgeObject callObject(const BridgeMethod& method, BridgeObject target) = 0;

    virtual BridgeObject newString(const std::string& utf8) = 0;
    virtual bool toStdString(BridgeObject string, std::string& out) = 0;
    virtual void deleteLocalRef(BridgeObject object) = 0;
    virtual BridgeObject newGlobalRef(BridgeObject object) = 0;
    virtual void deleteGlobalRef(BridgeObject object) = 0;
};

std::unique_ptr<BridgeBackend> makeRegistryBridgeBackend(BridgeRegistry& registry);
// Null when `javaVM` is null.
std::unique_ptr<BridgeBackend> makeJniBridgeBackend(void* javaVM);
// Opens libjvm and creates a VM; null (logged) when that fails.
void* createJavaVM(const std::string& classPath, const std::vector<std::string>& extraOptions);

} // namespace engine
