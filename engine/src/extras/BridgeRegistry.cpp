/*
 * Maps class, method, signature and static flag to C++ handlers, and keeps a table of counted
 * objects and strings that stand in for Java ones. Handles are plain counter values, so nothing
 * may dereference them. The backend at the end of the file routes lookups and calls into that
 * registry, turning string handles into text on the way in and text results into string handles on
 * the way out.
 */
#include "BridgeBackend.h"

#include "engine/Log.h"

namespace engine {

void BridgeRegistry::registerStatic(const std::string& className, const std::string& name, const std::string& signature,
                                    BridgeHandler handler) {
    // The static flag is part of the key, so a static and an instance method with the same name
    // and signature can coexist. Registering the same key again destroys the earlier handler, and
    // with it any pointer find() gave out for it.
    m_handlers[Key{className, name, signature, true}] = std::make_unique<BridgeHandler>(std::move(handler));
}

void BridgeRegistry::registerMethod(const std::string& className, const std::string& name, const std::string& signature,
                                    BridgeHandler handler) {
    m_handlers[Key{className, name, signature, false}] = std::make_unique<BridgeHandler>(std::move(handler));
}

void BridgeRegistry::unregisterAll() {
    // The object counter is not reset, so a handle kept from before the clear cannot match an
    // object created later.
    m_handlers.clear();
    m_objects.clear();
}

const BridgeHandler* BridgeRegistry::find(const std::string& className, const std::string& name,
                                          const std::string& signature, bool isStatic) const {
    auto it = m_handlers.find(Key{className, name, signature, isStatic});
    // The registry keeps ownership. Each handler has its own heap allocation, so the pointer
    // survives further registrations and dies only when its key is replaced or the registry is
    // cleared.
    return it == m_handlers.end() ? nullptr : it->second.get();
}

BridgeObject BridgeRegistry::newObject(const std::string& className) {
    const uintptr_t id = m_nextObject++;
    m_objects[id] = Object{className, {}, false, 1};
    return reinterpret_cast<BridgeObject>(id);
}

BridgeObject BridgeRegistry::newString(const std::string& utf8) {
    const uintptr_t id = m_nextObject++;
    m_objects[id] = Object{"java/lang/String", utf8, true, 1};
    return reinterpret_cast<BridgeObject>(id);
}

bool BridgeRegistry::isString(BridgeObject object) const {
    auto it = m_objects.find(reinterpret_cast<uintptr_t>(object));
    return it != m_objects.end() && it->second.isString;
}

std::string BridgeRegistry::stringOf(BridgeObject object) const {
    auto it = m_objects.find(reinterpret_cast<uintptr_t>(object));
    // A plain object also yields empty text, so isString() is what tells it apart from an empty
    // string.
    return it == m_objects.end() ? std::string() : it->second.text;
}

BridgeObject BridgeRegistry::addReference(BridgeObject object) {
    auto it = m_objects.find(reinterpret_cast<uintptr_t>(object));
    if (it == m_objects.end()) {
        return nullptr;
    }
    ++it->second.references;
    return object;
}

// Drops one reference and erases the object with the last one. A new string starts at 1, a global
// reference makes it 2, and it takes both deletes to remove it. Unknown handles are ignored.
void BridgeRegistry::deleteReference(BridgeObject object) {
    auto it = m_objects.find(reinterpret_cast<uintptr_t>(object));
    if (it != m_objects.end() && --it->second.references <= 0) {
        m_objects.erase(it);
    }
}

namespace {

class RegistryBackend final : public BridgeBackend {
public:
    explicit RegistryBackend(BridgeRegistry& registry) : m_registry(registry) {}
    const char* name() const override { return "registry"; }

    bool lookup(BridgeMethod& m, bool isStatic) override {
        const BridgeHandler* h = m_registry.find(m.className, m.name, m.signature, isStatic);
        // The id is borrowed from the registry, which is why releaseMethod() frees nothing;
        // invoke() finds the handler by name instead of reading it.
        m.methodId = const_cast<BridgeHandler*>(h);
        return h != nullptr;
    }
    void releaseMethod(BridgeMethod&) override {}

    BridgeValue invoke(const BridgeMethod& m, BridgeObject target, const std::vector<BridgeValue>& args) {
        // Re-resolve: the registry may have been cleared since the lookup.
        const BridgeHandler* h = m_registry.find(m.className, m.name, m.signature, m.isStatic);
        if (!h || !*h) {
            log("bridge: %s.%s%s is no longer registered", m.className.c_str(), m.name.c_str(), m.signature.c_str());
            return {};
        }
        // Host strings arrive as text, the way a Java method would see its String arguments.
        std::vector<BridgeValue> plain;
        plain.reserve(args.size());
        for (const BridgeValue& v : args) {
            if (auto* o = std::get_if<BridgeObject>(&v); o && m_registry.isString(*o)) {
                plain.emplace_back(m_registry.stringOf(*o));
            } else {
                plain.push_back(v);
            }
        }
        return (*h)(target, plain);
    }

    bool callVoid(const BridgeMethod& m, BridgeObject target, const std::vector<BridgeValue>& args) override {
        invoke(m, target, args);
        return true;
    }

    BridgeObject callObject(const BridgeMethod& m, BridgeObject target) override {
        BridgeValue v = invoke(m, target, {});
        if (auto* s = std::get_if<std::string>(&v)) {
            // A text result becomes a new object with one reference, which the caller gives back
            // through deleteLocalRef().
            return m_registry.newString(*s);
        }
        if (auto* o = std::get_if<BridgeObject>(&v)) {
            // The caller gets its own reference, as a JNI local reference would be.
            return m_registry.addReference(*o);
        }
        return nullptr;
    }

    BridgeObject newString(const std::string& utf8) override { return m_registry.newString(utf8); }
    bool toStdString(BridgeObject s, std::string& out) override {
        if (!m_registry.isString(s)) {
            return false;
        }
        out = m_registry.stringOf(s);
        return true;
    }
    void deleteLocalRef(BridgeObject o) override { m_registry.deleteReference(o); }
    BridgeObject newGlobalRef(BridgeObject o) override { return m_registry.addReference(o); }
    void deleteGlobalRef(BridgeObject o) override { m_registry.deleteReference(o); }

private:
    BridgeRegistry& m_registry;
};

} // namespace

// The backend stores a reference to the registry, so the registry must outlive it.
std::unique_ptr<BridgeBackend> makeRegistryBridgeBackend(BridgeRegistry& registry) {
    return std::make_unique<RegistryBackend>(registry);
}

} // namespace engine
