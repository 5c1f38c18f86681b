// Test-only natives for the renderer test: the GL context a GLSurfaceView would make
// current, and questions about what the game shows that the activity cannot ask.

#include "office/Office.h"
#include "shell/LogoScene.h"
#include "shell/MainScene.h"

#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/HeadlessGLContext.h"
#include "engine/Image.h"
#include "engine/Scene.h"
#include "engine/TransitionScene.h"

#include <GLES2/gl2.h>
#include <jni.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Kept until the process is gone, like the boundary probe's.
engine::HeadlessGLContext* g_context = nullptr;
// Its frame's framebuffer, by number: once the renderer has taken the context over, the
// headless context's own objects count as another context's and must not be asked.
unsigned g_frameFramebuffer = 0;
int g_width = 0, g_height = 0;

std::string utf8(JNIEnv* env, jstring s) {
    if (!s) {
        return {};
    }
    const char* chars = env->GetStringUTFChars(s, nullptr);
    std::string out = chars ? chars : "";
    if (chars) {
        env->ReleaseStringUTFChars(s, chars);
    }
    return out;
}

template <typename T> T* runningLayer() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene || scene->getChildren().empty()) {
        return nullptr;
    }
    return dynamic_cast<T*>(scene->getChildren().front().get());
}

} // namespace

extern "C" {

JNIEXPORT void JNICALL Java_com_kesh_vestorin_GlamdriftRendererTest_recordAudio(JNIEnv*, jclass) {
    engine::AudioEngine::getInstance()->useRecorder();
}

// What a GLSurfaceView does before onSurfaceCreated: a current context with a frame to draw
// into (here an offscreen framebuffer, left bound).
JNIEXPORT jboolean JNICALL Java_com_kesh_vestorin_GlamdriftRendererTest_makeContextCurrent(JNIEnv*, jclass, jint w,
                                                                                           jint h) {
    if (!g_context) {
        g_context = engine::HeadlessGLContext::create(w, h).release();
    }
    if (!g_context || !g_context->makeCurrent()) {
        return JNI_FALSE;
    }
    g_frameFramebuffer = g_context->frameFramebuffer();
    g_width = w;
    g_height = h;
    glBindFramebuffer(GL_FRAMEBUFFER, g_frameFramebuffer);
    return JNI_TRUE;
}

JNIEXPORT jstring JNICALL Java_com_kesh_vestorin_GlamdriftRendererTest_scene(JNIEnv* env, jclass) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    const char* name = "none";
    if (dynamic_cast<engine::TransitionScene*>(scene)) {
        name = "transition";
    } else if (runningLayer<LogoScene>()) {
        name = "logo";
    } else if (runningLayer<MainScene>()) {
        name = "title";
    } else if (runningLayer<Office>()) {
        name = "office";
    } else if (scene) {
        name = "other";
    }
    return env->NewStringUTF(name);
}

// The start button's centre in surface pixels (top-left origin), or null off the title.
JNIEXPORT jfloatArray JNICALL Java_com_kesh_vestorin_GlamdriftRendererTest_startButtonPixels(JNIEnv* env, jclass) {
    MainScene* title = runningLayer<MainScene>();
    if (!title || !title->logo) {
        return nullptr;
    }
    engine::Director* director = engine::Director::getInstance();
    engine::Vec2 design{director->getWinSize().width / 2, title->logo->getPositionY() - 80};
    engine::Vec2 px = director->convertToUI(design);
    jfloatArray out = env->NewFloatArray(2);
    jfloat xy[2] = {px.x, px.y};
    env->SetFloatArrayRegion(out, 0, 2, xy);
    return out;
}

// Reads the frame the renderer drew into; writes it to `path` when one is given and
// returns the number of distinct colours in it.
JNIEXPORT jint JNICALL Java_com_kesh_vestorin_GlamdriftRendererTest_frameColours(JNIEnv* env, jclass, jstring path) {
    if (!g_context) {
        return -1;
    }
    int w = g_width, h = g_height;
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    glBindFramebuffer(GL_FRAMEBUFFER, g_frameFramebuffer);
    std::vector<uint8_t> pixels(size_t(w) * size_t(h) * 4);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(bound));
    std::set<uint32_t> colours;
    for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
        colours.insert(uint32_t(pixels[i]) << 16 | uint32_t(pixels[i + 1]) << 8 | pixels[i + 2]);
    }
    std::string file = utf8(env, path);
    if (!file.empty()) {
        // GL rows run bottom-up.
        std::vector<uint8_t> upright(pixels.size());
        size_t row = size_t(w) * 4;
        for (int y = 0; y < h; ++y) {
            std::copy_n(&pixels[size_t(h - 1 - y) * row], row, &upright[size_t(y) * row]);
        }
        engine::Image image;
        if (image.initWithRawData(upright.data(), w, h, true)) {
            image.saveToFile(file);
        }
    }
    return jint(colours.size());
}

JNIEXPORT jboolean JNICALL Java_com_kesh_vestorin_GlamdriftRendererTest_directorPaused(JNIEnv*, jclass) {
    return engine::Director::getInstance()->isPaused() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jdouble JNICALL Java_com_kesh_vestorin_GlamdriftRendererTest_gameSeconds(JNIEnv*, jclass) {
    return engine::Director::getInstance()->getTotalTime();
}

JNIEXPORT jlong JNICALL Java_com_kesh_vestorin_GlamdriftRendererTest_frames(JNIEnv*, jclass) {
    return jlong(engine::Director::getInstance()->getTotalFrames());
}

} // extern "C"
