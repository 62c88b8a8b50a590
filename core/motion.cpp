#include "core/tag_state.h"

namespace zorvik {
namespace {

struct Choice {
    const char *text;
    const char *fragment;
};

// Empty or the placeholder clears the fragment; a text that matches no item
// leaves it as the previous confirmation set it.
template <std::size_t N>
void apply_choice(const std::string &text, const char *placeholder,
                  const Choice (&choices)[N], std::string &fragment)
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

constexpr Choice kDirections[] = {
    {"←", " DIRECTION=left"},
    {"→", " DIRECTION=right"},
};

constexpr Choice kBehaviours[] = {
    {"往復", " BEHAVIOR=alternate"},
    {"連続", " BEHAVIOR=scroll"},
    {"止まる", " BEHAVIOR=slide"},
};

std::string width_fragment(const std::string &width)
{
    const double w = Leading_Number(width);
    if (!(w > 0 && w <= 100))
        return " WIDTH=100%";
    // A width typed with its percent sign gets no second one.
    const bool has_percent = !width.empty() && width.back() == '%';
    return " WIDTH=" + width + (has_percent ? "" : "%");
}

} // namespace

std::optional<std::string> Set_Motion(const MotionInputs &inputs, TagState &state)
{
    if (inputs.blink) {
        Clear_Motion(state);
        state.ma = "<BLINK>";
        state.mz = "</BLINK>";
        return kBlinkCaption;
    }
    if (inputs.marquee) {
        state.ma = "<MARQUEE";
        state.mm.assign(1, '>'); // assigning ">" trips a false -Wrestrict in GCC 12 at -O3
        state.mz = "</MARQUEE>";
        apply_choice(inputs.direction, kDirectionPlaceholder, kDirections, state.md);
        apply_choice(inputs.behaviour, kBehaviourPlaceholder, kBehaviours, state.mb);
        state.ms = inputs.speed.empty() ? std::string() : " SCROLLAMOUNT=" + inputs.speed;
        state.mw = width_fragment(inputs.width);
        return kMarqueeCaption;
    }
    Clear_Motion(state);
    return std::nullopt;
}

void Clear_Motion(TagState &state)
{
    state.ma.clear();
    state.md.clear();
    state.mb.clear();
    state.ms.clear();
    state.mw.clear();
    state.mm.clear();
    state.mz.clear();
}

} // namespace zorvik
