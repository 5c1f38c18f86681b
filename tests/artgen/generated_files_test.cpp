// Every file of the manifest as the build left it in the assets tree: present, readable by
// the decoder the game uses, of the size and kind the manifest promises.
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "asset_files.h"

namespace {

using artgen::AssetKind;
using namespace artgen_test;

TEST(GeneratedFiles, EveryImageDecodesAtItsManifestSizeAndShowsSomething) {
    int checked = 0;
    for (const auto& a : artgen::manifest()) {
        if (a.kind != AssetKind::Image) continue;
        SCOPED_TRACE(a.name);
        Rgba img;
        ASSERT_TRUE(readPng(assetPath(a.name), img)) << "missing or not a PNG";
        EXPECT_EQ(img.width, a.width);
        EXPECT_EQ(img.height, a.height);
        size_t opaque = 0;
        for (size_t i = 3; i < img.px.size(); i += 4) opaque += img.px[i] > 16;
        // A drawing that missed its canvas leaves a blank file the game shows as nothing.
        // the two containers are meant to show nothing
        if (a.name == "null.png" || a.name == "minirect.png")
            EXPECT_EQ(opaque, 0u);
        else
            EXPECT_GT(opaque, 0u);
        ++checked;
    }
    EXPECT_GT(checked, 2000);
}

TEST(GeneratedFiles, DigitAtlasHoldsOneGlyphPerCell) {
    // The atlas label cuts 10 x 11 point cells (20 x 22 pixels here): each digit must sit
    // inside its own cell, or a number shows slivers of its neighbours.
    Rgba img;
    ASSERT_TRUE(readPng(assetPath("number20x22.png"), img));
    ASSERT_EQ(img.width, 200);
    for (int d = 0; d < 10; ++d) {
        SCOPED_TRACE(d);
        int ink = 0, edge = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = d * 20; x < d * 20 + 20; ++x) {
                ink += img.alpha(x, y) > 128;
                if (x == d * 20 || x == d * 20 + 19) edge = std::max<int>(edge, img.alpha(x, y));
            }
        EXPECT_GT(ink, 20);
        EXPECT_LT(edge, 40);
    }
}

TEST(GeneratedFiles, ParticleDefinitionsParseAndNameADrawnTexture) {
    int checked = 0;
    for (const auto& a : artgen::manifest()) {
        if (a.kind != AssetKind::Particle) continue;
        SCOPED_TRACE(a.name);
        tinyxml2::XMLDocument doc;
        ASSERT_EQ(doc.LoadFile(assetPath(a.name).c_str()), tinyxml2::XML_SUCCESS);
        const tinyxml2::XMLElement* dict = doc.FirstChildElement("plist");
        ASSERT_NE(dict, nullptr);
        dict = dict->FirstChildElement("dict");
        ASSERT_NE(dict, nullptr);
        std::map<std::string, std::string> values;
        for (const tinyxml2::XMLElement* k = dict->FirstChildElement("key"); k; k = k->NextSiblingElement("key")) {
            const tinyxml2::XMLElement* v = k->NextSiblingElement();
            ASSERT_NE(v, nullptr) << k->GetText();
            values[k->GetText()] = v->GetText() ? v->GetText() : "";
        }
        const std::string texture = values["textureFileName"];
        ASSERT_FALSE(texture.empty());
        const artgen::AssetInfo* t = artgen::findAsset(texture);
        ASSERT_NE(t, nullptr) << texture;
        EXPECT_EQ(t->kind, AssetKind::Image);
        EXPECT_GT(std::atof(values["maxParticles"].c_str()), 0);
        EXPECT_GT(std::atof(values["particleLifespan"].c_str()), 0);
        ++checked;
    }
    EXPECT_EQ(checked, 5);
}

TEST(GeneratedFiles, SoundsDecodeToTheirManifestLength) {
    int effects = 0, tunes = 0;
    for (const auto& a : artgen::manifest()) {
        if (a.kind != AssetKind::Sound && a.kind != AssetKind::Music) continue;
        SCOPED_TRACE(a.name);
        Audio pcm;
        if (endsWith(a.name, ".ogg"))
            ASSERT_TRUE(decodeOgg(assetPath(a.name), pcm));
        else
            ASSERT_TRUE(decodeMp3(assetPath(a.name), pcm));
        EXPECT_EQ(pcm.rate, 44100);
        ASSERT_GT(pcm.channels, 0);
        // exact for Vorbis; for MP3 only when the Info tag's delay and padding are right
        EXPECT_EQ(pcm.frames(), size_t(std::lround(a.seconds * 44100)));
        float peak = 0;
        for (float v : pcm.samples) peak = std::max(peak, std::fabs(v));
        EXPECT_GT(peak, 0.2f) << "too quiet to hear";
        EXPECT_LE(peak, 1.0f);
        if (a.kind == AssetKind::Music) {
            EXPECT_EQ(pcm.channels, 2);
            EXPECT_GE(a.seconds, 20.0);
            ++tunes;
        } else {
            EXPECT_LT(a.seconds, 5.0);
            ++effects;
        }
    }
    EXPECT_EQ(effects, 11);
    EXPECT_EQ(tunes, 4);
}

TEST(GeneratedFiles, LetteredVariantsCarryTheirOwnLanguage) {
    // The Korean and the English picture of one button must differ: same bytes mean the
    // lettering fell back to one language.
    int pairs = 0;
    for (const auto& a : artgen::manifest()) {
        if (!endsWith(a.name, "_kr.png")) continue;
        const std::string en = a.name.substr(0, a.name.size() - 7) + ".png";
        if (!artgen::findAsset(en)) continue;
        SCOPED_TRACE(a.name);
        EXPECT_NE(readBytes(assetPath(a.name)), readBytes(assetPath(en)));
        ++pairs;
    }
    EXPECT_GT(pairs, 30);
}

} // namespace
