#include "core/motion.h"

#include "core/number_text.h"

namespace zorvik {
namespace {

struct Choice {
    std::string_view text;
    std::string_view fragment;
};

// Empty or the placeholder clears the fragment; a text that matches no item
// leaves it as the previous confirmation set it.
template <std::size_t N>
void apply_choice(const std::string &text, std::string_view placeholder, const Choice (&choices)[N],
                  std::string &fragment)
{
    if (text.empty() || text == placeholder) {
        fragment.clear();
        return;
    }
    for (const Choice &choice : choices) {
        if (text == choice.text) {
            fragment = choice.fragment;
            return;
        }
    }
}

constexpr Choice directions[] = {
    {"←", " DIRECTION=left"},
    {"→", " DIRECTION=right"},
};

constexpr Choice behaviours[] = {
    {"往復", " BEHAVIOR=alternate"},
    {"連続", " BEHAVIOR=scroll"},
    {"止まる", " BEHAVIOR=slide"},
};

std::string width_fragment(const std::string &width)
{
    const double w = leading_number(width);
    if (!(w > 0 && w <= 100))
        return " WIDTH=100%";
    // A width typed with its percent sign gets no second one.
    const bool has_percent = !width.empty() && width.back() == '%';
    return " WIDTH=" + width + (has_percent ? "" : "%");
}

} // namespace

MotionKind set_motion(const MotionInputs &inputs, Motion &motion)
{
    if (inputs.blink) {
        clear_motion(motion);
        motion.open = "<BLINK>";
        motion.close = "</BLINK>";
        return MotionKind::blink;
    }
    if (inputs.marquee) {
        motion.open = "<MARQUEE";
        motion.open_end.assign(1, '>'); // assigning ">" trips a false -Wrestrict in GCC 12 at -O3
        motion.close = "</MARQUEE>";
        apply_choice(inputs.direction, direction_placeholder, directions, motion.direction);
        apply_choice(inputs.behaviour, behaviour_placeholder, behaviours, motion.behaviour);
        motion.speed = inputs.speed.empty() ? std::string() : " SCROLLAMOUNT=" + inputs.speed;
        motion.width = width_fragment(inputs.width);
        return MotionKind::marquee;
    }
    clear_motion(motion);
    return MotionKind::none;
}

void clear_motion(Motion &motion)
{
    motion.open.clear();
    motion.direction.clear();
    motion.behaviour.clear();
    motion.speed.clear();
    motion.width.clear();
    motion.open_end.clear();
    motion.close.clear();
}

} // namespace zorvik
