#pragma once

#include <optional>
#include <string>

// The Java host class run inside the desktop program: a JVM started in this process with
// com.kesh.vestorin.Glamdrift on its class path answers every host call the game makes, as
// the activity does on a phone, and prints each one ("host call: ...") as it records it.
// Its native methods are this program's own game entry points, registered directly, so the
// class loads no library of its own.
class JavaHost {
public:
    // Starts the JVM (libjvm of $JAVA_HOME, else of the JDK the build used), registers the
    // native methods and creates the activity object the game asks for through "cppCall",
    // writing its pictures into `writableDir`. The bridge uses JNI from then on. A message
    // for the user when any step fails; the JVM stays the process's one VM either way.
    static std::optional<std::string> start(const std::string& classPath, const std::string& writableDir);
    // Puts the bridge back on the registry and shuts the JVM down, so none of its threads is
    // still running while the process exits. Once the game has gone; nothing when no JVM runs.
    static void stop();
};
