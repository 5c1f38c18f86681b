// Native half of the JNI bridge test: loaded by the JVM, it goes through engine::Bridge
// exactly as the game does and reports what went wrong as text.
#include "engine/Bridge.h"

#include <jni.h>

#include <string>

using namespace engine;

namespace {

constexpr const char* kClass = "bridgetest/BridgeJniTest";

// Failures are joined with "; " and an empty result means that all the checks passed. Only a wrong
// backend, a failed lookup of make or an empty host ends the run early, since the later checks
// build on them.
std::string runAll(JNIEnv* env) {
    std::string problems;
    auto fail = [&](const std::string& what) { problems += what + "; "; };
    // Clears the exception as well as noting it, so one leak is reported once and does not disturb
    // the JNI calls that follow.
    auto pending = [&](const char* where) {
        if (env->ExceptionCheck()) {
            env->ExceptionClear();
            fail(std::string("exception left pending after ") + where);
        }
    };

    if (std::string(Bridge::backendName()) != "jni") {
        fail("backend is not jni");
        return problems;
    }

    BridgeMethod make;
    if (!Bridge::getStaticMethodInfo(make, kClass, "make", "()Ljava/lang/Object;")) {
        fail("static make not found");
        return problems;
    }
    BridgeObject local = Bridge::callObject(make, nullptr);
    // The global reference is taken while the local one is still valid; from here on it alone is
    // used as the receiver, until it is deleted at the end.
    BridgeObject host = Bridge::newGlobalRef(local);
    Bridge::deleteLocalRef(local);
    Bridge::releaseMethod(make);
    if (!host) {
        fail("make returned nothing");
        return problems;
    }

    BridgeMethod m;
    // The || keeps callVoid from running on a method that was not found.
    if (!Bridge::getMethodInfo(m, kClass, "ping", "()V") || !Bridge::callVoid(m, host)) {
        fail("ping");
    }
    Bridge::releaseMethod(m);
    if (!Bridge::getMethodInfo(m, kClass, "setValue", "(I)V") || !Bridge::callVoid(m, host, 42)) {
        fail("setValue");
    }
    Bridge::releaseMethod(m);
    bool ok = false;
    // The emoji matters here: JNI's modified UTF-8 writes it as two three-byte surrogates,
    // standard UTF-8 as four bytes, so unconverted bytes would not compare equal.
    if (!Bridge::getMethodInfo(m, kClass, "name", "()Ljava/lang/String;") ||
        Bridge::callString(m, host, &ok) != "모델 モデル 😀" || !ok) {
        fail("name did not come back as UTF-8");
    }
    Bridge::releaseMethod(m);

    const char* four = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";
    if (Bridge::getStaticMethodInfo(m, kClass, "four", four)) {
        std::vector<BridgeObject> args = {Bridge::newString("종료할까요?"), Bridge::newString("終了しますか"),
                                          Bridge::newString("Yes"), Bridge::newString("😀")};
        if (Bridge::toStdString(args[1]) != "終了しますか") {
            fail("string round trip");
        }
        if (!Bridge::callVoid(m, nullptr, args)) {
            fail("four");
        }
        for (BridgeObject s : args) {
            Bridge::deleteLocalRef(s);
        }
    } else {
        fail("static four not found");
    }
    Bridge::releaseMethod(m);

    // Missing pieces are reported, and leave the VM as clean as it was.
    if (Bridge::getMethodInfo(m, kClass, "noSuchMethod", "()V")) {
        fail("a missing method was found");
    }
    pending("a missing method");
    if (Bridge::getMethodInfo(m, kClass, "ping", "(I)V")) {
        fail("ping found with the wrong signature");
    }
    pending("a wrong signature");
    if (Bridge::getStaticMethodInfo(m, "no/such/Class", "cppCall", "()Ljava/lang/Object;")) {
        fail("a missing class was found");
    }
    pending("a missing class");
    if (Bridge::getStaticMethodInfo(m, kClass, "thrower", "()V")) {
        if (Bridge::callVoid(m, nullptr)) {
            fail("a throwing method reported success");
        }
        pending("a throwing method");
        Bridge::releaseMethod(m);
    } else {
        fail("static thrower not found");
    }
    // The instance method refuses a wrong call form before JNI sees it.
    if (Bridge::getMethodInfo(m, kClass, "setValue", "(I)V") && Bridge::callVoid(m, host)) {
        fail("setValue called without its int");
    }
    Bridge::releaseMethod(m);
    Bridge::deleteGlobalRef(host);
    return problems;
}

} // namespace

// The JVM calls this while loading the library, so Bridge has its VM before runChecks can run.
extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
    Bridge::setJavaVM(vm);
    return JNI_VERSION_1_6;
}

extern "C" JNIEXPORT jstring JNICALL Java_bridgetest_BridgeJniTest_runChecks(JNIEnv* env, jclass) {
    // NewStringUTF expects modified UTF-8; the messages built above are plain ASCII, which is the
    // same in both encodings.
    return env->NewStringUTF(runAll(env).c_str());
}
