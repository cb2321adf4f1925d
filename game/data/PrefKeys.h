#pragma once
// Every key of the preference store, with the value a read gives when the key is missing.
// Key names are exact and case-sensitive ("RateUs" and "rate" are two keys).

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/store/PlayerPrefs.h"

namespace prefs {

struct IntKey {
  std::string_view name;
  std::int32_t defaultValue;
};

struct StringKey {
  std::string_view name;
  std::string_view defaultValue;
};

// The player's coin total; change it only through AddCoins (game/data/Coins.h).
inline constexpr IntKey kCoins{"coins", 0};
// 1 sound on, 0 sound off.
inline constexpr IntKey kSounds{"sounds", 0};
// 1 music on, 0 off.
inline constexpr IntKey kMusic{"music", 0};
// 1 once the player went to the store page from a rating prompt.
inline constexpr IntKey kRateUs{"RateUs", 0};
// 1 while a back-key panel of the title menu is open.
inline constexpr IntKey kEscBtn{"escbtn", 0};
// Written, never read back: the store page was opened from the main menu's rating link.
inline constexpr IntKey kRate{"rate", 0};
// Written, never read back: the privacy notice was accepted.
inline constexpr IntKey kPolicy{"policy", 0};
// Written, never read back: 1 paused by the video offer, 0 resumed from the pause menu.
inline constexpr IntKey kPause{"pause", 0};

// "zh" or "en".
inline constexpr StringKey kLang{"lang", ""};
// The localization toggle and string table read "lang" with this default instead.
inline constexpr std::string_view kLangLocalizationDefault = "zh";
// Written, never read back: the latest ad event text.
inline constexpr StringKey kAdTrace{"a", ""};

inline std::int32_t Get(IntKey key) { return engine::PlayerPrefs::GetInt(key.name, key.defaultValue); }
inline void Set(IntKey key, std::int32_t value) { engine::PlayerPrefs::SetInt(key.name, value); }
inline std::string Get(StringKey key) { return engine::PlayerPrefs::GetString(key.name, key.defaultValue); }
inline void Set(StringKey key, std::string_view value) { engine::PlayerPrefs::SetString(key.name, value); }
inline bool Has(IntKey key) { return engine::PlayerPrefs::HasKey(key.name); }
inline bool Has(StringKey key) { return engine::PlayerPrefs::HasKey(key.name); }

}  // namespace prefs
