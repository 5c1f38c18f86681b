/*
 * Gives global access to the application constructed last; destroying an older one leaves the
 * newer one registered.
 */
#include "engine/Application.h"

namespace engine {

namespace {
Application* s_instance = nullptr;
} // namespace

Application::Application() { s_instance = this; }

Application::~Application() {
    if (s_instance == this) {
        s_instance = nullptr;
    }
}

Application* Application::getInstance() { return s_instance; }

} // namespace engine
