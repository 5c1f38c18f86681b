/*
 * Records and logs each message box, and also opens a real SDL dialog when windows are switched
 * on, so without them the list of shown boxes is the only display.
 */
#include "engine/MessageBox.h"

#include "engine/Log.h"

#include <SDL.h>

namespace engine {

namespace {

struct MessageBoxState {
    bool useWindow = false;
    std::vector<ShownMessageBox> shown;
};

MessageBoxState& state() {
    static MessageBoxState s;
    return s;
}

} // namespace

void MessageBox(const std::string& message, const std::string& title) {
    state().shown.push_back({title, message});
    log("message box: %s: %s", title.c_str(), message.c_str());
    if (state().useWindow) {
        // Blocks until the user closes the dialog. A failure is only logged, and the box stays in
        // the record.
        if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), message.c_str(), nullptr) != 0) {
            log("message box: no dialog (%s)", SDL_GetError());
        }
    }
}

void MessageBoxes::setUseWindow(bool useWindow) { state().useWindow = useWindow; }
bool MessageBoxes::usesWindow() { return state().useWindow; }
// A reference to the live list: later boxes and clearShown change what the caller sees, so copy it
// to keep it.
const std::vector<ShownMessageBox>& MessageBoxes::shown() { return state().shown; }
void MessageBoxes::clearShown() { state().shown.clear(); }

} // namespace engine
