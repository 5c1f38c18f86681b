// The localized text table: its size, the texts the game quotes, the two image-name rules,
// the per-model quest blocks, and the language the device picks.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "engine/Device.h"
#include "engine/FileUtils.h"
#include "store/DataManager.h"
#include "store/StringTotal.h"

namespace {

namespace fs = std::filesystem;

// The table is one flat array in which entry e owns three neighbouring slots: Korean at 3e,
// English at 3e + 1, Japanese at 3e + 2. Entry 16, for example, sits at 48, 49 and 50. There is no
// range check, so e must stay within 0..653.
std::string ko(int e) { return stringTotal()[3 * e]; }
std::string en(int e) { return stringTotal()[3 * e + 1]; }
std::string ja(int e) { return stringTotal()[3 * e + 2]; }

// Tells translated text from plain English. In UTF-8 every byte of a Korean or Japanese character
// is 0x80 or above, so one such byte is enough. The bytes are read as unsigned char because a
// signed char would be negative there and the comparison would never hold.
bool hasNonAscii(const std::string& s) {
    for (unsigned char c : s) {
        if (c >= 0x80) return true;
    }
    return false;
}

// The position is the model number m: it selects the name entry 548 + m and the quest block
// starting at 16 + 20 * m, so the order here must match the table's.
const char* const kModelNames[24] = {"Lydia",  "Laura",  "Emily",  "Bella", "Gwen",  "Alice", "Hilda",  "Sharon",
                                     "Angela", "Amanda", "Rachel", "Stacy", "Naomi", "Grace", "Jesica", "Kayla",
                                     "Dana",   "Lucy",   "Eva",    "pig",   "Emma",  "Molly", "Sandra", "Claire"};

// Block 0's English texts, "Lydia" written as {n}.
const char* const kBlockTexts[20] = {
    "Hire {n}.",
    "Select {n} as your TOP model.",
    "Shoot pictures of {n}.",
    "Enter {n} in a couture fashion show.",
    "Enter {n} in a jeans fashion show.",
    "Enter {n} in a hip-hop fashion show.",
    "Enter {n} in a punk fashion show.",
    "Enter {n} in a wedding fashion show.",
    "Enter sunglassed {n} in a hip-hop show.",
    "Enter sunglassed {n} in a punk show.",
    "Enter masked {n} in a couture show.",
    "Enter {n} with bag in a jeans fashion show.",
    "Put {n} with accessories in a hip-hop show.",
    "Put {n} with accessories in a punk show.",
    "Put {n} with accessories in a couture show.",
    "Put {n} with accessories in a jeans show.",
    "Enter {n} with hat in a hip-hop show.",
    "Enter {n} with hat in a punk show.",
    "Enter {n} with bouquet in a wedding show.",
    "Enter {n} with tiara in a couture show.",
};

// Works on its own copy of the template and replaces the first {n} only: "Hire {n}." becomes "Hire
// Lydia." The marker must be present, since otherwise find returns npos and replace throws
// std::out_of_range.
std::string withName(std::string text, const std::string& name) {
    const size_t at = text.find("{n}");
    return text.replace(at, 3, name);
}

// The English texts the game quotes, other than the model blocks and names.
const std::vector<std::pair<int, std::string>>& quotedEnglish() {
    // Built on the first call and kept for the whole run, which is what makes returning a
    // reference valid. Entry 504 is the one text here with a %d, so it alone exercises the
    // positive side of the placeholder check.
    static const std::vector<std::pair<int, std::string>> texts = {
        {0, "Yes"},
        {1, "No"},
        {6, "Saved"},
        {15, "Makeup Your Model"},
        {496, "Select a different photo from Pictures."},
        {503, "Would you like to purchase?"},
        {504, "Purchase possible \nonly at fame level %d."},
        {507, "Would you like to finalize \nyour model?"},
        {509, "By clearing the Model Hire quest,"},
        {510, "By clearing the Model Selection quest,"},
        {511, "By clearing the Fashion Show quest,"},
        {512, "By clearing the Makeup quest,"},
        {513, "By clearing the Photo Shoot quest,"},
        {514, "By clearing the Item Fashion Show quest,"},
        {515, "By clearing the Frame Change quest,"},
        {517, "were awarded."},
        {518, "Not a Quest Model.\nSelect Quest Models."},
        {519, "A new model is available!"},
        {520, "Select hair."},
        {521, "Select clothing."},
        {522, "Select inner upper wear."},
        {523, "Select lower wear."},
        {524, "Select outer upper wear."},
        {525, "Purchase complete!"},
        {577, "Are you want to quit the game?"},
        {578, "Game End"},
        {586, "Would you like to open?"},
        {650, "Did you enjoy Glamdrift?\nPlease give our fashion awareness and\n creativity-raising game five stars!"},
        {651, "Choose Send Email and send with\n a description of the piece.\nTaking the picture with a cool "
              "background\n raises your chances of selection!"},
    };
    return texts;
}

TEST(TextTable, HoldsThreeStringsForEachOf654Entries) {
    const auto& table = stringTotal();
    // 654 entries times 3 languages. The size and the null checks use ASSERT because the helpers
    // above build a std::string straight from the pointer, which a null would break.
    ASSERT_EQ(table.size(), 1962u);
    for (size_t i = 0; i < table.size(); ++i) ASSERT_NE(table[i], nullptr) << i;
    // Compares addresses, not contents: a second call must return the very same table object.
    EXPECT_EQ(&stringTotal(), &table) << "built once";
}

TEST(TextTable, QuotedEnglishTextsAndTheirTranslations) {
    // Each pinned text anchors its entry number, so an entry inserted or dropped in the middle of
    // the table shows up as a run of mismatches from that point on.
    for (const auto& [entry, text] : quotedEnglish()) {
        SCOPED_TRACE(entry);
        EXPECT_EQ(en(entry), text);
        // Translations, not copies of the English.
        EXPECT_TRUE(hasNonAscii(ko(entry))) << ko(entry);
        EXPECT_TRUE(hasNonAscii(ja(entry))) << ja(entry);
        // The caller substitutes the number in every language.
        EXPECT_EQ(ko(entry).find("%d") != std::string::npos, text.find("%d") != std::string::npos);
        EXPECT_EQ(ja(entry).find("%d") != std::string::npos, text.find("%d") != std::string::npos);
    }
    EXPECT_EQ(ja(586), "モデルをオープンしますか?");
}

// Every image entry of the game's table follows its language rule; a few are pinned by name
// so the rule cannot hold on a table of wrong names.
TEST(TextTable, LetteredImagesFollowTheSuffixRule) {
    // The list of entries comes from the game's own code, so its size is pinned first; an empty
    // list would otherwise let the loop pass without checking anything.
    const std::vector<int> entries = letteredImageEntries();
    EXPECT_EQ(entries.size(), 45u);
    for (int entry : entries) {
        SCOPED_TRACE(entry);
        const std::string base = en(entry);
        // Must come before the substr calls: size() is unsigned, so subtracting 4 from a shorter
        // name would wrap to a huge offset and substr would throw. Demanding more than 4 also
        // rules out a bare ".png".
        ASSERT_GT(base.size(), 4u);
        ASSERT_EQ(base.substr(base.size() - 4), ".png");
        // The English name is the stem plus ".png", and the other two put their suffix before the
        // extension: "camera-save.png" gives "camera-save_kr.png" and "camera-save_jp.png".
        const std::string stem = base.substr(0, base.size() - 4);
        EXPECT_EQ(ko(entry), stem + "_kr.png");
        EXPECT_EQ(ja(entry), stem + "_jp.png");
    }
    const std::pair<int, const char*> pinned[] = {
        {8, "pop_questlist_text_model_scout.png"},
        {598, "main_button_f_show.png"},
        {616, "button_next_up.png"},
        {624, "camera-save.png"},
        {649, "bg_3_text_select.png"},
    };
    for (const auto& [entry, name] : pinned) EXPECT_EQ(en(entry), name);
}

TEST(TextTable, GuidePicturesFollowTheirOwnRule) {
    // Compared as a whole vector, so the order of the entries counts as well as their values.
    const std::vector<int> entries = guideImageEntries();
    EXPECT_EQ(entries, (std::vector<int>{497, 498, 500, 502, 576, 629, 630, 631}));
    for (int entry : entries) {
        SCOPED_TRACE(entry);
        const std::string english = en(entry);
        // Seven is the length of "_en.png"; as in the test above, the length is checked before it
        // is subtracted.
        ASSERT_GT(english.size(), 7u);
        ASSERT_EQ(english.substr(english.size() - 7), "_en.png");
        const std::string stem = english.substr(0, english.size() - 7);
        EXPECT_EQ(ja(entry), stem + "_jp.png");
        // Here English carries a suffix and Korean is the bare name:
        // "main_button_model_guide_en.png" pairs with "main_button_model_guide.png". Entry 497 is
        // the exception, its Korean name being unrelated to the English stem.
        EXPECT_EQ(ko(entry), entry == 497 ? std::string("button_level_guide.png") : stem + ".png");
    }
    EXPECT_EQ(en(498), "main_button_f_show_guide_en.png");
}

TEST(TextTable, ModelNamesAndTheirQuestBlocks) {
    // Names fill entries 548..571 and the quest blocks 16..495, twenty entries per model, the last
    // being 16 + 20 * 23 + 19.
    for (int m = 0; m < 24; ++m) {
        SCOPED_TRACE(m);
        EXPECT_EQ(en(548 + m), kModelNames[m]);
        EXPECT_FALSE(ko(548 + m).empty());
        EXPECT_FALSE(ja(548 + m).empty());
        // Model 19 is never offered; her block speaks of Emma.
        const std::string said = kModelNames[m == 19 ? 20 : m];
        for (int k = 0; k < 20; ++k) {
            // For m = 2 and k = 3 this is entry 59, which must read "Enter Emily in a couture
            // fashion show."
            const int entry = 16 + 20 * m + k;
            EXPECT_EQ(en(entry), withName(kBlockTexts[k], said)) << "k " << k;
            EXPECT_TRUE(hasNonAscii(ko(entry))) << entry;
            EXPECT_TRUE(hasNonAscii(ja(entry))) << entry;
        }
    }
    EXPECT_EQ(ko(548), "리디아");
    EXPECT_EQ(ja(548), "リディア");
    EXPECT_EQ(ja(567), "イーヴァ");
    // Models 18 and 19 share one Japanese name although their English names differ, so a Japanese
    // name does not identify a model.
    EXPECT_EQ(ja(566), ja(567));
    EXPECT_EQ(ko(16), "리디아 모델을 오픈하세요.");
    EXPECT_EQ(ja(16), "モデル、リディアをオープンします。");
    EXPECT_EQ(ko(35), "왕관을 착용한 리디아를 드레스 패션쇼에 출전시키세요.");
    EXPECT_EQ(ja(35), "王冠を被ったリディアをドレスショーに参加させます。");
    // Every block names its own model in Korean and Japanese too.
    for (int m = 0; m < 24; ++m) {
        const int named = m == 19 ? 20 : m;
        for (int k = 0; k < 20; ++k) {
            const int entry = 16 + 20 * m + k;
            // A substring search, because the name stands at different places in the sentences.
            // The name is taken from the table itself, so this ties the block to the name entry
            // rather than to a fixed spelling.
            EXPECT_NE(ko(entry).find(ko(548 + named)), std::string::npos) << entry;
            EXPECT_NE(ja(entry).find(ja(548 + named)), std::string::npos) << entry;
        }
    }
    // The twenty tasks of a block are twenty different sentences in each language.
    for (int lang = 0; lang < 3; ++lang) {
        // A set drops duplicates, so a sentence copied into two tasks leaves fewer than twenty.
        // Only block 0, entries 16..35, is examined; lang is the column offset within an entry.
        std::set<std::string> seen;
        for (int k = 0; k < 20; ++k) seen.insert(stringTotal()[3 * (16 + k) + lang]);
        EXPECT_EQ(seen.size(), 20u) << "language " << lang;
    }
}

// The language code, the writable path and the DataManager instance are all process-wide, so each
// test starts with a new instance over its own directory. The process id in the directory name
// keeps test processes running at the same time apart.
class Language : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("glamdrift-lang-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        engine::FileUtils::getInstance()->setWritablePath(dir.string() + "/");
        DataManager::resetForTests();
    }
    void TearDown() override {
        DataManager::resetForTests();
        // The code would otherwise leak into whichever test runs next in this process.
        engine::Device::setLanguageCode("en");
        fs::remove_all(dir);
    }
    fs::path dir;
};

TEST_F(Language, DeviceLanguagePicksTheColumnOnceAtStart) {
    // The second value is the column: 0 Korean, 1 English, 2 Japanese. Region and encoding
    // suffixes, after either separator, do not affect the choice, and languages without a column
    // fall back to English.
    const std::pair<const char*, int> cases[] = {
        {"ko", 0}, {"ko_KR.UTF-8", 0}, {"ja", 2}, {"ja-JP", 2}, {"en_GB", 1},
        {"fr", 1}, {"de_DE.UTF-8", 1}, {"zh", 1}, {"es", 1},
    };
    for (const auto& [code, column] : cases) {
        SCOPED_TRACE(code);
        engine::Device::setLanguageCode(code);
        // The order matters: the column is picked when the instance is created, so the code has to
        // be set first and the previous instance dropped before getInstance runs.
        DataManager::resetForTests();
        EXPECT_EQ(DataManager::getInstance()->languageIndex, column);
    }
    // Changing the device language mid-run does nothing until the next start.
    engine::Device::setLanguageCode("ko");
    // The last case, "es", left column 1. Rereading the device code here would give 0.
    EXPECT_EQ(DataManager::getInstance()->languageIndex, 1);
}

TEST_F(Language, StringTypeAnswersInTheCurrentLanguage) {
    DataManager* dm = DataManager::getInstance();
    // Writing the index directly is enough, with no reset, because stringType consults it on each
    // call.
    dm->languageIndex = 0;
    // Entry 500 is a guide picture and 600 a lettered image, so the two naming rules are both seen
    // through the lookup: Korean is the bare name in one and has "_kr" in the other.
    EXPECT_STREQ(stringType(500), "main_button_model_guide.png");
    EXPECT_STREQ(stringType(600), "main_button_model_kr.png");
    EXPECT_STREQ(stringType(0), "예");
    dm->languageIndex = 1;
    EXPECT_STREQ(stringType(500), "main_button_model_guide_en.png");
    EXPECT_STREQ(stringType(600), "main_button_model.png");
    for (int m = 0; m < 24; ++m) EXPECT_STREQ(stringType(548 + m), kModelNames[m]);
    dm->languageIndex = 2;
    EXPECT_STREQ(stringType(600), "main_button_model_jp.png");
    EXPECT_STREQ(stringType(0), "はい");
    // Out of the table: an empty text rather than a read past it.
    EXPECT_STREQ(stringType(654), "");
    EXPECT_STREQ(stringType(-1), "");
}

} // namespace
