// libFuzzer harness over what the keeper reads on its standard input: any
// bytes are read without harm, only the program's own form is taken, and
// that form comes back exactly as it was written.
//
// Input: any bytes, read as the keeper's input; the same bytes are also used
// as a text to write in pieces and read back.
#include "app/keeper_input.h"
#include "invariant.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace zorvik::keeper;

// A file in memory holding `bytes`, read from its start.
int file_of(std::string_view bytes)
{
    const int fd = memfd_create("keeper-input", MFD_CLOEXEC);
    check(fd >= 0, "the harness could not make its file");
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        check(written > 0, "the harness could not fill its file");
        done += std::size_t(written);
    }
    ::lseek(fd, 0, SEEK_SET);
    return fd;
}

struct Read {
    std::optional<Header> header;
    std::string text;
};

// Memory is given only for a text that the input itself could hold, as a
// keeper with that much memory would.
Read read_back(std::string_view bytes)
{
    const int fd = file_of(bytes);
    Read read;
    read.header = read_input(fd, [&](std::uint64_t size) -> char * {
        if (size > bytes.size())
            return nullptr;
        read.text.assign(std::size_t(size), '\0');
        return read.text.data();
    });
    ::close(fd);
    return read;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);

    const Read read = read_back(bytes);
    if (read.header) {
        const Header &header = *read.header;
        check(size == header_size + header.size, "an input is taken with bytes missing or left over");
        check(std::string_view(bytes).substr(0, header_size)
                  == std::string_view(pack_header(header).data(), header_size),
              "a header is taken that its own form does not give");
        check(bytes.substr(header_size) == read.text, "the text read is not the text given");
    }

    // The bytes as a text written in pieces, from a window and at a time
    // taken from them, come back whole.
    Header header;
    if (size >= 8) {
        std::memcpy(&header.from, data, 4);
        std::memcpy(&header.time, data + 4, 4);
    }
    header.size = size;
    std::vector<std::string_view> pieces;
    for (std::size_t at = 0; at < size;) {
        const std::size_t length = std::min<std::size_t>(1 + data[at] % 64, size - at);
        pieces.push_back(bytes.substr(at, length));
        at += length;
    }
    const int file = memfd_create("keeper-written", MFD_CLOEXEC);
    check(file >= 0, "the harness could not make its file");
    check(write_input(file, header, pieces), "a text in pieces of its own size is not written");
    std::string written(header_size + size, '\0');
    check(::pread(file, written.data(), written.size(), 0) == ssize_t(written.size()), "the written input is short");
    ::close(file);
    const Read again = read_back(written);
    check(again.header && again.header->from == header.from && again.header->time == header.time
              && again.header->size == header.size,
          "a written header does not read back");
    check(again.text == bytes, "a written text does not read back");
    header.size = size + 1;
    const int other = memfd_create("keeper-short", MFD_CLOEXEC);
    check(!write_input(other, header, pieces), "pieces short of the header's size are written");
    ::close(other);
    return 0;
}
