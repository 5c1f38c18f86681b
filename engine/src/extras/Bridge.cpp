/*
 * Finds and calls Java-style methods through a replaceable backend: a registry by default, or JNI
 * once a JavaVM is given. A lookup first fills in a BridgeMethod; a call then checks the method,
 * its signature and its target before the backend sees them. The registry and the current backend
 * live in one static state that is used without locking. A method found through JNI carries JNI
 * handles, so look methods up again after a switch of backend.
 */
#include "engine/Bridge.h"

#include "BridgeBackend.h"
#include "engine/Log.h"

namespace engine {

namespace {

// The order of the members matters: they are destroyed last to first, so a backend built on the
// registry goes away before it.
struct BridgeState {
    BridgeRegistry registry;
    std::unique_ptr<BridgeBackend> backend;
};

BridgeState& state() {
    static BridgeState s;
    return s;
}

// Parameter kinds of a JNI signature: 'I', 'J', 'Z', ... for primitives, 'L' for any object or
// array. False when the signature is malformed.
bool parseSignature(const std::string& sig, std::string& params, std::string& ret) {
    params.clear();
    // The shortest valid signature is "()V".
    if (sig.size() < 3 || sig[0] != '(') {
        return false;
    }
    size_t i = 1;
    // Moves p past one type. The caller starts kind at 0; a '[' sets it to 'L', and the element
    // type then leaves it alone. For "([ILjava/lang/String;J)V" the parameters come out as "LLJ"
    // and the return type as "V".
    auto skipType = [&](size_t& p, char& kind) {
        while (p < sig.size() && sig[p] == '[') {
            kind = 'L';
            ++p;
        }
        if (p >= sig.size()) {
            return false;
        }
        if (sig[p] == 'L') {
            size_t end = sig.find(';', p);
            if (end == std::string::npos) {
                return false;
            }
            kind = 'L';
            p = end + 1;
            return true;
        }
        if (kind != 'L') {
            kind = sig[p];
        }
        ++p;
        return true;
    };
    while (i < sig.size() && sig[i] != ')') {
        char kind = 0;
        if (!skipType(i, kind) || kind == 'V') {
            return false;
        }
        params += kind;
    }
    if (i >= sig.size()) {
        return false;
    }
    // The return type is kept as written, with its class name or brackets, and only an empty one
    // is refused, as in "(I)".
    ret = sig.substr(i + 1);
    return !ret.empty();
}

// Common guard of the call functions. The caller judges the signature and passes the verdict as
// `ok`; `form` serves the log line only. A method that was not found is reported first, since its
// signature then means nothing.
bool checkCall(const BridgeMethod& m, BridgeObject target, const char* form, bool ok) {
    if (!m.found()) {
        log("bridge: call of a method that was not found (%s.%s)", m.className.c_str(), m.name.c_str());
        return false;
    }
    if (!ok) {
        log("bridge: %s.%s%s cannot be called as %s", m.className.c_str(), m.name.c_str(), m.signature.c_str(), form);
        return false;
    }
    if (!m.isStatic && !target) {
        log("bridge: instance method %s.%s called without an object", m.className.c_str(), m.name.c_str());
        return false;
    }
    return true;
}

bool lookupMethod(BridgeMethod& out, const char* className, const char* name, const char* signature, bool isStatic) {
    // Starts from empty, so a failed lookup leaves nothing of an earlier one. Handles already in
    // `out` are overwritten without being released; call releaseMethod before reusing it.
    out = BridgeMethod{};
    if (!className || !name || !signature) {
        return false;
    }
    std::string params, ret;
    if (!parseSignature(signature, params, ret)) {
        log("bridge: malformed signature %s for %s.%s", signature, className, name);
        return false;
    }
    out.className = className;
    out.name = name;
    out.signature = signature;
    out.isStatic = isStatic;
    return true;
}

} // namespace

// Creates the registry backend on first need, so callers need no setup and get no null.
BridgeBackend& Bridge::backend() {
    BridgeState& s = state();
    if (!s.backend) {
        s.backend = makeRegistryBridgeBackend(s.registry);
    }
    return *s.backend;
}

// A null VM changes nothing. Otherwise the previous backend is destroyed by the assignment.
bool Bridge::setJavaVM(void* javaVM) {
    auto jni = makeJniBridgeBackend(javaVM);
    if (!jni) {
        log("bridge: no JavaVM given; staying with the %s backend", backendName());
        return false;
    }
    state().backend = std::move(jni);
    return true;
}

bool Bridge::startJavaVM(const std::string& classPath, const std::vector<std::string>& extraOptions) {
    void* vm = createJavaVM(classPath, extraOptions);
    return vm && setJavaVM(vm);
}

// The new backend works on the same registry, so existing registrations stay.
void Bridge::useRegistry() { state().backend = makeRegistryBridgeBackend(state().registry); }

const char* Bridge::backendName() { return backend().name(); }

void* Bridge::currentJNIEnv() { return backend().env(); }

BridgeRegistry& Bridge::registry() { return state().registry; }

bool Bridge::getStaticMethodInfo(BridgeMethod& out, const char* className, const char* name, const char* signature) {
    // The order matters: lookupMethod fills in the names that the backend reads, and the backend
    // is not asked when the arguments are bad.
    if (!lookupMethod(out, className, name, signature, true) || !backend().lookup(out, true)) {
        log("bridge: static method %s.%s%s not found", className ? className : "?", name ? name : "?",
            signature ? signature : "?");
        out.methodId = nullptr;
        return false;
    }
    return true;
}

bool Bridge::getMethodInfo(BridgeMethod& out, const char* className, const char* name, const char* signature) {
    if (!lookupMethod(out, className, name, signature, false) || !backend().lookup(out, false)) {
        log("bridge: method %s.%s%s not found", className ? className : "?", name ? name : "?",
            signature ? signature : "?");
        out.methodId = nullptr;
        return false;
    }
    return true;
}

// The JNI backend drops its class reference but leaves the fields set. Clearing them here makes a
// second release harmless there.
void Bridge::releaseMethod(BridgeMethod& method) {
    backend().releaseMethod(method);
    method.classRef = nullptr;
    method.methodId = nullptr;
}

bool Bridge::callVoid(const BridgeMethod& m, BridgeObject target) {
    if (!checkCall(m, target, "()V", m.signature == "()V")) {
        return false;
    }
    return backend().callVoid(m, target, {});
}

bool Bridge::callVoid(const BridgeMethod& m, BridgeObject target, int32_t value) {
    if (!checkCall(m, target, "(I)V", m.signature == "(I)V")) {
        return false;
    }
    return backend().callVoid(m, target, {BridgeValue(value)});
}

bool Bridge::callVoid(const BridgeMethod& m, BridgeObject target, const std::vector<BridgeObject>& args) {
    std::string params, ret;
    // Each parameter must be an object or an array, and the counts must match: two arguments need
    // "LL". A signature such as "(I)V" gives "I" and is refused.
    const bool ok = parseSignature(m.signature, params, ret) && ret == "V" && params == std::string(args.size(), 'L');
    if (!checkCall(m, target, "a void method of object arguments", ok)) {
        return false;
    }
    std::vector<BridgeValue> values(args.begin(), args.end());
    return backend().callVoid(m, target, values);
}

BridgeObject Bridge::callObject(const BridgeMethod& m, BridgeObject target) {
    std::string params, ret;
    // A successful parse guarantees a return type that is not empty, so ret[0] can be read.
    const bool ok = parseSignature(m.signature, params, ret) && params.empty() && (ret[0] == 'L' || ret[0] == '[');
    if (!checkCall(m, target, "()Ljava/lang/Object;", ok)) {
        return nullptr;
    }
    return backend().callObject(m, target);
}

std::string Bridge::callString(const BridgeMethod& m, BridgeObject target, bool* ok) {
    if (ok) {
        *ok = false;
    }
    if (!checkCall(m, target, "()Ljava/lang/String;", m.signature == "()Ljava/lang/String;")) {
        return {};
    }
    BridgeObject s = backend().callObject(m, target);
    std::string out;
    const bool converted = s && backend().toStdString(s, out);
    if (s) {
        // The caller never sees this local reference, so it is released here, even when the
        // conversion failed. A null result gives "" with ok false, while an empty Java string
        // gives "" with ok true.
        backend().deleteLocalRef(s);
    }
    if (ok) {
        *ok = converted;
    }
    return out;
}

BridgeObject Bridge::newString(const std::string& utf8) { return backend().newString(utf8); }

// Null and a failed conversion both give an empty string.
std::string Bridge::toStdString(BridgeObject string) {
    std::string out;
    if (string) {
        backend().toStdString(string, out);
    }
    return out;
}

void Bridge::deleteLocalRef(BridgeObject object) {
    if (object) {
        backend().deleteLocalRef(object);
    }
}

BridgeObject Bridge::newGlobalRef(BridgeObject object) { return object ? backend().newGlobalRef(object) : nullptr; }

void Bridge::deleteGlobalRef(BridgeObject object) {
    if (object) {
        backend().deleteGlobalRef(object);
    }
}

} // namespace engine
