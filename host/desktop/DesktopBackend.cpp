#include "DesktopBackend.h"

#include "AppSelection.h"
#include "DesktopHost.h"

#include "engine/Director.h"
#include "engine/Image.h"

void DesktopBackend::clearTarget(const engine::Color4F& color) {
    GLES2Backend::clearTarget(color);
    DesktopHost* host = desktopHost();
    if (host && !boundTarget()) {
        engine::Director* director = engine::Director::getInstance();
        host->camera().drawUnder(*this, director->getWinSize(), director->getViewportRect());
    }
}

void DesktopBackend::present() {
    if (m_capture) {
        bindTarget(nullptr);
        readPixels(*m_capture);
        m_capture = nullptr;
    }
    GLES2Backend::present();
}
