// What the program hands its clipboard keeper on the keeper's standard input:
// a mark, the window the keeper takes the clipboard from (0: none, it takes
// the clipboard itself, as for --copy), the time the program took it at (0:
// the server's time then), the size of the text and the text, nothing after
// it. Standard C++ and POSIX only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

namespace zorvik::keeper {

struct Header {
    std::uint32_t from = 0;
    std::uint32_t time = 0;
    std::uint64_t size = 0;
};

constexpr std::size_t header_size = 20;
std::array<char, header_size> pack_header(const Header &header);
// Null for bytes that do not begin the keeper's input.
std::optional<Header> unpack_header(std::span<const char, header_size> bytes);

// Writes the header and then the text, given in pieces, to `fd`; false when
// the pieces are not the header's size or a write failed (the reader gone).
bool write_input(int fd, const Header &header, std::span<const std::string_view> pieces);

// Reads the header from `fd`, then exactly its text into the memory that
// `allocate` gives for that size (null: none to be had), then the end of the
// input. Null for an input that is not the keeper's, is cut short or has
// anything after the text.
std::optional<Header> read_input(int fd, const std::function<char *(std::uint64_t size)> &allocate);

} // namespace zorvik::keeper
