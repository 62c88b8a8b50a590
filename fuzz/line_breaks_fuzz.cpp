// libFuzzer harness over the one kind of line break the body keeps: the rule
// over bytes and over UTF-16 units, whole and in pieces, each held against
// the rule restated here one character at a time, and against each other.
//
// Input: any bytes, taken as the pasted text.
#include "core/line_breaks.h"
#include "invariant.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace zorvik;

// CR LF, a lone CR, U+2028 and U+2029 (E2 80 A8, E2 80 A9) become LF.
std::string restated(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else if (text.substr(i, 3) == "\xE2\x80\xA8" || text.substr(i, 3) == "\xE2\x80\xA9") {
            out += '\n';
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::u16string restated(std::u16string_view text)
{
    std::u16string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r') {
            out += u'\n';
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else {
            out += text[i] == u'\u2028' || text[i] == u'\u2029' ? u'\n' : text[i];
        }
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);

    const std::string pasted = pasted_text(bytes);
    check(pasted == restated(bytes), "the bytes' rule differs from the rule");
    check(pasted_text(pasted) == pasted, "a pasted text changes when pasted again");
    std::string in_place(bytes);
    make_pasted(in_place);
    check(in_place == pasted, "the rule in place differs from the copy");

    // Units of all kinds: the bytes as units, and pairs of bytes as units, so
    // that U+2028 and U+2029 come up.
    for (const bool pairs : {false, true}) {
        std::u16string units;
        if (pairs) {
            for (std::size_t i = 0; i + 1 < size; i += 2)
                units += char16_t(data[i] | (data[i + 1] << 8));
        } else {
            for (const std::uint8_t byte : bytes)
                units += char16_t(byte == 0xE2 ? 0x2028 : byte);
        }
        const auto starts_break = [](char16_t c) { return c == u'\r' || c == u'\u2028' || c == u'\u2029'; };
        const std::size_t first = first_break(units.data(), units.size());
        check(first <= units.size(), "the first break lies past the end");
        for (std::size_t i = 0; i < first; ++i)
            check(!starts_break(units[i]), "a break stands before the first break");
        check(first == units.size() || starts_break(units[first]), "the first break is no break");
        std::u16string changed = units;
        changed.resize(make_pasted(changed.data(), changed.size()));
        check(changed == restated(std::u16string_view(units)), "the units' rule differs from the rule");

        // In pieces of one to eight units, as the first byte says.
        pasted_breaks breaks;
        std::u16string kept;
        unsigned seed = size ? data[0] : 0;
        for (std::size_t at = 0; at < units.size(); seed = seed * 1103515245u + 12345u) {
            std::u16string piece = units.substr(at, 1 + seed % 8);
            at += piece.size();
            piece.resize(breaks.apply(piece.data(), piece.size()));
            kept += piece;
        }
        check(kept == changed, "the rule in pieces differs from the rule");
        std::vector<std::size_t> starts;
        for (std::size_t i = 0; i < kept.size(); ++i) {
            if (kept[i] == u'\n')
                starts.push_back(i + 1);
        }
        check(breaks.line_starts() == starts, "the line starts noted are not those after each line feed");
    }
    return 0;
}
