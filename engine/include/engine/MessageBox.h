#pragma once

#include <string>
#include <vector>

namespace engine {

// A modal message with an OK button: a real dialog in the window, only recorded headless.
void MessageBox(const std::string& message, const std::string& title);

struct ShownMessageBox {
    std::string title;
    std::string message;
};

class MessageBoxes {
public:
    // The window host turns dialogs on; headless runs leave them off.
    static void setUseWindow(bool useWindow);
    [[nodiscard]] static bool usesWindow();
    // Every message box asked for, in order, dialog or not.
    [[nodiscard]] static const std::vector<ShownMessageBox>& shown();
    static void clearShown();
};

} // namespace engine
