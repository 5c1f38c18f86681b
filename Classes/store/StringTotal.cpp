/*
 * Builds one table of texts and image names in three languages and looks entries up in the current
 * language. The first lookup fills it from several compact lists: plain texts are copied, image
 * names are derived from the English one by suffix, and quest texts are made by putting each
 * model's name into shared sentence patterns. All three languages are stored at once, so a
 * language change needs no rebuild. Once the strings are final, an array of pointers to them is
 * made, and that is what callers read. The shortfall notices bypass the table and come straight
 * from their own list.
 */
#include "store/StringTotal.h"

#include <string>
#include <vector>

#include "store/DataManager.h"

namespace {

// These are both the values of languageIndex and the offsets inside an entry's group of three
// strings, so they must change together with the table layout.
constexpr int kKorean = 0;
constexpr int kEnglish = 1;
constexpr int kJapanese = 2;

// Model m's quest texts start at 16 + 20 * m and its name is at 548 + m. The 24 names listed fill
// entries 16 to 495 and 548 to 571, so changing the block size or the number of models would run
// into the fixed entries that follow.
constexpr int kModelBlockFirst = 16;
constexpr int kModelBlockSize = 20;
constexpr int kModelNameFirst = 548;
// Model 19 can never be hired; her quest block speaks of model 20 instead.
constexpr int kUnreachableModel = 19;

// What `entry` means depends on the list: a table entry in kTexts, an offset from 0 to 19 within a
// model's block in kModelBlock. In kShortfallTexts it is not read, as the position in the array
// decides.
struct Text {
    int entry;
    const char* ko;
    const char* en;
    const char* ja;
};

// Numbers missing from every list stay empty strings. A number must be below kStringEntryCount and
// outside the model ranges, because those are written later and would replace it. Entry 504 needs
// its single %d in all three languages, since the level is left for the caller to format in.
const Text kTexts[] = {
    {0, "예", "Yes", "はい"},
    {1, "아니오", "No", "いいえ"},
    {6, "저장되었습니다", "Saved", "保存しました"},
    {15, "모델을 메이크업하세요", "Makeup Your Model", "モデルにメイクをします"},
    {496, "앨범에서 다른 사진을 선택하세요.", "Select a different photo from Pictures.",
     "アルバムから別の写真を選択します。"},
    {503, "구매하시겠습니까?", "Would you like to purchase?", "購入しますか?"},
    {504, "명성 레벨 %d부터 \n구매할 수 있습니다.", "Purchase possible \nonly at fame level %d.",
     "名声レベル%dから \n購入できます。"},
    {507, "이 모델로 \n결정하시겠습니까?", "Would you like to finalize \nyour model?", "このモデルに \n決定しますか?"},
    {509, "모델 오픈 퀘스트를 완료하여", "By clearing the Model Hire quest,", "モデルオープンクエストをクリアして"},
    {510, "모델 선택 퀘스트를 완료하여", "By clearing the Model Selection quest,", "モデル選択クエストをクリアして"},
    {511, "패션쇼 퀘스트를 완료하여", "By clearing the Fashion Show quest,", "ファッションショークエストをクリアして"},
    {512, "메이크업 퀘스트를 완료하여", "By clearing the Makeup quest,", "メイクアップクエストをクリアして"},
    {513, "사진 촬영 퀘스트를 완료하여", "By clearing the Photo Shoot quest,", "写真撮影クエストをクリアして"},
    {514, "아이템 패션쇼 퀘스트를 완료하여", "By clearing the Item Fashion Show quest,",
     "アイテムファッションショークエストをクリアして"},
    {515, "액자 변경 퀘스트를 완료하여", "By clearing the Frame Change quest,", "フレーム変更クエストをクリアして"},
    {517, "보상을 받았습니다.", "were awarded.", "獲得しました。"},
    {518, "퀘스트 모델이 아닙니다.\n퀘스트 모델을 선택하세요.", "Not a Quest Model.\nSelect Quest Models.",
     "クエストモデルではありません。\nクエストモデルを選択してください。"},
    {519, "새로운 모델이 등장했습니다!", "A new model is available!", "新しいモデルが登場しました!"},
    {520, "헤어를 선택하세요.", "Select hair.", "ヘアを選択してください。"},
    {521, "의상을 선택하세요.", "Select clothing.", "衣装を選択してください。"},
    {522, "이너 상의를 선택하세요.", "Select inner upper wear.", "インナートップスを選択してください。"},
    {523, "하의를 선택하세요.", "Select lower wear.", "ボトムスを選択してください。"},
    {524, "아우터 상의를 선택하세요.", "Select outer upper wear.", "アウタートップスを選択してください。"},
    {525, "구매 완료!", "Purchase complete!", "購入完了!"},
    {577, "게임을 종료하시겠습니까?", "Are you want to quit the game?", "ゲームを終了しますか?"},
    {578, "게임 종료", "Game End", "ゲーム終了"},
    {586, "모델을 오픈하시겠습니까?", "Would you like to open?", "モデルをオープンしますか?"},
    {650, "Glamdrift를 즐기셨나요?\n패션 감각과 창의력을 키워 주는\n 저희 게임에 별 다섯 개를 주세요!",
     "Did you enjoy Glamdrift?\nPlease give our fashion awareness and\n creativity-raising game five stars!",
     "Glamdriftを楽しんでいただけましたか?\nファッションセンスと創造力を育てる\n このゲームに星5つをお願いします!"},
    {651,
     "메일 보내기를 선택하고\n 작품 설명과 함께 보내 주세요.\n멋진 배경으로 사진을 찍으면\n 선정될 확률이 높아집니다!",
     "Choose Send Email and send with\n a description of the piece.\nTaking the picture with a cool background\n "
     "raises your chances of selection!",
     "メール送信を選んで\n 作品の説明と一緒に送ってください。\nかっこいい背景で写真を撮ると\n "
     "選ばれる確率が上がります!"},
};

// Shortfall notices, in the order of the enum.
const Text kShortfallTexts[] = {
    {0, "코인이 부족합니다.", "You do not have\nenough coins.", "コインが足りません。"},
    {1, "다이아몬드가 부족합니다.", "You do not have\nenough diamonds.", "ダイヤモンドが足りません。"},
    {2, "코인과 다이아몬드가\n부족합니다.", "You do not have enough\ncoins and diamonds.",
     "コインとダイヤモンドが\n足りません。"},
};

// Lettered images: the English name is the base, Korean and Japanese add "_kr" / "_jp".
struct LetteredImage {
    int entry;
    // In kLetteredImages this is the plain English name, to which suffixes are added; in
    // kGuideImages it already ends in "_en.png", which is swapped for the other languages.
    const char* base;
};

const LetteredImage kLetteredImages[] = {
    {8, "pop_questlist_text_model_scout.png"},
    {9, "pop_questlist_text_model_select.png"},
    {10, "pop_questlist_text_attend_fshow.png"},
    {11, "pop_questlist_text_makeup.png"},
    {12, "pop_questlist_text_take_picture.png"},
    {13, "pop_questlist_text_attend_fshow_item.png"},
    {14, "pop_questlist_text_change_picture.png"},
    {598, "main_button_f_show.png"},
    {599, "main_button_contest.png"},
    {600, "main_button_model.png"},
    {601, "main_button_picture.png"},
    {602, "main_button_quest.png"},
    {603, "main_button_award.png"},
    {604, "button_attend_up.png"},
    {605, "button_attend_down.png"},
    {608, "button_back_up.png"},
    {609, "button_back_down.png"},
    {610, "button_change_con_up.png"},
    {611, "button_change_con_down.png"},
    {612, "button_complete_up.png"},
    {613, "button_complete_down.png"},
    {616, "button_next_up.png"},
    {617, "button_next_down.png"},
    {618, "button_ok2_up.png"},
    {619, "button_ok2_down.png"},
    {620, "pop_model_title.png"},
    {621, "camera-back.png"},
    {622, "camera-email.png"},
    {623, "camera-home.png"},
    {624, "camera-save.png"},
    {625, "frame_button_back_down.png"},
    {626, "frame_button_back_up.png"},
    {627, "frame_button_ok_down.png"},
    {628, "frame_button_ok_up.png"},
    {632, "pop_model_sub_buy_button_down.png"},
    {633, "pop_model_sub_buy_button_up.png"},
    {634, "pop_model_sub_select_button_down.png"},
    {635, "pop_model_sub_select_button_up.png"},
    {636, "pop_modelselect_title.png"},
    {637, "pop_parents_title.png"},
    {638, "pop_questlist_bg_title.png"},
    {639, "pop_questlist_go_button_down.png"},
    {640, "pop_questlist_go_button_up.png"},
    {646, "pop_themeselect_title.png"},
    {649, "bg_3_text_select.png"},
};

// Guide pictures: the Korean picture is the plain name, English adds "_en", Japanese "_jp".
// The English names are listed; the level guide's Korean picture has a name of its own.
const LetteredImage kGuideImages[] = {
    {497, "main_button_level_guide_en.png"},    {498, "main_button_f_show_guide_en.png"},
    {500, "main_button_model_guide_en.png"},    {502, "main_button_quest_guide_en.png"},
    {576, "main_button_picture_guide2_en.png"}, {629, "main_button_award_guide_en.png"},
    {630, "main_button_contest_guide_en.png"},  {631, "main_button_picture_guide_en.png"},
};
constexpr int kLevelGuideEntry = 497;
constexpr const char* kLevelGuideKorean = "button_level_guide.png";

struct ModelName {
    const char* ko;
    const char* en;
    const char* ja;
};

// The position is the model number, so the order must match the numbering used by the quest
// tables.
const ModelName kModelNames[kModelCount] = {
    {"리디아", "Lydia", "リディア"},  {"로라", "Laura", "ローラ"},        {"에밀리", "Emily", "エミリー"},
    {"벨라", "Bella", "ベラ"},        {"그웬", "Gwen", "グウェン"},       {"앨리스", "Alice", "アリス"},
    {"힐다", "Hilda", "ヒルダ"},      {"샤론", "Sharon", "シャロン"},     {"안젤라", "Angela", "アンジェラ"},
    {"아만다", "Amanda", "アマンダ"}, {"레이첼", "Rachel", "レイチェル"}, {"스테이시", "Stacy", "ステイシー"},
    {"나오미", "Naomi", "ナオミ"},    {"그레이스", "Grace", "グレース"},  {"제시카", "Jesica", "ジェシカ"},
    {"케일라", "Kayla", "ケイラ"},    {"다나", "Dana", "ダナ"},           {"루시", "Lucy", "ルーシー"},
    {"에바", "Eva", "イーヴァ"},      {"돼지", "pig", "イーヴァ"},        {"엠마", "Emma", "エマ"},
    {"몰리", "Molly", "モリー"},      {"산드라", "Sandra", "サンドラ"},   {"클레어", "Claire", "クレア"},
};

// The 20 quest texts of a model block. "{n}" is the model's name; in Korean "{o}" is the
// object particle that follows it (을 after a final consonant, 를 after a vowel).
const Text kModelBlock[kModelBlockSize] = {
    {0, "{n} 모델을 오픈하세요.", "Hire {n}.", "モデル、{n}をオープンします。"},
    {1, "{n}{o} TOP 모델로 선택하세요.", "Select {n} as your TOP model.", "{n}をTOPモデルに選択します。"},
    {2, "{n}의 사진을 촬영하세요.", "Shoot pictures of {n}.", "{n}の写真を撮影します。"},
    {3, "{n}{o} 드레스 패션쇼에 출전시키세요.", "Enter {n} in a couture fashion show.",
     "{n}をドレスショーに参加させます。"},
    {4, "{n}{o} 청바지 패션쇼에 출전시키세요.", "Enter {n} in a jeans fashion show.",
     "{n}をジーンズショーに参加させます。"},
    {5, "{n}{o} 힙합 패션쇼에 출전시키세요.", "Enter {n} in a hip-hop fashion show.",
     "{n}をヒップホップショーに参加させます。"},
    {6, "{n}{o} 펑크 패션쇼에 출전시키세요.", "Enter {n} in a punk fashion show.", "{n}をパンクショーに参加させます。"},
    {7, "{n}{o} 웨딩 패션쇼에 출전시키세요.", "Enter {n} in a wedding fashion show.",
     "{n}をウェディングショーに参加させます。"},
    {8, "선글라스를 쓴 {n}{o} 힙합 패션쇼에 출전시키세요.", "Enter sunglassed {n} in a hip-hop show.",
     "サングラスをかけた{n}をヒップホップショーに参加させます。"},
    {9, "선글라스를 쓴 {n}{o} 펑크 패션쇼에 출전시키세요.", "Enter sunglassed {n} in a punk show.",
     "サングラスをかけた{n}をパンクショーに参加させます。"},
    {10, "가면을 쓴 {n}{o} 드레스 패션쇼에 출전시키세요.", "Enter masked {n} in a couture show.",
     "仮面をつけた{n}をドレスショーに参加させます。"},
    {11, "가방을 든 {n}{o} 청바지 패션쇼에 출전시키세요.", "Enter {n} with bag in a jeans fashion show.",
     "バッグを持った{n}をジーンズショーに参加させます。"},
    {12, "액세서리를 착용한 {n}{o} 힙합 패션쇼에 출전시키세요.", "Put {n} with accessories in a hip-hop show.",
     "アクセサリーを着けた{n}をヒップホップショーに参加させます。"},
    {13, "액세서리를 착용한 {n}{o} 펑크 패션쇼에 출전시키세요.", "Put {n} with accessories in a punk show.",
     "アクセサリーを着けた{n}をパンクショーに参加させます。"},
    {14, "액세서리를 착용한 {n}{o} 드레스 패션쇼에 출전시키세요.", "Put {n} with accessories in a couture show.",
     "アクセサリーを着けた{n}をドレスショーに参加させます。"},
    {15, "액세서리를 착용한 {n}{o} 청바지 패션쇼에 출전시키세요.", "Put {n} with accessories in a jeans show.",
     "アクセサリーを着けた{n}をジーンズショーに参加させます。"},
    {16, "모자를 쓴 {n}{o} 힙합 패션쇼에 출전시키세요.", "Enter {n} with hat in a hip-hop show.",
     "帽子をかぶった{n}をヒップホップショーに参加させます。"},
    {17, "모자를 쓴 {n}{o} 펑크 패션쇼에 출전시키세요.", "Enter {n} with hat in a punk show.",
     "帽子をかぶった{n}をパンクショーに参加させます。"},
    {18, "부케를 든 {n}{o} 웨딩 패션쇼에 출전시키세요.", "Enter {n} with bouquet in a wedding show.",
     "ブーケを持った{n}をウェディングショーに参加させます。"},
    {19, "왕관을 착용한 {n}{o} 드레스 패션쇼에 출전시키세요.", "Enter {n} with tiara in a couture show.",
     "王冠を被った{n}をドレスショーに参加させます。"},
};

// The last code point of a UTF-8 string (0 for an empty one).
char32_t lastCodePoint(const std::string& s) {
    // Steps back over continuation bytes (10xxxxxx) until s[i - 1] is the lead byte of the last
    // character. The number of bytes from there to the end then selects how to decode it: EB 9D BC
    // has three and gives 0xB000 + 0x740 + 0x3C = U+B77C.
    size_t i = s.size();
    while (i > 0 && (static_cast<unsigned char>(s[i - 1]) & 0xC0) == 0x80) --i;
    if (i == 0) return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(s.data()) + i - 1;
    const size_t n = s.size() - (i - 1);
    if (n == 1) return p[0];
    if (n == 2) return ((p[0] & 0x1Fu) << 6) | (p[1] & 0x3Fu);
    if (n == 3) return ((p[0] & 0x0Fu) << 12) | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu);
    return ((p[0] & 0x07u) << 18) | ((p[1] & 0x3Fu) << 12) | ((p[2] & 0x3Fu) << 6) | (p[3] & 0x3Fu);
}

std::string koreanObjectParticle(const std::string& name) {
    const char32_t c = lastCodePoint(name);
    const bool syllable = c >= 0xAC00 && c <= 0xD7A3;
    // Hangul syllables are laid out in groups of 28, the first of each having no final consonant.
    // U+B77C is 2940 past U+AC00, a multiple of 28, so it takes 를; U+C6EC is 6892 past, remainder
    // 4, so it takes 을. Names ending in anything but a Hangul syllable get 를.
    const bool finalConsonant = syllable && (c - 0xAC00) % 28 != 0;
    return finalConsonant ? "을" : "를";
}

std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
    // The search resumes after the inserted text, so a replacement that contains `from` is not
    // replaced again without end. `from` must not be empty, because an empty string matches at
    // every position.
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) {
        s.replace(at, from.size(), to);
    }
    return s;
}

// Turns "button_back_up.png" and "_kr" into "button_back_up_kr.png"; a name without ".png" gets
// the suffix at its end.
std::string insertBeforePng(const std::string& name, const std::string& suffix) {
    const size_t dot = name.rfind(".png");
    return dot == std::string::npos ? name + suffix : name.substr(0, dot) + suffix + name.substr(dot);
}

struct Table {
    // Owns the characters that `pointers` refers to. Short strings may keep their text inside the
    // string object itself, so resizing this vector or copying the Table would leave pointers to
    // the wrong storage.
    std::vector<std::string> storage;
    std::array<const char*, kStringTableSize> pointers{};

    Table() : storage(kStringTableSize) {
        // Writes one entry in all three languages, entry 503 going to 1509, 1510 and 1511. The
        // index is not checked, and a later call for the same entry replaces the earlier one.
        auto set = [this](int entry, std::string ko, std::string en, std::string ja) {
            storage[3 * entry + kKorean] = std::move(ko);
            storage[3 * entry + kEnglish] = std::move(en);
            storage[3 * entry + kJapanese] = std::move(ja);
        };
        for (const Text& t : kTexts) set(t.entry, t.ko, t.en, t.ja);
        for (const LetteredImage& img : kLetteredImages) {
            set(img.entry, insertBeforePng(img.base, "_kr"), img.base, insertBeforePng(img.base, "_jp"));
        }
        for (const LetteredImage& img : kGuideImages) {
            const std::string en = img.base;
            std::string ko = replaceAll(en, "_en.png", ".png");
            // The suffix rule would give "main_button_level_guide.png" here, so the exception must
            // come after it.
            if (img.entry == kLevelGuideEntry) ko = kLevelGuideKorean;
            set(img.entry, ko, en, replaceAll(en, "_en.png", "_jp.png"));
        }
        for (int m = 0; m < kModelCount; ++m) {
            const ModelName& name = kModelNames[m];
            set(kModelNameFirst + m, name.ko, name.en, name.ja);
            // Entry 567 keeps model 19's own name, but its block, entries 396 to 415, is filled
            // with Emma's. Reading m + 1 stays in range only because model 19 is not the last.
            const ModelName& said = kModelNames[m == kUnreachableModel ? m + 1 : m];
            const std::string ko = said.ko;
            for (const Text& t : kModelBlock) {
                // The particle is chosen from the Korean name, so it fits whichever model is
                // inserted. For model 3, pattern 6 lands in entry 82 as "Enter Bella in a punk
                // fashion show."; patterns without "{o}" pass through the second replacement
                // unchanged.
                std::string koText = replaceAll(replaceAll(t.ko, "{n}", ko), "{o}", koreanObjectParticle(ko));
                set(kModelBlockFirst + kModelBlockSize * m + t.entry, std::move(koText),
                    replaceAll(t.en, "{n}", said.en), replaceAll(t.ja, "{n}", said.ja));
            }
        }
        // Must run last, since assigning to a string can move its text and invalidate an earlier
        // c_str(). Entries nobody filled point to an empty string, so no pointer is null.
        for (size_t i = 0; i < storage.size(); ++i) pointers[i] = storage[i].c_str();
    }
};

const Table& table() {
    static const Table t;
    return t;
}

} // namespace

const std::array<const char*, kStringTableSize>& stringTotal() { return table().pointers; }

// The enum value is used directly as the array index, so both must keep the same order. An unknown
// language falls back to English, as in stringType.
const char* shortfallText(Shortfall what) {
    const Text& t = kShortfallTexts[static_cast<int>(what)];
    switch (DataManager::getInstance()->languageIndex) {
    case kKorean: return t.ko;
    case kJapanese: return t.ja;
    default: return t.en;
    }
}

const char* stringType(int entry) {
    if (entry < 0 || entry >= kStringEntryCount) return "";
    // Read on each call, so a language change shows at the next lookup, while pointers fetched
    // earlier keep the old language. Entry 503 in Japanese reads index 3 * 503 + 2 = 1511.
    int language = DataManager::getInstance()->languageIndex;
    if (language < 0 || language >= kLanguageCount) language = kEnglish;
    return stringTotal()[3 * entry + language];
}

// Reads the same list the table is built from, so an image added there is reported here too. The
// caller gets a new vector, in list order.
std::vector<int> letteredImageEntries() {
    std::vector<int> entries;
    for (const LetteredImage& img : kLetteredImages) entries.push_back(img.entry);
    return entries;
}

std::vector<int> guideImageEntries() {
    std::vector<int> entries;
    for (const LetteredImage& img : kGuideImages) entries.push_back(img.entry);
    return entries;
}
