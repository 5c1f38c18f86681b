/*
 * Stands in for the phone's activity on the desktop: it registers the methods the game calls over
 * the bridge and carries them out with SDL, the camera feed, files and helper programs. Camera and
 * album calls return nothing themselves; their outcome goes back as a raw code at the end of the
 * frame, through answerLater. Saving the screen and writing the contest mail wait for the frame's
 * end too, and the mail attaches the picture the last successful save left in m_lastSaved. Without
 * a window no dialog, file chooser or outside program is opened, and pictures go to the writable
 * folder unless a setting names another.
 */
#include "DesktopHost.h"
#include "PictureFile.h"

#include "XdgPlaces.h"
#include "bridge/Modeljni.h"

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/RenderTexture.h"
#include "engine/Scene.h"

#include <SDL.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

// POSIX leaves it to the program to declare this; runProgram passes it on so that children get our
// environment, PATH and display settings included.
extern char** environ;

using engine::Bridge;
using engine::BridgeObject;
using engine::BridgeRegistry;
using engine::BridgeValue;
using engine::Director;
using engine::log;

namespace {

// Raw codes the activity reports through nativeCameraReponse.
constexpr int kRawPictureTaken = 0;
constexpr int kRawCameraSwitched = 1;
// Sent only when a running camera was stopped; closing one that is already off sends nothing.
constexpr int kRawCameraClosed = 2;
constexpr int kRawAlbumPicture = 3;
// Also the answer when a picture was chosen but its copy could not be written, so the game hears
// back either way.
constexpr int kRawAlbumClosed = 4;
constexpr int kRawNoOtherCamera = 5;

// An unset variable and an empty one look the same to callers. The null check matters: a
// std::string must not be built from a null pointer.
std::string env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// An empty path stays empty, so callers can still test for "not set"; turning it into "/" would
// name the root folder.
std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') {
        dir += '/';
    }
    return dir;
}

// Looks through PATH the way a shell would, except that empty entries, which a shell takes as the
// current folder, are skipped.
bool onPath(const std::string& program) {
    std::string path = env("PATH");
    std::stringstream dirs(path);
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) {
            return true;
        }
    }
    return false;
}

// Process ids of programs started without waiting. runProgram adds to the list and
// reapFinishedChildren takes from it.
std::vector<pid_t>& detachedChildren() {
    static std::vector<pid_t> children;
    return children;
}

void reapFinishedChildren() {
    auto& children = detachedChildren();
    // With WNOHANG, waitpid gives 0 while the child still runs, its id once it has ended (which
    // also reaps it) and -1 when there is no such child. Anything but 0 therefore leaves the list,
    // and no ended child stays behind as a zombie for longer than until the next run.
    children.erase(
        std::remove_if(children.begin(), children.end(), [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; }),
        children.end());
}

// Runs a program with exactly these arguments (no shell, so nothing in them is interpreted)
// and, when asked, collects what it prints. The exit status, or -1 when it did not start.
int runProgram(const std::vector<std::string>& argv, std::string* output, bool wait) {
    reapFinishedChildren();
    std::vector<char*> args;
    for (const std::string& a : argv) {
        // These pointers reach into the strings of argv, which outlive the spawn; the cast only
        // satisfies the C signature, and the strings are not written to.
        args.push_back(const_cast<char*>(a.c_str()));
    }
    // The argument array has to end in a null pointer, since no length is passed.
    args.push_back(nullptr);

    int pipeFds[2] = {-1, -1};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Without `output` there is no pipe, and the child prints wherever we print.
    if (output) {
        if (pipe(pipeFds) != 0) {
            posix_spawn_file_actions_destroy(&actions);
            return -1;
        }
        // Order counts here: the child runs these actions in turn, so its stdout must become the
        // pipe before the pipe's own descriptors are closed.
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
        posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    }
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (output) {
        // Our copy of the write end has to go before the read loop below; as long as it is open,
        // read would never report the end of the output.
        close(pipeFds[1]);
    }
    // posix_spawnp returns the error number itself, and there is no child to wait for in that
    // case.
    if (rc != 0) {
        if (output) {
            close(pipeFds[0]);
        }
        return -1;
    }
    if (output) {
        char buffer[512];
        ssize_t n = 0;
        // Read to the end before waiting: a child that prints more than the pipe holds would block
        // on its write, and we on its exit. The loop also ends on a read error, keeping what came
        // so far.
        while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) {
            output->append(buffer, size_t(n));
        }
        close(pipeFds[0]);
    }
    // Asking for output implies waiting, whatever `wait` says. The 0 returned here means only that
    // the program started; how it ends is not known.
    if (!wait && !output) {
        // The browser or mail program lives on its own; it is reaped by a later call.
        detachedChildren().push_back(pid);
        return 0;
    }
    int status = 0;
    if (waitpid(pid, &status, 0) < 0) {
        return -1;
    }
    // A child ended by a signal has no exit status and counts as -1, like one that did not start.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A picture that reads as a snapshot when the album has nothing to give: garden colours
// under a soft light.
engine::Image builtInAlbumPicture() {
    const int w = 960;
    const int h = 640;
    std::vector<uint8_t> pixels(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float fy = float(y) / h;
            float dx = (x - w * 0.5f) / w;
            float dy = (y - h * 0.35f) / h;
            // A round glow, full at the middle of the width and 35% down, gone at a distance of
            // 1/1.8, about 0.56, with x and y each measured as a share of its own side.
            float light = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy) * 1.8f);
            // Rows below 384 of the 640 are lawn, the rest sky.
            bool lawn = fy > 0.6f;
            float r = lawn ? 92 : 150 + 60 * fy;
            float g = lawn ? 160 - 40 * (fy - 0.6f) : 200 + 30 * fy;
            float b = lawn ? 80 : 240;
            uint8_t* p = &pixels[(size_t(y) * w + x) * 4];
            // The clamp is needed because the glow can push a channel past a byte. At x 480, y 224
            // the sky has green 200 + 30 * 0.35 = 210.5, and the full glow makes it 260.5, which
            // is stored as 255.
            p[0] = uint8_t(std::min(255.0f, r + 50 * light));
            p[1] = uint8_t(std::min(255.0f, g + 50 * light));
            p[2] = uint8_t(std::min(255.0f, b + 50 * light));
            p[3] = 255;
        }
    }
    engine::Image image;
    image.initWithPixels(std::move(pixels), w, h, false);
    return image;
}

// The pictures of a folder by name, or the path itself when it is not a folder.
std::vector<std::string> picturesAt(const std::string& path) {
    // The error-code overloads keep a missing or unreadable path from throwing; it simply does not
    // count as a folder.
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_directory(path, ec)) {
        // A path that is no folder comes back unchecked, even if nothing is there; whoever loads
        // the picture finds out. An empty path gives an empty list.
        return path.empty() ? std::vector<std::string>{} : std::vector<std::string>{path};
    }
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(path, ec)) {
        if (entry.is_regular_file(ec) && isPictureName(entry.path().string())) {
            found.push_back(entry.path().string());
        }
    }
    // Folder iteration has no fixed order; sorting makes the order of cameras and album pictures
    // repeatable.
    std::sort(found.begin(), found.end());
    return found;
}

// Turns each three bytes into four characters of six bits, padding the last group with '='. A
// single byte 0x4D gives n = 0x4D0000, whose top two six-bit groups are 19 and 16, so the text is
// "TQ==".
std::string base64(const std::vector<char>& data) {
    static const char* table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t line = 0;
    for (size_t i = 0; i < data.size(); i += 3) {
        // The step through uint8_t is needed where char is signed: a byte of 128 or more would
        // otherwise spread its sign bit over the whole of n.
        uint32_t n = uint32_t(uint8_t(data[i])) << 16;
        if (i + 1 < data.size()) n |= uint32_t(uint8_t(data[i + 1])) << 8;
        if (i + 2 < data.size()) n |= uint32_t(uint8_t(data[i + 2]));
        out += table[(n >> 18) & 63];
        out += table[(n >> 12) & 63];
        out += i + 1 < data.size() ? table[(n >> 6) & 63] : '=';
        out += i + 2 < data.size() ? table[n & 63] : '=';
        if (++line == 19) { // 76 characters a line, as mail wants
            out += "\r\n";
            line = 0;
        }
    }
    // The closing line break puts the boundary that follows in the mail on a line of its own.
    return out + "\r\n";
}

// Local time as year, month and day, a dash, then hours, minutes and seconds, so names sort by
// time. It is only good to the second, which is why savePhotoAlbum adds a counter.
std::string timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

} // namespace

// Each GLAMDRIFT_ variable for a folder wins over the default worked out here. A null window means
// a headless run, which keeps out of the user's own pictures folder.
DesktopHost::Settings DesktopHost::settingsFromEnvironment(SDL_Window* window) {
    Settings s;
    s.window = window;
    // The user's pictures folder as the desktop names it; xdg-user-dir answers the home
    // folder itself when none is set.
    const std::string home = env("HOME");
    std::string userPictures;
    if (window && onPath("xdg-user-dir")) {
        std::string said;
        // The answer ends in a line break, which is stripped along with closing slashes so that it
        // can be compared with the home folder; a match means no pictures folder is set.
        if (runProgram({"xdg-user-dir", "PICTURES"}, &said, true) == 0) {
            while (!said.empty() && (said.back() == '\n' || said.back() == '\r' || said.back() == '/')) said.pop_back();
            if (!said.empty() && said != home) userPictures = said;
        }
    }
    if (userPictures.empty() && !home.empty()) {
        // Without xdg-user-dir, or where it names the home folder: the XDG places themselves
        // ($XDG_PICTURES_DIR, the user-dirs file, else ~/Pictures).
        userPictures = xdg::picturesDir();
        // userPictures is kept without its closing slash, because "/Glamdrift/" is appended to it
        // below.
        userPictures.pop_back();
    }
    s.picturesDir = withSlash(env("GLAMDRIFT_PICTURES_DIR"));
    if (s.picturesDir.empty()) {
        s.picturesDir = window && !userPictures.empty()
                            ? userPictures + "/Glamdrift/"
                            : engine::FileUtils::getInstance()->getWritablePath() + "pictures/";
    }
    s.outboxDir = withSlash(env("GLAMDRIFT_OUTBOX_DIR"));
    if (s.outboxDir.empty()) {
        s.outboxDir = engine::FileUtils::getInstance()->getWritablePath() + "outbox/";
    }
    std::error_code ec;
    // The file chooser starts in the pictures folder only if that exists, otherwise in the home
    // folder.
    s.albumStartDir = !userPictures.empty() && std::filesystem::is_directory(userPictures, ec) ? userPictures : home;
    s.cameraPicture = env("GLAMDRIFT_CAMERA_PICTURE");
    // Only the exact word "none" turns webcams off. Otherwise /dev/video0 to /dev/video9 are
    // listed without checking that they exist, and findWebcams is given the list.
    if (env("GLAMDRIFT_WEBCAMS") != "none") {
        for (int i = 0; i < 10; ++i) s.webcamDevices.push_back("/dev/video" + std::to_string(i));
    }
    s.albumPicture = env("GLAMDRIFT_ALBUM_PICTURE");
    s.ratingUrl = env("GLAMDRIFT_RATING_URL");
    s.webViewUrl = env("GLAMDRIFT_WEBVIEW_URL");
    s.contestAddress = env("GLAMDRIFT_CONTEST_ADDRESS");
    return s;
}

// Gathers the cameras in a fixed order: webcams first, then one for each configured picture. The
// test scene joins only when both gave nothing, so the feed is built with at least one source.
DesktopHost::DesktopHost(Settings settings) : m_settings(std::move(settings)) {
    std::vector<std::unique_ptr<CameraSource>> sources = findWebcams(m_settings.webcamDevices);
    for (const std::string& picture : picturesAt(m_settings.cameraPicture)) {
        sources.push_back(pictureCamera(picture));
    }
    if (sources.empty()) {
        sources.push_back(testSceneCamera());
    }
    m_camera = std::make_unique<CameraFeed>(std::move(sources));
}

DesktopHost::~DesktopHost() {
    // The registered callbacks hold `this`, so they must be gone before the object is.
    Bridge::registry().unregisterAll();
    if (m_activity) {
        Bridge::registry().deleteReference(m_activity);
    }
}

void DesktopHost::registerMethods() {
    BridgeRegistry& reg = Bridge::registry();
    // Clearing first lets this run again without leaving older callbacks behind. The activity
    // object is made only once, so cppCall goes on handing out the same one.
    reg.unregisterAll();
    if (!m_activity) {
        m_activity = reg.newObject(kHostClass);
    }
    // Wraps a member function that takes and returns nothing; "()V" is the JNI signature for that,
    // and the empty BridgeValue stands for void.
    auto plain = [&](const char* name, void (DesktopHost::*method)()) {
        reg.registerMethod(kHostClass, name, "()V", [this, method](BridgeObject, const Args&) {
            (this->*method)();
            return BridgeValue{};
        });
    };

    reg.registerStatic(kHostClass, "cppCall", "()Ljava/lang/Object;",
                       [this](BridgeObject, const Args&) { return BridgeValue{m_activity}; });
    reg.registerStatic(kHostClass, "showYesNoBox",
                       "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                       [this](BridgeObject, const Args& a) {
                           // An argument that is missing or not a string reads as empty text
                           // instead of failing the call.
                           auto text = [&](size_t i) {
                               const std::string* s = i < a.size() ? std::get_if<std::string>(&a[i]) : nullptr;
                               return s ? *s : std::string();
                           };
                           showYesNoBox(text(0), text(1), text(2), text(3));
                           return BridgeValue{};
                       });
    plain("cameraStartInternal", &DesktopHost::cameraStart);
    plain("cameraTakePictureInternal", &DesktopHost::cameraTakePicture);
    plain("cameraEndInternal", &DesktopHost::cameraEnd);
    plain("cameraChange", &DesktopHost::cameraChange);
    plain("callPhotoAlbum", &DesktopHost::callPhotoAlbum);
    reg.registerMethod(kHostClass, "savePhotoAlbum", "(I)V", [this](BridgeObject, const Args& a) {
        const int32_t* kind = a.empty() ? nullptr : std::get_if<int32_t>(&a[0]);
        // Without a usable number the kind is 0, the one whose picture is turned upright before it
        // is saved.
        savePhotoAlbum(kind ? *kind : 0);
        return BridgeValue{};
    });
    plain("emailContestSend", &DesktopHost::emailContestSend);
    reg.registerMethod(kHostClass, "openURL", "()V", [this](BridgeObject, const Args&) {
        openPage("rating page", m_settings.ratingUrl);
        return BridgeValue{};
    });
    reg.registerMethod(kHostClass, "callWebView", "()V", [this](BridgeObject, const Args&) {
        openPage("web view", m_settings.webViewUrl);
        return BridgeValue{};
    });
    plain("addMob", &DesktopHost::addMob);
    plain("startDialog", &DesktopHost::startDialog);
    plain("endDialog", &DesktopHost::endDialog);
    reg.registerMethod(kHostClass, "getAppVersion", "()Ljava/lang/String;",
                       [this](BridgeObject, const Args&) { return BridgeValue{m_settings.version}; });
}

// Blocks until the player answers. Only "yes" has an effect; "no", a dialog that fails and a
// headless run all return without telling the game anything.
void DesktopHost::showYesNoBox(const std::string& title, const std::string& message, const std::string& yes,
                               const std::string& no) {
    log("host: yes/no box \"%s\": \"%s\" [%s / %s]", title.c_str(), message.c_str(), yes.c_str(), no.c_str());
    if (!m_settings.window) {
        log("host: nobody to answer in a headless run; the box counts as declined");
        return;
    }
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, no.c_str()},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, yes.c_str()},
    };
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_INFORMATION;
    box.window = m_settings.window;
    box.title = title.c_str();
    box.message = message.c_str();
    box.numbuttons = 2;
    box.buttons = buttons;
    // Receives the id given in `buttons`: 0 for no, which Escape also picks, and 1 for yes, which
    // Return picks. Starting at 0 leaves "no" as the answer unless SDL reports another.
    int pressed = 0;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) {
        log("host: no dialog could be shown (%s)", SDL_GetError());
        return;
    }
    log("host: the player answered %s", pressed == 1 ? yes.c_str() : no.c_str());
    if (pressed == 1) {
        // What the activity does when the player confirms the quit question.
        hostGameEnd();
    }
}

void DesktopHost::cameraStart() {
    // Both values describe one camera session and feed takePicture; left over from the last
    // session they would alter the new one's first picture.
    m_switches = 0;
    m_reportedNoOtherCamera = false;
    if (!m_camera->start()) {
        log("host: no camera opens");
        return;
    }
    log("host: camera on (%s)", m_camera->currentName().c_str());
}

void DesktopHost::cameraTakePicture() {
    std::string target = engine::FileUtils::getInstance()->getWritablePath() + kCameraPictureFile;
    const bool wasOn = m_camera->isOn();
    // A picture can be asked for while the camera is off; it is then started for this one picture
    // and stopped again right after.
    if (!wasOn && !m_camera->start()) {
        log("host: no camera to take a picture with");
        return;
    }
    // Only whether the number of switches is odd is passed on: true after one or three, false
    // after none or two.
    engine::Image picture =
        m_camera->takePicture(Director::getInstance()->getWinSize(), m_switches % 2 == 1, m_reportedNoOtherCamera);
    if (!wasOn) {
        m_camera->stop();
    }
    // The game is answered only once the file is really written, as the code tells it that a
    // picture is there.
    if (picture.empty() || !picture.saveToFile(target)) {
        log("host: the camera picture could not be written to %s", target.c_str());
        return;
    }
    log("host: picture taken into %s", target.c_str());
    answerLater(kRawPictureTaken);
}

void DesktopHost::cameraEnd() {
    if (!m_camera->isOn()) {
        // The camera scene closes the camera again as it goes; only a camera that was on answers.
        log("host: camera already off");
        return;
    }
    m_camera->stop();
    log("host: camera off");
    answerLater(kRawCameraClosed);
}

void DesktopHost::cameraChange() {
    if (m_camera->switchToNext()) {
        ++m_switches;
        log("host: camera switched to %s", m_camera->currentName().c_str());
        answerLater(kRawCameraSwitched);
        return;
    }
    // Stays set until the next cameraStart and is passed to takePicture.
    m_reportedNoOtherCamera = true;
    log("host: there is no other camera");
    answerLater(kRawNoOtherCamera);
}

void DesktopHost::callPhotoAlbum() {
    std::optional<std::string> chosen = chooseAlbumPicture();
    std::string target = engine::FileUtils::getInstance()->getWritablePath() + kAlbumPictureFile;
    // No value means the player closed the chooser. An empty string is a choice too: it stands for
    // the built-in picture.
    if (!chosen) {
        log("host: album closed without a choice");
        answerLater(kRawAlbumClosed);
        return;
    }
    if (!writePicture(*chosen, target)) {
        log("host: the album picture could not be written to %s", target.c_str());
        answerLater(kRawAlbumClosed);
        return;
    }
    log("host: album picture %s copied to %s", chosen->empty() ? "(built-in)" : chosen->c_str(), target.c_str());
    answerLater(kRawAlbumPicture);
}

std::optional<std::string> DesktopHost::chooseAlbumPicture() {
    if (m_settings.window) {
        std::vector<std::string> chooser;
        // The closing slash makes zenity open the folder itself rather than select it inside its
        // parent.
        const std::string start = withSlash(m_settings.albumStartDir);
        if (onPath("zenity")) {
            chooser = {"zenity", "--file-selection", "--title=Choose a picture",
                       "--file-filter=Pictures (PNG, JPEG) | *.png *.PNG *.jpg *.JPG *.jpeg *.JPEG"};
            if (!start.empty()) chooser.push_back("--filename=" + start);
        } else if (onPath("kdialog")) {
            chooser = {"kdialog", "--getopenfilename", m_settings.albumStartDir,
                       "*.png *.PNG *.jpg *.JPG *.jpeg *.JPEG|Pictures (PNG, JPEG)"};
        }
        if (!chooser.empty()) {
            std::string output;
            // Since the output is collected, this waits until the chooser is closed, and the game
            // stands still meanwhile.
            int status = runProgram(chooser, &output, true);
            while (!output.empty() && (output.back() == '\n' || output.back() == '\r')) {
                output.pop_back();
            }
            // Both choosers exit with a non-zero status when cancelled. A chooser that does not
            // start gives -1 and counts as cancelled too.
            if (status != 0 || output.empty()) {
                return std::nullopt;
            }
            return output;
        }
        log("host: no file chooser (zenity or kdialog) found; the album gives its default picture");
    }
    return nextAlbumPicture();
}

// Serves headless runs and desktops without a chooser. The folder is read anew each time, so
// pictures added or removed in between are noticed.
std::string DesktopHost::nextAlbumPicture() {
    const std::vector<std::string> pictures = picturesAt(m_settings.albumPicture);
    if (pictures.empty()) {
        // Either the setting is empty or it names a folder without pictures; writePicture falls
        // back to the built-in picture for both.
        return m_settings.albumPicture;
    }
    // The counter keeps rising and wraps by the remainder: with three pictures, successive calls
    // give numbers 0, 1, 2 and then 0 again.
    return pictures[m_albumNext++ % pictures.size()];
}

// Decodes the source and saves it anew instead of copying the file, so a JPEG goes through the
// same saving step as a PNG. A source that is empty or cannot be read is replaced by the built-in
// picture, so false means that the saving failed.
bool DesktopHost::writePicture(const std::string& source, const std::string& target) {
    engine::Image image;
    std::string error;
    if (!source.empty() && !loadPictureFile(source, image, error)) {
        log("host: %s is not a readable PNG or JPEG picture (%s); using the built-in one", source.c_str(),
            error.c_str());
        // Drops whatever a failed load may have left, so that the check for an empty image below
        // picks the built-in picture.
        image = engine::Image();
    }
    if (image.empty()) {
        image = builtInAlbumPicture();
    }
    return image.saveToFile(target);
}

void DesktopHost::answerLater(int rawCode) {
    // The phone answers once its own activity is done; the waiting indicator goes with it.
    Director::getInstance()->runAtFrameEnd([this, rawCode] {
        // Checked when the frame ends, not when the answer was asked for, so an indicator the game
        // turns on later in the same frame is cleared too. It goes off before the game hears the
        // code.
        if (m_waiting) {
            endDialog();
        }
        hostCameraResponse(rawCode);
    });
}

void DesktopHost::savePhotoAlbum(int kind) {
    // The game hides its buttons in the same call, so the picture is taken once this frame
    // has been updated, the way the phone captures the screen after the game's call returns.
    Director::getInstance()->runAtFrameEnd([this, kind] {
        Director* director = Director::getInstance();
        engine::Scene* scene = director->getRunningScene();
        engine::Size win = director->getWinSize();
        // The scene is drawn a second time into a texture of the window's logical size, so the
        // shot does not depend on what the window shows.
        engine::RefPtr<engine::RenderTexture> shot =
            scene ? engine::RenderTexture::create(int(win.width), int(win.height)) : nullptr;
        std::unique_ptr<engine::Image> image;
        if (shot) {
            shot->beginWithClear(0, 0, 0, 1);
            shot->visitNode(scene);
            shot->end();
            image = shot->newImage();
        }
        if (!image || image->empty()) {
            log("host: nothing on screen to save (kind %d)", kind);
            return;
        }
        if (kind == 0) {
            // The photo studio's picture is drawn turned a quarter anticlockwise (the phone
            // is held upright for it); the saved photo stands upright.
            *image = turnedClockwise(*image);
        }
        std::error_code ec;
        // The error is not looked at here: if the folder could not be made, the save below fails
        // and logs the path.
        std::filesystem::create_directories(m_settings.picturesDir, ec);
        std::string path =
            m_settings.picturesDir + "glamdrift-" + timestamp() + "-" + std::to_string(++m_savedCount) + ".png";
        if (!image->saveToFile(path)) {
            log("host: the picture could not be saved to %s", path.c_str());
            return;
        }
        // Set only after a successful save, so emailContestSend never attaches a picture whose
        // save failed.
        m_lastSaved = path;
        log("host: picture saved to %s (kind %d)", path.c_str(), kind);
    });
}

void DesktopHost::emailContestSend() {
    // After the save the game asked for just before; both wait for the end of the frame.
    Director::getInstance()->runAtFrameEnd([this] {
        std::string attachment = m_lastSaved;
        // Nothing has been saved in this run yet, so the last camera picture is tried instead.
        if (attachment.empty()) {
            attachment = engine::FileUtils::getInstance()->getWritablePath() + kCameraPictureFile;
        }
        std::ifstream in(attachment, std::ios::binary);
        // A file that cannot be opened reads as no bytes, and the mail is then written without an
        // attachment.
        std::vector<char> picture((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

        std::ostringstream mail;
        if (!m_settings.contestAddress.empty()) {
            mail << "To: " << m_settings.contestAddress << "\r\n";
        }
        // The blank line after the headers separates them from the body, and each part repeats
        // that pattern. X-Unsent asks mail programs that know it to open the message as a draft to
        // be sent.
        mail << "Subject: Glamdrift photo contest\r\n"
             << "X-Unsent: 1\r\n"
             << "MIME-Version: 1.0\r\n"
             << "Content-Type: multipart/mixed; boundary=\"glamdrift-contest\"\r\n\r\n"
             << "--glamdrift-contest\r\n"
             << "Content-Type: text/plain; charset=UTF-8\r\n\r\n"
             << "My entry for the Glamdrift photo contest.\r\n\r\n";
        if (!picture.empty()) {
            mail << "--glamdrift-contest\r\n"
                 << "Content-Type: image/png; name=\"glamdrift-photo.png\"\r\n"
                 << "Content-Transfer-Encoding: base64\r\n"
                 << "Content-Disposition: attachment; filename=\"glamdrift-photo.png\"\r\n\r\n"
                 << base64(picture);
        }
        // The two dashes after the boundary mark the end of the last part, so this line is written
        // with or without a picture.
        mail << "--glamdrift-contest--\r\n";

        std::error_code ec;
        std::filesystem::create_directories(m_settings.outboxDir, ec);
        std::string path = m_settings.outboxDir + "glamdrift-contest-" + timestamp() + ".eml";
        std::ofstream out(path, std::ios::binary);
        out << mail.str();
        // Closed before the check because the last buffered bytes are written only now; a full
        // disk may show up no earlier. The mail program also needs the complete file.
        out.close();
        if (!out) {
            log("host: the contest mail could not be written to %s", path.c_str());
            return;
        }
        log("host: contest mail ready in %s%s", path.c_str(), picture.empty() ? " (no picture to attach)" : "");
        openExternally(path);
    });
}

void DesktopHost::openPage(const char* what, const std::string& url) {
    if (url.empty()) {
        log("host: %s asked for; no address is set for the desktop", what);
        return;
    }
    log("host: %s %s", what, url.c_str());
    openExternally(url);
}

void DesktopHost::addMob() { log("host: advertisement asked for; the desktop shows none"); }

// Shows the wait through the window's title and cursor. It lasts until endDialog, called by the
// game or by the next answer from answerLater.
void DesktopHost::startDialog() {
    m_waiting = true;
    log("host: waiting indicator on");
    if (m_settings.window) {
        SDL_SetWindowTitle(m_settings.window, "Glamdrift (please wait...)");
        // Static, so the cursor is created once and kept for later calls rather than made anew
        // each time.
        static SDL_Cursor* busy = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_WAIT);
        SDL_SetCursor(busy);
    }
}

void DesktopHost::endDialog() {
    m_waiting = false;
    log("host: waiting indicator off");
    if (m_settings.window) {
        SDL_SetWindowTitle(m_settings.window, "Glamdrift");
        static SDL_Cursor* arrow = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
        SDL_SetCursor(arrow);
    }
}

// Hands a file or address to the desktop's own choice of program. Headless runs stop here, so the
// mail is still written but nothing opens.
void DesktopHost::openExternally(const std::string& target) {
    if (!m_settings.window) {
        return;
    }
    // runProgram does not wait here, so 0 says only that xdg-open started; a failure inside it is
    // not logged.
    if (!onPath("xdg-open") || runProgram({"xdg-open", target}, nullptr, false) != 0) {
        log("host: could not open %s (is xdg-open installed?)", target.c_str());
    }
}
