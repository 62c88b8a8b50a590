// Tag composition: the fragments of the tag being built and the rules that
// turn the user's choices into the HTML text. No window is involved here.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace zorvik {

// The seventeen fragments. `fc` belongs to the colour dialog, the seven
// motion fragments to the motion dialog; Make_Tag recomputes the rest.
struct TagState {
    std::string ba, bz, ff, fs, mb, md, mm, ma, ms, mz, ia, iz, ua, uz, mw, br, fc;
};

// Check states: 0 unchecked, 1 checked, 2 greyed; only 1 counts as chosen.
struct TagInputs {
    std::string face;
    std::string size;
    int bold = 0;
    int italic = 0;
    int underline = 0;
    int line_break = 0;
    std::string body;
};

inline constexpr const char *kFacePlaceholder = "テキストの種類";
inline constexpr const char *kSizePlaceholder = "ｻｲｽﾞ";

std::string Make_Tag(const TagInputs &inputs, TagState &state);

// Red in the lowest byte, then green, then blue; the top byte is 0.
using ColorValue = std::uint32_t;

ColorValue Pack_Color(int r, int g, int b);
std::string Mix_Hex(int r, int g, int b);
std::string Swatch_Hex(ColorValue value);

inline constexpr const char *kColorPrefix = " COLOR=#";

// One swatch of the colour dialog's palette: its fill and its cell in the
// four-by-eight grid (row and column from 0).
struct PaletteSwatch {
    ColorValue fill;
    int row;
    int column;
};

inline constexpr int kPaletteSize = 32;
extern const std::array<PaletteSwatch, kPaletteSize> kPalette;

struct MotionInputs {
    bool blink = false;
    bool marquee = false;
    std::string direction;
    std::string behaviour;
    std::string speed;
    std::string width;
};

inline constexpr const char *kDirectionPlaceholder = "方向";
inline constexpr const char *kBehaviourPlaceholder = "動き";
inline constexpr const char *kMotionNeutralCaption = "ﾏｰｷｰ?ﾌﾞﾘﾝｸ?";
inline constexpr const char *kBlinkCaption = "ブリンク！";
inline constexpr const char *kMarqueeCaption = "マーキー！";

// Writes the seven motion fragments; returns the motion button's new caption,
// or nothing when the caption stays as it is.
std::optional<std::string> Set_Motion(const MotionInputs &inputs, TagState &state);

// Empties ma, md, mb, ms, mw, mm and mz, in that order.
void Clear_Motion(TagState &state);

} // namespace zorvik

#include "core/number_text.h"
