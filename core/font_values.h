// SIZE and COLOR of FONT as browsers of the days of FONT read them, and the
// pixels of each size. (FACE is read as CSS reads it: core/face_list.h.)
#pragma once

#include "core/color.h"

#include <optional>
#include <string_view>

namespace zorvik {

inline constexpr int normal_font_size = 3;

// FONT SIZE as browsers read it: digits for a size, "+n" and "-n" relative
// to 3, leading blanks skipped and whatever follows the digits ignored, the
// result held to 1..7; nothing when the text holds no digits where they
// belong ("abc", "+", "").
std::optional<int> read_font_size(std::string_view text);

// The pixel size of FONT SIZE 1..7 where the normal size (3) is 16 pixels.
int font_size_pixels(int size);

// COLOR as browsers of the time read it: a colour name, a code as
// read_color_value reads it (#RGB, RRGGBB, #RRGGBB), or any other text
// through the legacy rule (every character that is no hexadecimal digit read
// as 0, split into three, the trailing digits kept).
std::optional<ColorValue> read_legacy_color(std::string_view text);

} // namespace zorvik
