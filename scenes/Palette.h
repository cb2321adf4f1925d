#pragma once
// The game's colours, shared by every scene's interface and sky, so a pink button, a card or
// a dimmed backdrop looks the same wherever it is.

#include <glm/glm.hpp>

namespace scenes::palette {

// Text.
inline constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 kInk{0.30f, 0.14f, 0.40f, 1.0f};       // titles, labels on light cards
inline constexpr glm::vec4 kSoftInk{0.42f, 0.30f, 0.50f, 1.0f};   // messages, captions
inline constexpr glm::vec4 kPlaceholderInk{0.62f, 0.55f, 0.70f, 1.0f};  // a text field's placeholder
inline constexpr glm::vec4 kCaptionInk{0.55f, 0.40f, 0.65f, 1.0f};  // small captions over values
inline constexpr glm::vec4 kHintInk{0.40f, 0.22f, 0.52f, 0.9f};     // hints over the scene, the muted badge
inline constexpr glm::vec4 kCoinInk{0.55f, 0.32f, 0.05f, 1.0f};   // the coin total
inline constexpr glm::vec4 kWarningInk{0.55f, 0.12f, 0.30f, 1.0f};  // the health notice's title
inline constexpr glm::vec4 kLabelOutline{0.25f, 0.10f, 0.30f, 0.45f};  // white labels on buttons

// Buttons.
inline constexpr glm::vec4 kPink{0.98f, 0.52f, 0.72f, 1.0f};
inline constexpr glm::vec4 kGreen{0.36f, 0.78f, 0.52f, 1.0f};
inline constexpr glm::vec4 kSky{0.36f, 0.70f, 0.96f, 1.0f};
inline constexpr glm::vec4 kOrange{0.99f, 0.63f, 0.30f, 1.0f};
inline constexpr glm::vec4 kViolet{0.58f, 0.40f, 0.86f, 1.0f};
inline constexpr glm::vec4 kGold{0.98f, 0.76f, 0.25f, 1.0f};
inline constexpr glm::vec4 kGrey{0.62f, 0.60f, 0.68f, 1.0f};
inline constexpr glm::vec4 kLilac{0.80f, 0.70f, 0.95f, 1.0f};      // chips, picture rings
inline constexpr glm::vec4 kPaleLilac{0.95f, 0.92f, 1.0f, 1.0f};  // picture discs

// Surfaces.
inline constexpr glm::vec4 kBar{0.52f, 0.33f, 0.74f, 0.96f};       // header and tab bars, list titles
inline constexpr glm::vec4 kLoading{0.55f, 0.36f, 0.78f, 1.0f};    // the opaque loading screen
inline constexpr glm::vec4 kCard{1.0f, 0.97f, 0.99f, 1.0f};        // dialog cards
inline constexpr glm::vec4 kSheerCard{1.0f, 0.98f, 1.0f, 0.94f};   // step cards over the scene
inline constexpr glm::vec4 kPill{1.0f, 1.0f, 1.0f, 0.92f};         // the coin pill
inline constexpr glm::vec4 kPage{0.97f, 0.90f, 0.97f, 1.0f};       // full-screen panels (the list)
inline constexpr glm::vec4 kShade{0.16f, 0.06f, 0.24f, 0.55f};     // the dim behind a dialog
inline constexpr glm::vec4 kTrack{0.62f, 0.42f, 0.82f, 1.0f};      // a progress bar's track

// The platform's own dialogs over the game (the gallery's picker, the share chooser): a
// deeper shade and ink than the scenes' cards, so they read as the system's, not a scene's.
inline constexpr glm::vec4 kDialogShade{0.06f, 0.03f, 0.10f, 0.62f};
inline constexpr glm::vec4 kDialogInk{0.36f, 0.16f, 0.44f, 1.0f};      // titles, names
inline constexpr glm::vec4 kDialogTextInk{0.30f, 0.20f, 0.35f, 1.0f};  // a shared text
inline constexpr glm::vec4 kDialogSoftInk{0.45f, 0.40f, 0.50f, 1.0f};  // captions
inline constexpr glm::vec4 kDialogOpen{0.40f, 0.72f, 0.95f, 1.0f};
inline constexpr glm::vec4 kDialogSend{0.98f, 0.62f, 0.40f, 1.0f};
inline constexpr glm::vec4 kDialogCancel{0.70f, 0.62f, 0.76f, 1.0f};
inline constexpr glm::vec4 kDialogTile{0.92f, 0.88f, 0.96f, 1.0f};       // a picture's tile
inline constexpr glm::vec4 kDialogTileBlank{0.80f, 0.74f, 0.86f, 1.0f};  // before its thumbnail

// The sky behind the 3D scenes and the title, bottom to top, and the sun over them.
inline constexpr glm::vec4 kSkyBottom{0.99f, 0.82f, 0.88f, 1.0f};
inline constexpr glm::vec4 kSkyTop{0.66f, 0.80f, 0.99f, 1.0f};
// The picture scene's warmer sky, so the photo on the slime stands out.
inline constexpr glm::vec4 kWarmSkyBottom{1.0f, 0.86f, 0.80f, 1.0f};
inline constexpr glm::vec4 kWarmSkyTop{0.78f, 0.72f, 0.99f, 1.0f};
inline constexpr glm::vec3 kSunlight{1.0f, 0.97f, 0.93f};

// `color` with another opacity.
constexpr glm::vec4 WithAlpha(glm::vec4 color, float alpha) { return {color.r, color.g, color.b, alpha}; }

}  // namespace scenes::palette
