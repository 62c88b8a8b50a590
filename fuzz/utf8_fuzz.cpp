// libFuzzer harness over the UTF-8 rules: the check that bytes are text, held
// against a decoder written from the definition of UTF-8 here, the
// conversion of UTF-16 units, whole and in pieces, held against the same
// decoder and against the check, and the reading of bytes in pieces, held
// against the same decoder one sequence at a time.
//
// Input: any bytes. They are checked as UTF-8 and read, whole and cut into
// pieces where the first byte says; read as UTF-16 units (pairs of bytes,
// little-endian) they are converted, whole and cut the same way.
#include "core/utf8.h"
#include "invariant.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace zorvik;

// The code points of well-formed UTF-8, or nothing: each sequence decoded to
// its value, which is then held to the shortest form, the surrogates' gap and
// the last code point.
std::optional<std::u32string> decode(std::string_view bytes)
{
    std::u32string points;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const unsigned char lead = static_cast<unsigned char>(bytes[i]);
        std::size_t length;
        char32_t value;
        if (lead < 0x80) {
            length = 1;
            value = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            value = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            value = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            value = lead & 0x07;
        } else {
            return std::nullopt;
        }
        if (bytes.size() - i < length)
            return std::nullopt;
        for (std::size_t k = 1; k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80)
                return std::nullopt;
            value = (value << 6) | (next & 0x3F);
        }
        constexpr char32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (value < shortest[length] || (value >= 0xD800 && value < 0xE000) || value > 0x10FFFF)
            return std::nullopt;
        points += value;
        i += length;
    }
    return points;
}

// The UTF-8 of code points, a surrogate left without its partner written '?'.
std::string encode(std::u16string_view units)
{
    std::string out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
        else if (c >= 0xD800 && c < 0xE000)
            c = '?';
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::u16string utf16_of(const std::u32string &points)
{
    std::u16string units;
    for (char32_t c : points) {
        if (c < 0x10000) {
            units += char16_t(c);
        } else {
            units += char16_t(0xD800 + ((c - 0x10000) >> 10));
            units += char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
    return units;
}

std::string written(std::u16string_view units)
{
    std::string out(utf8_size_bound(units.size()), '\0');
    out.resize(std::size_t(write_utf8(units, out.data()) - out.data()));
    return out;
}

// Cut where the seed says: every piece from one unit to eight long, empty
// pieces between some of them.
std::string written_in_pieces(std::u16string_view units, unsigned seed)
{
    std::vector<std::u16string_view> pieces;
    std::size_t at = 0;
    while (at < units.size()) {
        const std::size_t length = std::min<std::size_t>(1 + seed % 8, units.size() - at);
        pieces.push_back(units.substr(at, length));
        if (seed & 8)
            pieces.emplace_back();
        at += length;
        seed = seed * 1103515245u + 12345u;
    }
    std::string out(utf8_size_bound(units.size()), '\0');
    out.resize(std::size_t(write_utf8(pieces, out.data()) - out.data()));
    return out;
}

// Each byte that begins no well-formed sequence is U+FFFD.
std::u16string read_by_definition(std::string_view bytes)
{
    std::u16string units;
    for (std::size_t i = 0; i < bytes.size();) {
        std::size_t length = 1;
        std::optional<std::u32string> point;
        for (; length <= 4 && i + length <= bytes.size(); ++length) {
            point = decode(bytes.substr(i, length));
            if (point && point->size() == 1)
                break;
        }
        if (length <= 4 && i + length <= bytes.size()) {
            units += utf16_of(*point);
            i += length;
        } else {
            units += u'\uFFFD';
            ++i;
        }
    }
    return units;
}

// Read in pieces cut as written_in_pieces cuts.
std::u16string read_in_pieces(std::string_view bytes, unsigned seed)
{
    utf8_reader reader;
    std::u16string units(bytes.size() + 4 * utf8_reader::units_bound(0), u'\0');
    char16_t *out = units.data();
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t length = std::min<std::size_t>(1 + seed % 8, bytes.size() - at);
        char16_t *const end = reader.read(bytes.substr(at, length), out);
        check(std::size_t(end - out) <= utf8_reader::units_bound(length), "a piece's units pass their bound");
        out = end;
        if (seed & 8)
            out = reader.read({}, out);
        at += length;
        seed = seed * 1103515245u + 12345u;
    }
    units.resize(std::size_t(reader.finish(out) - units.data()));
    return units;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);

    const std::optional<std::u32string> points = decode(bytes);
    check(is_utf8(bytes) == points.has_value(), "the check and the definition disagree");
    if (points) {
        const std::u16string units = utf16_of(*points);
        check(written(units) == bytes, "well-formed text does not come back as its own bytes");
        check(written_in_pieces(units, size ? data[0] : 0) == bytes, "text in pieces comes back otherwise");
    }

    const std::u16string read = read_in_pieces(bytes, size ? data[0] : 0);
    check(read == read_by_definition(bytes), "bytes are read otherwise than one sequence at a time");
    check(read == read_in_pieces(bytes, 7), "bytes cut otherwise are read otherwise");
    check(read.size() <= size, "bytes read as more units than bytes");

    std::u16string units(size / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i)
        units[i] = char16_t(data[2 * i] | (data[2 * i + 1] << 8));
    const std::string whole = written(units);
    check(whole == encode(units), "UTF-16 is written otherwise than its code points");
    check(is_utf8(whole), "what is written is not UTF-8");
    check(whole.size() <= utf8_size_bound(units.size()), "what is written passes its bound");
    check(written_in_pieces(units, size ? data[0] : 0) == whole, "UTF-16 in pieces is written otherwise");
    return 0;
}
