#pragma once

#include "engine/Bridge.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

struct SDL_Window;

// What the phone's activity does for the game, done the way a desktop user expects: every
// host method the game calls is registered in the bridge's in-process registry under the
// host class, name and signature the activity has, so the game cannot tell the difference.
//
// With a window the yes/no box is a real dialog, the album a file choice, pages and the
// contest mail open in the user's programs; headless, every request is logged and answered
// without asking (the album and the camera hand over their picture files at once).
class DesktopHost {
public:
    struct Settings {
        // The game's window; null for a headless run.
        SDL_Window* window = nullptr;
        // Where "saved to the photo album" pictures and the contest mail go (ends in "/").
        std::string picturesDir;
        // The camera's picture; empty for the built-in test picture.
        std::string cameraPicture;
        // The album's picture when nobody can choose one (headless, or no file chooser).
        std::string albumPicture;
        // Pages the game asks for; an empty address is only logged.
        std::string ratingUrl;
        std::string webViewUrl;
        // The contest mail's recipient; empty leaves it for the user to fill in.
        std::string contestAddress;
        std::string version = "1.0";
    };

    // Settings for this run: the window as given, everything else from the environment
    // (GLAMDRIFT_PICTURES_DIR, GLAMDRIFT_CAMERA_PICTURE, GLAMDRIFT_ALBUM_PICTURE,
    // GLAMDRIFT_RATING_URL, GLAMDRIFT_WEBVIEW_URL, GLAMDRIFT_CONTEST_ADDRESS). Pictures go to
    // ~/Pictures/Glamdrift/ with a window and to the writable directory's "pictures/" without.
    static Settings settingsFromEnvironment(SDL_Window* window);

    explicit DesktopHost(Settings settings);
    ~DesktopHost();
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    // Puts every host method into the bridge registry (replacing what was there).
    void registerMethods();

    [[nodiscard]] const Settings& settings() const { return m_settings; }
    // Path of the last picture stored for the game's "save to album", empty before the first.
    [[nodiscard]] const std::string& lastSavedPicture() const { return m_lastSaved; }

private:
    using Args = std::vector<engine::BridgeValue>;

    void showYesNoBox(const std::string& title, const std::string& message, const std::string& yes,
                      const std::string& no);
    void cameraStart();
    void cameraTakePicture();
    void cameraEnd();
    void cameraChange();
    void callPhotoAlbum();
    void savePhotoAlbum(int kind);
    void emailContestSend();
    void openPage(const char* what, const std::string& url);
    void addMob();
    void startDialog();
    void endDialog();

    // Reports a raw camera/album code on a later frame, as the phone's callbacks arrive.
    void answerLater(int rawCode);
    // The album's picture: chosen in a file dialog with a window, else the configured one.
    // None when the player cancelled.
    std::optional<std::string> chooseAlbumPicture();
    // Writes `source` (or the built-in picture when empty or unreadable) as a PNG to `target`.
    bool writePicture(const std::string& source, const std::string& target, bool cameraLook);
    void openExternally(const std::string& target);

    Settings m_settings;
    engine::BridgeObject m_activity = nullptr;
    std::string m_lastSaved;
    int m_savedCount = 0;
    bool m_waiting = false;
};
