#pragma once

#include <string>

namespace engine {

enum class LanguageType { English, Korean, Japanese, Chinese, French, German, Spanish, Italian, Russian, Other };

// Facts about the device the host tells the engine: on the desktop the language comes
// from --lang, else $LANG; on a phone from the host activity.
class Device {
public:
    static LanguageType getCurrentLanguage();
    // Accepts "ko", "ja_JP.UTF-8", "en-US", ...; the part before '_', '-' or '.' decides.
    static void setLanguageCode(const std::string& code);
    [[nodiscard]] static std::string getLanguageCode();
};

} // namespace engine
