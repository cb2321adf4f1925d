#pragma once
// Every picture and sound of the game is generated here at start-up, the same on every run,
// and registered in engine::Resources under the names below. Nothing binary is shipped.
//
//   textures "body/<Kind>"        tileable body surface of each slime kind (light, so a tint shows)
//   sprites  "slime/<Kind>"       a round slime picture of each kind for lists and bowls
//   textures "decoration/<k>"     tileable decoration layer k = 1..kDecorationCount (transparent)
//   sprites  "ui/button", "ui/panel", "ui/scroll_handle" (nine-slice), "ui/circle",
//            "ui/bowl", "ui/coin", "ui/icon_home", "ui/icon_share", "ui/icon_video",
//            "ui/icon_pause", "ui/icon_resume", "ui/icon_restart", "ui/icon_back",
//            "ui/icon_sound_on", "ui/icon_sound_off", "ui/icon_star", "ui/icon_more"
//   texture  "bowl/surface"       glazed surface of the 3D bowl
//   sprites  "My/Textrues/8", "My/Textrues/12", "My/Textrues/16", "My/Textrues/17" age badges
//   clips    "click", "squish", "coin"; "music" (a minute in four sections, looping) is made
//            beside the frames from the end of the first, and registered by the first frame
//            after it is done
// Every texture is also registered as a sprite of the same name.

#include <array>
#include <string_view>

void RegisterGeneratedArt();

namespace art {

inline constexpr int kKindCount = 12;
inline constexpr int kDecorationCount = 6;
// Kind names in the order of their stored numbers (0..11).
inline constexpr std::array<std::string_view, kKindCount> kKindNames = {
    "Classic", "HighVoltage", "Blistered", "Magical", "Lava",  "LiquidPlastic",
    "Depth",   "Organic",     "LiquidMetal", "Slime", "Flare", "Glitter"};
// Decoration k (1-based) in this order.
inline constexpr std::array<std::string_view, kDecorationCount> kDecorationNames = {
    "sprinkles", "stars", "hearts", "bubbles", "glitter", "dots"};
inline constexpr std::array<int, 4> kAgeRatings = {8, 12, 16, 17};

// Milliseconds the last RegisterGeneratedArt took.
double LastGenerationMilliseconds();
// Waits until the music is made and registers it now (tests, and whoever needs it at once).
void WaitForMusic();

}  // namespace art
