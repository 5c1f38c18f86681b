#pragma once

#include "CameraFeed.h"

#include "engine/Bridge.h"

#include <functional>
#include <memory>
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
// without asking (the album and the camera hand over their picture files at once). The
// camera is live: a webcam where there is one, else the configured picture (or each picture
// of a configured folder, one camera each), else a moving test scene; the program draws it
// behind the game's see-through surface (camera().drawUnder).
class DesktopHost {
public:
    struct Settings {
        // The game's window; null for a headless run.
        SDL_Window* window = nullptr;
        // Where "saved to the photo album" pictures go (ends in "/").
        std::string picturesDir;
        // Where the contest mail is left, ready to send (ends in "/").
        std::string outboxDir;
        // Where the album's file choice starts: the user's pictures folder.
        std::string albumStartDir;
        // The camera's picture file, or a folder whose pictures are so many cameras; empty
        // for the built-in moving scene when there is no webcam.
        std::string cameraPicture;
        // Video devices tried as webcams.
        std::vector<std::string> webcamDevices;
        // The album's picture when nobody can choose one (headless, or no file chooser): a
        // file, or a folder whose pictures are handed over one after another.
        std::string albumPicture;
        // Pages the game asks for; an empty address is only logged.
        std::string ratingUrl;
        std::string webViewUrl;
        // The contest mail's recipient; empty leaves it for the user to fill in.
        std::string contestAddress;
        std::string version = "1.0";
    };

    // Settings for this run: the window as given, everything else from the environment
    // (GLAMDRIFT_PICTURES_DIR, GLAMDRIFT_OUTBOX_DIR, GLAMDRIFT_CAMERA_PICTURE,
    // GLAMDRIFT_ALBUM_PICTURE, GLAMDRIFT_RATING_URL, GLAMDRIFT_WEBVIEW_URL,
    // GLAMDRIFT_CONTEST_ADDRESS). With a window pictures go to the game's folder in the user's
    // pictures folder (`xdg-user-dir PICTURES`, else the XDG places: $XDG_PICTURES_DIR, the
    // user-dirs file, ~/Pictures); without one to the writable directory's "pictures/". The
    // contest mail goes to the writable directory's "outbox/" (by default in
    // $XDG_DATA_HOME/glamdrift/). Webcams are /dev/video0 to /dev/video9
    // (GLAMDRIFT_WEBCAMS=none: no webcam).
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
    // The live camera, for the program to draw behind the game.
    [[nodiscard]] CameraFeed& camera() { return *m_camera; }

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
    bool writePicture(const std::string& source, const std::string& target);
    // The next picture of the album folder, or the album file itself.
    std::string nextAlbumPicture();
    void openExternally(const std::string& target);

    Settings m_settings;
    engine::BridgeObject m_activity = nullptr;
    std::string m_lastSaved;
    int m_savedCount = 0;
    bool m_waiting = false;
    std::unique_ptr<CameraFeed> m_camera;
    // What the host told the game since the camera opened: the game mirrors a picture taken
    // after an odd number of switches, and after "no other camera", so the picture is stored
    // mirrored the same way beforehand and the result looks like the live view.
    int m_switches = 0;
    bool m_reportedNoOtherCamera = false;
    size_t m_albumNext = 0;
};
