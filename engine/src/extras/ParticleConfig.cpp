/*
 * Reads a particle effect from an XML property list into a ParticleConfig. The file is located and
 * loaded, its top-level dictionary is flattened into a map of text values, and a small reader
 * copies the known keys into the fields. A key that is absent or not a number leaves its field at
 * the default, while a file without a usable dictionary or particle count is refused and logged.
 * Values for both emitter modes are read whatever the mode; the particle system chooses which to
 * use.
 */
#include "engine/ParticleConfig.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"

#include <tinyxml2.h>

#include <cstdlib>
#include <map>

namespace engine {

namespace {

// The values of the top-level dictionary, as text; booleans become "1" and "0".
using PlistValues = std::map<std::string, std::string>;

// A property list alternates keys and values, so the element after a key is its value: a key
// "speed" followed by a real of 25 stores "25" under "speed". A key with no text or no value fails
// the whole dictionary, and a repeated key keeps its last value.
bool readDict(const tinyxml2::XMLElement* dict, PlistValues& out) {
    for (const tinyxml2::XMLElement* key = dict->FirstChildElement("key"); key; key = key->NextSiblingElement("key")) {
        const tinyxml2::XMLElement* value = key->NextSiblingElement();
        if (!value || !key->GetText()) {
            return false;
        }
        const std::string kind = value->Name();
        if (kind == "true" || kind == "false") {
            out[key->GetText()] = kind == "true" ? "1" : "0";
        } else if (kind == "real" || kind == "integer" || kind == "string") {
            out[key->GetText()] = value->GetText() ? value->GetText() : "";
        }
        // Nested arrays and dictionaries carry nothing a particle system reads.
    }
    return true;
}

// Looks values up by key and writes to a field only when a number is found, so defaults already in
// the field survive. It holds a reference, so the map must outlive it.
class Reader {
public:
    explicit Reader(const PlistValues& values) : m_values(values) {}

    void number(const char* key, float& field) const {
        auto it = m_values.find(key);
        if (it == m_values.end()) {
            return;
        }
        char* end = nullptr;
        const float v = std::strtof(it->second.c_str(), &end);
        // strtof leaves end at the start when it finds no number, and then the field is untouched.
        // Trailing text is ignored: "12px" reads as 12.
        if (end != it->second.c_str()) {
            field = v;
        }
    }
    void color(const char* prefix, Color4F& field) const {
        // The channel name is appended to the prefix, so "startColor" reads "startColorRed",
        // "startColorGreen" and so on. Channels are independent, and one that is missing keeps its
        // default.
        const std::string p = prefix;
        number((p + "Red").c_str(), field.r);
        number((p + "Green").c_str(), field.g);
        number((p + "Blue").c_str(), field.b);
        number((p + "Alpha").c_str(), field.a);
    }
    void vec(const char* prefix, Vec2& field) const {
        // Axis names are lower case and follow directly: "gravity" reads "gravityx" and
        // "gravityy".
        const std::string p = prefix;
        number((p + "x").c_str(), field.x);
        number((p + "y").c_str(), field.y);
    }
    [[nodiscard]] bool has(const char* key) const { return m_values.count(key) != 0; }
    [[nodiscard]] std::string text(const char* key) const {
        auto it = m_values.find(key);
        return it == m_values.end() ? std::string() : it->second;
    }

private:
    const PlistValues& m_values;
};

// A file's number as an int; anything out of int's range (or not a number) is `fallback`.
int toInt(float v, int fallback) { return v >= -2147483648.0f && v < 2147483648.0f ? int(v) : fallback; }

// More than any effect needs; a bigger count in a file is a broken file, not a request.
constexpr int kMaxParticles = 100000;

// GL enum values as particle files store them.
bool blendFactorFromGL(int gl, BlendFactor& out) {
    switch (gl) {
    case 0: out = BlendFactor::Zero; return true;
    case 1: out = BlendFactor::One; return true;
    case 0x300: out = BlendFactor::SrcColor; return true;
    case 0x301: out = BlendFactor::OneMinusSrcColor; return true;
    case 0x302: out = BlendFactor::SrcAlpha; return true;
    case 0x303: out = BlendFactor::OneMinusSrcAlpha; return true;
    case 0x304: out = BlendFactor::DstAlpha; return true;
    case 0x305: out = BlendFactor::OneMinusDstAlpha; return true;
    case 0x306: out = BlendFactor::DstColor; return true;
    case 0x307: out = BlendFactor::OneMinusDstColor; return true;
    default: return false;
    }
}

} // namespace

std::optional<ParticleConfig> ParticleConfig::fromFile(const std::string& path) {
    FileUtils* files = FileUtils::getInstance();
    const std::string full = files->fullPathForFilename(path);
    if (full.empty()) {
        files->reportMissingAsset(path);
        return std::nullopt;
    }
    std::optional<std::vector<uint8_t>> data = files->getFileData(full);
    if (!data) {
        log("particle file %s: cannot be read", path.c_str());
        return std::nullopt;
    }
    // The original path, not the resolved one, goes along for use in log messages.
    return fromPlistText(std::string(data->begin(), data->end()), path);
}

std::optional<ParticleConfig> ParticleConfig::fromPlistText(const std::string& xml, const std::string& nameForLog) {
    tinyxml2::XMLDocument doc;
    if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
        log("particle file %s: not XML (%s)", nameForLog.c_str(), doc.ErrorStr());
        return std::nullopt;
    }
    const tinyxml2::XMLElement* plist = doc.FirstChildElement("plist");
    // The null check lets a document without a plist element fail in the same way as one without a
    // dictionary.
    const tinyxml2::XMLElement* dict = plist ? plist->FirstChildElement("dict") : nullptr;
    PlistValues values;
    if (!dict || !readDict(dict, values)) {
        log("particle file %s: not a property list dictionary", nameForLog.c_str());
        return std::nullopt;
    }
    const Reader r(values);
    ParticleConfig c;
    float total = 0;
    r.number("maxParticles", total);
    // Written as a negation so that NaN is refused along with a missing count, which stays 0, and
    // fractions below 1.
    if (!(total >= 1)) {
        log("particle file %s: no maxParticles", nameForLog.c_str());
        return std::nullopt;
    }
    // Checked before the conversion to int, so a huge or infinite count never reaches the cast.
    if (total > float(kMaxParticles)) {
        log("particle file %s: maxParticles %g is more than %d", nameForLog.c_str(), double(total), kMaxParticles);
        return std::nullopt;
    }
    c.totalParticles = int(total);

    float emitterType = 0;
    r.number("emitterType", emitterType);
    // Only 1 selects the radius mode; a missing, different or unreadable type gives gravity.
    c.mode = toInt(emitterType, 0) == 1 ? ParticleEmitterMode::Radius : ParticleEmitterMode::Gravity;
    r.number("duration", c.duration);
    r.number("particleLifespan", c.life);
    r.number("particleLifespanVariance", c.lifeVar);
    r.number("angle", c.angle);
    r.number("angleVariance", c.angleVar);
    r.vec("sourcePosition", c.sourcePosition);
    r.vec("sourcePositionVariance", c.posVar);

    r.number("startParticleSize", c.startSize);
    r.number("startParticleSizeVariance", c.startSizeVar);
    r.number("finishParticleSize", c.endSize);
    r.number("finishParticleSizeVariance", c.endSizeVar);
    r.number("rotationStart", c.startSpin);
    r.number("rotationStartVariance", c.startSpinVar);
    r.number("rotationEnd", c.endSpin);
    r.number("rotationEndVariance", c.endSpinVar);
    r.color("startColor", c.startColor);
    r.color("startColorVariance", c.startColorVar);
    r.color("finishColor", c.endColor);
    r.color("finishColorVariance", c.endColorVar);

    r.vec("gravity", c.gravity);
    r.number("speed", c.speed);
    r.number("speedVariance", c.speedVar);
    r.number("radialAcceleration", c.radialAccel);
    r.number("radialAccelVariance", c.radialAccelVar);
    r.number("tangentialAcceleration", c.tangentialAccel);
    r.number("tangentialAccelVariance", c.tangentialAccelVar);
    float dirFlag = 0;
    // A true element was stored as "1", so booleans and plain numbers can be read the same way.
    r.number("rotationIsDir", dirFlag);
    c.rotationIsDir = dirFlag != 0;

    // A radial emitter's particles start on the outer circle and end on the inner one.
    r.number("maxRadius", c.startRadius);
    r.number("maxRadiusVariance", c.startRadiusVar);
    if (r.has("minRadius")) {
        r.number("minRadius", c.endRadius);
    }
    r.number("minRadiusVariance", c.endRadiusVar);
    r.number("rotatePerSecond", c.rotatePerSecond);
    r.number("rotatePerSecondVariance", c.rotatePerSecondVar);

    // GL factors are not negative, so -1 marks a key that is absent and its default factor stays
    // without a warning.
    float src = -1, dst = -1;
    r.number("blendFuncSource", src);
    r.number("blendFuncDestination", dst);
    // Works on a copy of the defaults, in which source and destination are replaced separately: an
    // unknown one leaves the other in effect.
    BlendFunc blend = c.blend;
    if (src >= 0 && !blendFactorFromGL(toInt(src, -1), blend.src)) {
        log("particle file %s: unknown blendFuncSource %g; using source alpha", nameForLog.c_str(), double(src));
    }
    if (dst >= 0 && !blendFactorFromGL(toInt(dst, -1), blend.dst)) {
        log("particle file %s: unknown blendFuncDestination %g; using one minus source alpha", nameForLog.c_str(),
            double(dst));
    }
    c.blend = blend;
    c.textureFile = r.text("textureFileName");

    // Files usually leave the rate out: as many particles a second as keep the system full.
    if (r.has("emissionRate")) {
        r.number("emissionRate", c.emissionRate);
    } else {
        // 100 particles living 4 seconds give 25 a second. The life's variance is not counted, and
        // a life of zero or less gives a rate of 0, at which the system emits nothing by itself.
        c.emissionRate = c.life > 0 ? float(c.totalParticles) / c.life : 0;
    }
    return c;
}

} // namespace engine
