#pragma once
// Colour codes as the slime records keep them: "#" followed by RGB, RGBA, RRGGBB or
// RRGGBBAA hexadecimal digits, as HTML writes colours.

#include <optional>
#include <string_view>

#include <glm/glm.hpp>

// The colour (0..1 per channel) of an HTML-style code such as "#FF6F6FFF"; none when the
// text is not one. Alpha is 1 when the code carries none.
std::optional<glm::vec4> ParseHtmlColor(std::string_view code);

// The colour a slime record's code (digits without "#") gives; a code that is not a colour
// gives the record's default light red with a warning, so the slime still looks like one.
glm::vec4 SlimeColorOfCode(std::string_view colorCode, std::string_view slimeName);
