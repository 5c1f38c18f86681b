#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

namespace engine {

// A host object: a JNI jobject when a JavaVM drives the bridge, a registry object otherwise.
// Null means "no object" (and is the target of every static call).
struct BridgeObjectTag;
using BridgeObject = BridgeObjectTag*;

// A method found by getStaticMethodInfo / getMethodInfo. It holds a reference to its class
// until releaseMethod; a default-constructed one is "not found".
struct BridgeMethod {
    std::string className;
    std::string name;
    std::string signature;
    bool isStatic = false;
    void* classRef = nullptr; // jclass local reference (JNI backend only)
    void* methodId = nullptr; // jmethodID, or the registry's handler

    [[nodiscard]] bool found() const { return methodId != nullptr; }
};

using BridgeValue = std::variant<std::monostate, int32_t, std::string, BridgeObject>;
// A C++ answer standing in for a host method: `self` is null for static methods; string
// arguments arrive as std::string, a returned std::string becomes a host string.
using BridgeHandler = std::function<BridgeValue(BridgeObject self, const std::vector<BridgeValue>& args)>;

// The in-process host: the desktop program (and tests) register C++ answers under the same
// class, name and signature the Java host class would have.
class BridgeRegistry {
public:
    void registerStatic(const std::string& className, const std::string& name, const std::string& signature,
                        BridgeHandler handler);
    void registerMethod(const std::string& className, const std::string& name, const std::string& signature,
                        BridgeHandler handler);
    void unregisterAll();

    // An object of `className` to hand out as the host object (e.g. from "cppCall"). It
    // lives until every reference to it is deleted.
    BridgeObject newObject(const std::string& className);
    // Objects (strings included) not yet deleted; tests use it to see references released.
    [[nodiscard]] size_t liveObjectCount() const { return m_objects.size(); }

    // Used by the registry backend.
    [[nodiscard]] const BridgeHandler* find(const std::string& className, const std::string& name,
                                            const std::string& signature, bool isStatic) const;
    BridgeObject newString(const std::string& utf8);
    [[nodiscard]] bool isString(BridgeObject object) const;
    [[nodiscard]] std::string stringOf(BridgeObject object) const;
    BridgeObject addReference(BridgeObject object);
    void deleteReference(BridgeObject object);

private:
    struct Object {
        std::string className;
        std::string text;
        bool isString = false;
        int references = 1;
    };
    using Key = std::tuple<std::string, std::string, std::string, bool>;
    std::map<Key, std::unique_ptr<BridgeHandler>> m_handlers;
    std::map<uintptr_t, Object> m_objects;
    uintptr_t m_nextObject = 1;
};

class BridgeBackend;

// Calls into the host by class, name and JNI signature. Every call is checked against the
// signature it was looked up with, so a wrong call form is refused (and logged) instead of
// handing JNI the wrong arguments. A missing class or method is reported as missing; no
// Java exception is left pending after any call.
class Bridge {
public:
    // JNI from now on, on this VM (a JavaVM*; void* keeps the header free of jni.h). Called
    // from JNI_OnLoad of the shared library.
    static bool setJavaVM(void* javaVM);
    // Starts a JVM inside this process (libjvm opened at run time: $JAVA_HOME, else the
    // installed JDK 17) and uses it. One JVM per process; false when it cannot be started.
    static bool startJavaVM(const std::string& classPath, const std::vector<std::string>& extraOptions = {});
    // Back to the in-process registry (the default).
    static void useRegistry();
    // "jni" or "registry".
    static const char* backendName();
    // The JNIEnv* of the calling thread under the JNI backend, else null.
    static void* currentJNIEnv();

    static BridgeRegistry& registry();

    static bool getStaticMethodInfo(BridgeMethod& out, const char* className, const char* name, const char* signature);
    static bool getMethodInfo(BridgeMethod& out, const char* className, const char* name, const char* signature);
    // Releases the class reference the lookup took. Safe to call twice.
    static void releaseMethod(BridgeMethod& method);

    // "()V" on `target` (null for a static method).
    static bool callVoid(const BridgeMethod& method, BridgeObject target);
    // "(I)V".
    static bool callVoid(const BridgeMethod& method, BridgeObject target, int32_t value);
    // A void method taking only objects, e.g. the four-string
    // "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V".
    static bool callVoid(const BridgeMethod& method, BridgeObject target, const std::vector<BridgeObject>& args);
    // "()Ljava/lang/Object;" (or any object return): a local reference, null on failure.
    static BridgeObject callObject(const BridgeMethod& method, BridgeObject target);
    // "()Ljava/lang/String;": the returned string converted to UTF-8 ("" when null or failed;
    // `ok`, when given, says which). The host string's reference is released.
    static std::string callString(const BridgeMethod& method, BridgeObject target, bool* ok = nullptr);

    // UTF-8 <-> host strings. newString's result is a local reference.
    static BridgeObject newString(const std::string& utf8);
    static std::string toStdString(BridgeObject string);
    static void deleteLocalRef(BridgeObject object);
    // For objects kept beyond the current native call (a JNI local reference dies with it).
    static BridgeObject newGlobalRef(BridgeObject object);
    static void deleteGlobalRef(BridgeObject object);

private:
    static BridgeBackend& backend();
};

} // namespace engine
