/*
 * Implements the bridge backend over JNI, and can start a JavaVM from a libjvm loaded at run time.
 * An operation gets the JNIEnv of the calling thread, attaching the thread if needed; Java
 * exceptions from lookups, calls and string conversions are cleared and become false or null
 * results. Text crosses as UTF-16 and is converted here. Found classes are held as local
 * references, so a BridgeMethod should be used and released on the thread that looked it up.
 */
#include "BridgeBackend.h"

#include "engine/Log.h"

#include <dlfcn.h>
#include <jni.h>

#include <cstdlib>

namespace engine {

namespace {

// Converts between UTF-8 and the UTF-16 Java strings hold. JNI's own "UTF" calls use
// modified UTF-8, which differs for characters outside the BMP and for NUL.
std::u16string toUtf16(const std::string& s) {
    // The lead byte decides the length of a sequence. A byte that fits no pattern, or a sequence
    // cut short by the end of the string, becomes U+FFFD and moves on by one byte.
    std::u16string out;
    // Enough for any input: one to three bytes give one unit, and four bytes give two.
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        uint32_t cp = 0xFFFD;
        size_t len = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c >> 5) == 6 && i + 1 < s.size()) {
            // For C3 A9, 0x03 shifted by six is 0xC0, and adding 0x29 gives U+00E9.
            cp = ((c & 0x1Fu) << 6) | (s[i + 1] & 0x3Fu);
            len = 2;
        } else if ((c >> 4) == 14 && i + 2 < s.size()) {
            cp = ((c & 0x0Fu) << 12) | ((s[i + 1] & 0x3Fu) << 6) | (s[i + 2] & 0x3Fu);
            len = 3;
        } else if ((c >> 3) == 30 && i + 3 < s.size()) {
            cp = ((c & 0x07u) << 18) | ((s[i + 1] & 0x3Fu) << 12) | ((s[i + 2] & 0x3Fu) << 6) | (s[i + 3] & 0x3Fu);
            len = 4;
        }
        i += len;
        // Code points above the BMP need a surrogate pair. U+1F600 less 0x10000 is 0xF600; its top
        // bits, 0x3D, give D83D and its low ten bits, 0x200, give DE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(char16_t(0xD800 + (cp >> 10)));
            out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(char16_t(cp));
        }
    }
    return out;
}

std::string toUtf8(const std::u16string& s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        uint32_t cp = s[i];
        // Joins a high surrogate with the low one after it: D83D DE00 becomes 0x1F600, and the
        // extra ++i skips the second unit. A surrogate without its partner stays as it is and
        // takes the three-byte form below.
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        }
        if (cp < 0x80) {
            out += char(cp);
        } else if (cp < 0x800) {
            out += char(0xC0 | (cp >> 6));
            out += char(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += char(0xE0 | (cp >> 12));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        } else {
            // U+1F600 comes out as F0 9F 98 80.
            out += char(0xF0 | (cp >> 18));
            out += char(0x80 | ((cp >> 12) & 0x3F));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

// Only the pointer type changes in these two; no reference is created or released.
jobject asJ(BridgeObject o) { return reinterpret_cast<jobject>(o); }
BridgeObject asB(jobject o) { return reinterpret_cast<BridgeObject>(o); }

// Threads we attached are detached when they end, so the VM can shut down cleanly.
struct ThreadAttachment {
    // Stays null on a thread that was attached before we came, and such a thread is left attached.
    JavaVM* vm = nullptr;
    ~ThreadAttachment() {
        if (vm) {
            vm->DetachCurrentThread();
        }
    }
};
thread_local ThreadAttachment t_attachment;

class JniBackend final : public BridgeBackend {
public:
    explicit JniBackend(JavaVM* vm) : m_vm(vm) {}
    ~JniBackend() override {
        // Never attach here: this may run while the process (and the VM) is going away.
        JNIEnv* e = nullptr;
        // GetEnv succeeds only on a thread that is already attached. On any other thread the
        // reference is left to the VM.
        if (m_stringClass && m_vm->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_6) == JNI_OK) {
            { e->DeleteGlobalRef(m_stringClass); }
        }
    }

    const char* name() const override { return "jni"; }
    void* env() override { return jni(); }

    // A JNIEnv is valid on its own thread only, so it is fetched for each operation and not
    // stored. Callers must handle null.
    JNIEnv* jni() {
        JNIEnv* e = nullptr;
        jint rc = m_vm->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_6);
        if (rc == JNI_EDETACHED) {
            if (m_vm->AttachCurrentThread(reinterpret_cast<void**>(&e), nullptr) != JNI_OK) {
                log("bridge: could not attach this thread to the JavaVM");
                return nullptr;
            }
            t_attachment.vm = m_vm;
        } else if (rc != JNI_OK) {
            return nullptr;
        }
        return e;
    }

    // A Java exception must never stay pending: the next JNI call would be undefined.
    static bool clearException(JNIEnv* e, const BridgeMethod* m) {
        if (!e->ExceptionCheck()) {
            return false;
        }
        // Lookups and string conversions pass null to stay quiet, as a miss there is an ordinary
        // result. For a call, the description has to be printed before the exception is cleared.
        if (m) {
            log("bridge: Java exception in %s.%s%s", m->className.c_str(), m->name.c_str(), m->signature.c_str());
            e->ExceptionDescribe();
        }
        e->ExceptionClear();
        return true;
    }

    bool lookup(BridgeMethod& m, bool isStatic) override {
        JNIEnv* e = jni();
        if (!e) {
            return false;
        }
        // On a thread attached from native code, FindClass uses the system class loader, so on
        // Android an app's own classes are not found there.
        jclass cls = e->FindClass(m.className.c_str());
        // FindClass and Get*MethodID throw when they fail; clear that before anything else.
        if (clearException(e, nullptr) || !cls) {
            if (cls) {
                e->DeleteLocalRef(cls);
            }
            return false;
        }
        jmethodID id = isStatic ? e->GetStaticMethodID(cls, m.name.c_str(), m.signature.c_str())
                                : e->GetMethodID(cls, m.name.c_str(), m.signature.c_str());
        if (clearException(e, nullptr) || !id) {
            e->DeleteLocalRef(cls);
            return false;
        }
        // The method now holds this local reference until releaseMethod. When Java called us, it
        // also ends with the return to Java.
        m.classRef = cls;
        m.methodId = reinterpret_cast<void*>(id);
        return true;
    }

    // The method id needs no release, because it is not a reference.
    void releaseMethod(BridgeMethod& m) override {
        if (m.classRef) {
            if (JNIEnv* e = jni()) {
                e->DeleteLocalRef(static_cast<jclass>(m.classRef));
            }
        }
    }

    bool callVoid(const BridgeMethod& m, BridgeObject target, const std::vector<BridgeValue>& args) override {
        JNIEnv* e = jni();
        if (!e) {
            return false;
        }
        // A jvalue is a union, so an int must go into i and an object into l, in the order of the
        // signature. Bridge has checked that the two agree.
        std::vector<jvalue> values(args.size());
        for (size_t i = 0; i < args.size(); ++i) {
            if (auto* v = std::get_if<int32_t>(&args[i])) {
                values[i].i = *v;
            } else if (auto* o = std::get_if<BridgeObject>(&args[i])) {
                values[i].l = asJ(*o);
            }
        }
        auto id = reinterpret_cast<jmethodID>(m.methodId);
        if (m.isStatic) {
            e->CallStaticVoidMethodA(static_cast<jclass>(m.classRef), id, values.data());
        } else {
            e->CallVoidMethodA(asJ(target), id, values.data());
        }
        return !clearException(e, &m);
    }

    BridgeObject callObject(const BridgeMethod& m, BridgeObject target) override {
        JNIEnv* e = jni();
        if (!e) {
            return nullptr;
        }
        auto id = reinterpret_cast<jmethodID>(m.methodId);
        // The result is a new local reference for the caller to delete. A null returned by Java
        // and an exception both give null, but only the exception is logged.
        jobject r = m.isStatic ? e->CallStaticObjectMethod(static_cast<jclass>(m.classRef), id)
                               : e->CallObjectMethod(asJ(target), id);
        if (clearException(e, &m)) {
            return nullptr;
        }
        return asB(r);
    }

    BridgeObject newString(const std::string& utf8) override {
        JNIEnv* e = jni();
        if (!e) {
            return nullptr;
        }
        std::u16string u = toUtf16(utf8);
        // The length is passed explicitly, so NUL characters inside the text survive.
        jstring s = e->NewString(reinterpret_cast<const jchar*>(u.data()), jsize(u.size()));
        if (clearException(e, nullptr)) {
            return nullptr;
        }
        return asB(s);
    }

    bool toStdString(BridgeObject o, std::string& out) override {
        JNIEnv* e = jni();
        if (!e || !o) {
            return false;
        }
        // Cached as a global reference, because a local one would be no use on another thread or
        // after a return to Java.
        if (!m_stringClass) {
            jclass local = e->FindClass("java/lang/String");
            if (!local) {
                clearException(e, nullptr);
                return false;
            }
            m_stringClass = static_cast<jclass>(e->NewGlobalRef(local));
            e->DeleteLocalRef(local);
        }
        // The string functions below are undefined on other objects, so the type is checked before
        // the cast.
        if (!e->IsInstanceOf(asJ(o), m_stringClass)) {
            log("bridge: object is not a string");
            return false;
        }
        auto s = static_cast<jstring>(asJ(o));
        // The length counts UTF-16 units. GetStringRegion copies into our own buffer, which leaves
        // nothing to release.
        std::u16string u(size_t(e->GetStringLength(s)), u'\0');
        e->GetStringRegion(s, 0, jsize(u.size()), reinterpret_cast<jchar*>(u.data()));
        if (clearException(e, nullptr)) {
            return false;
        }
        out = toUtf8(u);
        return true;
    }

    // Either kind of reference may be handed in; deleting by its real kind is always safe.
    void deleteRef(BridgeObject o) {
        JNIEnv* e = jni();
        if (!e || !o) {
            return;
        }
        // An invalid reference matches none of the cases and is left alone.
        switch (e->GetObjectRefType(asJ(o))) {
        case JNILocalRefType: e->DeleteLocalRef(asJ(o)); break;
        case JNIGlobalRefType: e->DeleteGlobalRef(asJ(o)); break;
        case JNIWeakGlobalRefType: e->DeleteWeakGlobalRef(asJ(o)); break;
        default: break;
        }
    }
    void deleteLocalRef(BridgeObject o) override { deleteRef(o); }
    void deleteGlobalRef(BridgeObject o) override { deleteRef(o); }

    // The reference passed in stays valid and still has to be released by its holder.
    BridgeObject newGlobalRef(BridgeObject o) override {
        JNIEnv* e = jni();
        return e ? asB(e->NewGlobalRef(asJ(o))) : nullptr;
    }

private:
    JavaVM* m_vm;
    jclass m_stringClass = nullptr;
};

} // namespace

// The pointer must really be a JavaVM, since the cast cannot check it. The backend does not own
// the VM and never destroys it.
std::unique_ptr<BridgeBackend> makeJniBridgeBackend(void* javaVM) {
    if (!javaVM) {
        return nullptr;
    }
    return std::make_unique<JniBackend>(static_cast<JavaVM*>(javaVM));
}

void* createJavaVM(const std::string& classPath, const std::vector<std::string>& extraOptions) {
    std::vector<std::string> candidates;
    // Paths are tried in order, JAVA_HOME first so that it can override the rest; an empty value
    // counts as unset. The bare name at the end leaves the search to the dynamic loader.
    if (const char* home = std::getenv("JAVA_HOME"); home && *home) {
        candidates.push_back(std::string(home) + "/lib/server/libjvm.so");
    }
    candidates.push_back("/usr/lib/jvm/java-17-openjdk-amd64/lib/server/libjvm.so");
    candidates.push_back("libjvm.so");

    void* lib = nullptr;
    for (const std::string& path : candidates) {
        // The handle is not closed after success, as the VM's code must stay loaded.
        if ((lib = dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL))) {
            break;
        }
    }
    if (!lib) {
        log("bridge: libjvm not found (set JAVA_HOME)");
        return nullptr;
    }
    using GetCreated = jint (*)(JavaVM**, jsize, jsize*);
    using Create = jint (*)(JavaVM**, void**, void*);
    // Fetched by name, so the program need not be linked against libjvm.
    auto getCreated = reinterpret_cast<GetCreated>(dlsym(lib, "JNI_GetCreatedJavaVMs"));
    auto create = reinterpret_cast<Create>(dlsym(lib, "JNI_CreateJavaVM"));
    if (!getCreated || !create) {
        log("bridge: libjvm lacks the invocation interface");
        return nullptr;
    }
    // A process can hold one VM only: reuse it when it is already there.
    JavaVM* vm = nullptr;
    jsize count = 0;
    if (getCreated(&vm, 1, &count) == JNI_OK && count > 0) {
        // The class path and extra options have no effect here, because the running VM already has
        // its own.
        return vm;
    }
    // The options below point into these strings, so the vector must be complete before the
    // pointers are taken and stay unchanged until the VM is created.
    std::vector<std::string> texts{"-Djava.class.path=" + classPath};
    texts.insert(texts.end(), extraOptions.begin(), extraOptions.end());
    std::vector<JavaVMOption> options(texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        options[i].optionString = texts[i].data();
        options[i].extraInfo = nullptr;
    }
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = jint(options.size());
    args.options = options.data();
    // An option the VM does not know makes creation fail instead of being skipped.
    args.ignoreUnrecognized = JNI_FALSE;
    JNIEnv* env = nullptr;
    // Success also attaches the calling thread as the VM's main thread, so jni() finds it attached
    // and leaves its detaching alone.
    if (create(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
        log("bridge: the JavaVM could not be created");
        return nullptr;
    }
    return vm;
}

} // namespace engine
