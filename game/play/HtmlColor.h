#pragma once
// Colour codes as the slime records keep them: "#" followed by RGB, RGBA, RRGGBB or
// RRGGBBAA hexadecimal digits, as HTML writes colours.

#include <optional>
#include <string_view>

#include <glm/glm.hpp>

// The colour (0..1 per channel) of an HTML-style code such as "#FF6F6FFF"; none when the
// text is not one. Alpha is 1 when the code carries none.
std::optional<glm::vec4> ParseHtmlColor(std::string_view code);
