/*
 * Carries a clipboard text and its header through a file descriptor, with write_input at one end
 * and read_input at the other. The header travels as a fixed block of bytes, then the text, and
 * the end of the input is part of the format. Both ends therefore have to agree on the order of
 * the fields and on the size.
 */
#include "app/keeper_input.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace zorvik::keeper {
namespace {

constexpr std::array<char, 4> mark = {'Z', 'V', 'K', '1'};

// Copies the number in the machine's own byte order, which suits two ends on one machine, and
// moves out on to the next field.
template <class Number>
void put(char *&out, Number value)
{
    std::memcpy(out, &value, sizeof value);
    out += sizeof value;
}

template <class Number>
Number take(const char *&in)
{
    Number value;
    std::memcpy(&value, in, sizeof value);
    in += sizeof value;
    return value;
}

bool write_all(int fd, const char *bytes, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        // A result of 0 counts as a failure too, or the loop could spin without progress.
        if (written <= 0)
            return false;
        bytes += written;
        size -= std::size_t(written);
    }
    return true;
}

// The number of bytes read before the end of the input or `size`; -1 on an error.
long long read_up_to(int fd, char *bytes, std::size_t size)
{
    // A pipe may deliver less than was asked for: a header of 20 bytes can come as 8 and then 12.
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = ::read(fd, bytes + done, size - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        done += std::size_t(got);
    }
    return static_cast<long long>(done);
}

} // namespace

// The mark, two 32-bit fields and a 64-bit one make 4 + 4 + 4 + 8 = 20 bytes, which is
// header_size. A new field must change that constant, and unpack_header in the same order.
std::array<char, header_size> pack_header(const Header &header)
{
    std::array<char, header_size> bytes;
    char *out = bytes.data();
    std::memcpy(out, mark.data(), mark.size());
    out += mark.size();
    put(out, header.from);
    put(out, header.time);
    put(out, header.size);
    return bytes;
}

std::optional<Header> unpack_header(std::span<const char, header_size> bytes)
{
    if (std::memcmp(bytes.data(), mark.data(), mark.size()) != 0)
        return std::nullopt;
    const char *in = bytes.data() + mark.size();
    Header header;
    header.from = take<std::uint32_t>(in);
    header.time = take<std::uint32_t>(in);
    header.size = take<std::uint64_t>(in);
    return header;
}

bool write_input(int fd, const Header &header, std::span<const std::string_view> pieces)
{
    std::uint64_t size = 0;
    for (std::string_view piece : pieces)
        size += piece.size();
    // Checked before the first byte goes out, so a wrong size never reaches the reader.
    if (size != header.size)
        return false;
    const std::array<char, header_size> head = pack_header(header);
    if (!write_all(fd, head.data(), head.size()))
        return false;
    for (std::string_view piece : pieces) {
        if (!write_all(fd, piece.data(), piece.size()))
            return false;
    }
    return true;
}

std::optional<Header> read_input(int fd, const std::function<char *(std::uint64_t size)> &allocate)
{
    std::array<char, header_size> head;
    if (read_up_to(fd, head.data(), head.size()) != static_cast<long long>(head.size()))
        return std::nullopt;
    const std::optional<Header> header = unpack_header(head);
    if (!header)
        return std::nullopt;
    char *text = allocate(header->size);
    // Null is accepted for an empty text, as the read below then touches no memory.
    if (!text && header->size > 0)
        return std::nullopt;
    if (read_up_to(fd, text, header->size) != static_cast<long long>(header->size))
        return std::nullopt;
    char after;
    // Only 0, the end of the input, will do; 1 means extra bytes and -1 an error. The read waits
    // until the writer closes its end, so the writer must do that before it waits for an answer.
    if (read_up_to(fd, &after, 1) != 0)
        return std::nullopt;
    return header;
}

} // namespace zorvik::keeper
