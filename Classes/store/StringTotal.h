#pragma once

// The localized text table: every text the game shows, and every image whose name carries
// lettering, by a fixed entry number, in Korean, English and Japanese.

#include <array>
#include <cstddef>
#include <vector>

constexpr int kStringEntryCount = 654;
constexpr int kLanguageCount = 3; // Korean, English, Japanese
constexpr std::size_t kStringTableSize = std::size_t{kStringEntryCount} * kLanguageCount;

// Entry i's Korean text at 3i, English at 3i + 1, Japanese at 3i + 2, UTF-8. Built on
// first use and kept for the whole run.
[[nodiscard]] const std::array<const char*, kStringTableSize>& stringTotal();

// Entry 0..653 in the store's current language; an entry outside the table gives "".
[[nodiscard]] const char* stringType(int entry);

// The entries that name images rather than texts: lettered images (the English name is the
// base, Korean and Japanese add "_kr" / "_jp") and the guide pictures (Korean plain, English
// "_en", Japanese "_jp"; the level guide's Korean picture has a name of its own).
[[nodiscard]] std::vector<int> letteredImageEntries();
[[nodiscard]] std::vector<int> guideImageEntries();

// Notices the purchase popup shows when a balance is short. They are the game's own texts,
// kept beside the table's entries (which stay as they are), in the same three languages.
enum class Shortfall { Coins, Diamonds, CoinsAndDiamonds };
[[nodiscard]] const char* shortfallText(Shortfall what);
