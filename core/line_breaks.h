// The text box keeps one kind of line break: CR LF, a lone CR and the Unicode
// line and paragraph separators all become LF; everything else is kept. The
// window applies it to what is pasted or set, the command line to its body.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zorvik {

std::string pasted_text(std::string_view text);
// The same in place, for a body too large to hold twice.
void make_pasted(std::string &text);

// The same over UTF-16 units in place; returns how many units are left.
std::size_t make_pasted(char16_t *units, std::size_t size);
// Where the first unit make_pasted changes stands, or `size`: a caller whose
// text may be shared writes it only from there.
std::size_t first_break(const char16_t *units, std::size_t size);

// The same over a text that comes in pieces, each changed in place as it
// comes: a CR that ends one piece and an LF that starts the next are one
// break. It notes where each line after the first starts, so that nothing
// needs to look through the text again for them.
class pasted_breaks {
public:
    // Applies the rule to the next piece's units; returns how many are left.
    std::size_t apply(char16_t *units, std::size_t size);
    // The units kept so far, of every piece.
    std::size_t size() const { return kept; }
    // Just after each line feed, counted in units from the text's start.
    const std::vector<std::size_t> &line_starts() const { return starts; }
    std::vector<std::size_t> take_line_starts() { return std::move(starts); }

private:
    std::vector<std::size_t> starts;
    std::size_t kept = 0;
    bool after_cr = false;
};

} // namespace zorvik
