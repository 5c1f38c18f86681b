/*
 * Keeps the process's language code and maps it to a LanguageType. The code comes from
 * setLanguageCode or, if none was set before the first query, from the LANG variable; both are
 * normalised the same way and the result is kept.
 */
#include "engine/Device.h"

#include <cstdlib>
#include <optional>

namespace engine {

namespace {

std::optional<std::string>& storedCode() {
    static std::optional<std::string> code;
    return code;
}

std::string normalise(const std::string& code) {
    // Cuts at the first separator, so "en_US.UTF-8" gives "en"; without one, the whole string is
    // kept.
    std::string base = code.substr(0, code.find_first_of("_-.@"));
    for (char& ch : base) {
        if (ch >= 'A' && ch <= 'Z') {
            ch = static_cast<char>(ch - 'A' + 'a');
        }
    }
    // "C" and "POSIX" locales carry no language; the game's fallback is English.
    if (base.empty() || base == "c" || base == "posix") {
        return "en";
    }
    return base;
}

} // namespace

void Device::setLanguageCode(const std::string& code) { storedCode() = normalise(code); }

std::string Device::getLanguageCode() {
    auto& code = storedCode();
    if (!code) {
        const char* lang = std::getenv("LANG");
        // An unset LANG becomes an empty string, which normalise turns into "en".
        code = normalise(lang ? lang : "");
    }
    return *code;
}

LanguageType Device::getCurrentLanguage() {
    static const struct {
        const char* code;
        LanguageType type;
    } kLanguages[] = {
        {"en", LanguageType::English}, {"ko", LanguageType::Korean},  {"ja", LanguageType::Japanese},
        {"zh", LanguageType::Chinese}, {"fr", LanguageType::French},  {"de", LanguageType::German},
        {"es", LanguageType::Spanish}, {"it", LanguageType::Italian}, {"ru", LanguageType::Russian},
    };
    std::string code = getLanguageCode();
    for (const auto& entry : kLanguages) {
        if (code == entry.code) {
            return entry.type;
        }
    }
    // A code missing from the table, such as "pt", ends up here.
    return LanguageType::Other;
}

} // namespace engine
