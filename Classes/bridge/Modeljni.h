#pragma once

#include "engine/Bridge.h"

#include <string>

namespace engine {
class Image;
}

// The host activity's Java class; every host method is looked up on it.
inline constexpr const char* kHostClass = "com/kesh/vestorin/Glamdrift";
// The pictures the host writes into the writable directory for the photo scenes: the
// camera's last shot and the album's last pick.
inline constexpr const char* kCameraPictureFile = "keshTempSavePic.png";
inline constexpr const char* kAlbumPictureFile = "keshTempSavePic2.png";

// The host bridge. Created once at launch and kept for the life of the process: it asks the
// host for its activity object through "cppCall" and keeps what it got. Every operation
// looks its methods up again, so a host that gains or loses a method is always answered
// correctly.
class Modeljni {
public:
    static Modeljni* getInstance();

    // "cppCall" as it was found at creation (not found when the host lacks it). The class
    // reference of the lookup is released; only the method's identity is kept.
    engine::BridgeMethod minfo;
    // What "cppCall" returned at creation, as a global reference (null when nothing came).
    engine::BridgeObject jobj = nullptr;

private:
    Modeljni();
};

// Game to host. None of these reports failure: a host without the method simply does nothing.
void ANDROID_CallFunc(const char* name);
void ANDROID_CallFuncInt(const char* name, int value);
void YesNoBox(const std::string& title, const std::string& message, const std::string& yes, const std::string& no);
// The quit question every scene asks on the back key; the host ends the game on "Yes".
void askToQuit();
void camera_Call(int cameraType);
void camera_Take_Picture();
void camera_rotation();
void camera_Remove();
// The host stores what is on screen; the image is not handed over.
void savePhotoAlbum(engine::Image* image, int kind);
void open_Email(engine::Image* image, int kind);
void open_url();
void call_webview();
void createAdMob();
void startDialog();
void endDialog();
// The host application's version text, "1.0" when the host cannot say.
std::string getAppVersion();

// Answered inside the game.
bool isPhotoAlbum();
void setDeviceType();
void setMultiTouch(bool enabled);

// Host to game: what the native entry points do, callable from C++ so the desktop host
// reports its results through exactly the same path as the activity.
// Stores the result code for a raw camera or album code; unknown raw codes are ignored.
void hostCameraResponse(int rawCode);
void hostPause();
// Only once the director has its view; before that the engine has nothing to resume.
void hostResume();
void hostGameEnd();
// The result code a raw camera code stands for, or -1 for a code the host never sends.
int cameraResultForRawCode(int rawCode);
