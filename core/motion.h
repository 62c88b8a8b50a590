// The blink and marquee fragments, from the motion dialog's inputs.
#pragma once

#include "core/tag.h"

#include <string>
#include <string_view>

namespace zorvik {

struct MotionInputs {
    bool blink = false, marquee = false;
    std::string direction, behaviour, speed, width;
};

enum class MotionKind { none, blink, marquee };

inline constexpr std::string_view direction_placeholder = "方向";
inline constexpr std::string_view behaviour_placeholder = "動き";

// Writes the seven fragments; blink is tested first. With `none` every
// fragment is empty and the motion button keeps its caption.
MotionKind set_motion(const MotionInputs &inputs, Motion &motion);

// Empties open, direction, behaviour, speed, width, open_end and close, in
// that order.
void clear_motion(Motion &motion);

} // namespace zorvik
