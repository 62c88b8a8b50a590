/*
 * Checks the framing of a text sent through a file descriptor: a packed header that states the
 * size, then exactly that many bytes. Temporary files stand in for the descriptor. One test writes
 * pieces, compares the raw bytes with packed() and reads them back; the others feed broken input
 * to the reader and a wrong size to the writer. The file offset is shared by writing and reading,
 * so it must be set back to the start in between.
 */
#include "app/keeper_input.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using zorvik::keeper::Header;

// A file holding `bytes`, read from its start.
struct Input {
    // The bytes are flushed out of the stdio buffer before the offset is reset, because the reader
    // uses the bare descriptor and would not see buffered data.
    explicit Input(const std::string &bytes) : file(std::tmpfile())
    {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fflush(file);
        ::lseek(fileno(file), 0, SEEK_SET);
    }
    ~Input() { std::fclose(file); }
    int fd() const { return fileno(file); }
    std::FILE *file;
};

std::string packed(const Header &header, const std::string &text)
{
    const auto head = zorvik::keeper::pack_header(header);
    return std::string(head.data(), head.size()) + text;
}

struct Read {
    std::optional<Header> header;
    std::string text;
};

// Reads one framed text, refusing sizes above `most`, which is 1 MiB unless given.
Read readBack(const std::string &bytes, std::uint64_t most = 1 << 20)
{
    Input input(bytes);
    Read read;
    // The reader asks for room once it knows the size. A null answer refuses the text; otherwise
    // the pointer leads into read.text, which outlives the call.
    read.header = zorvik::keeper::read_input(input.fd(), [&read, most](std::uint64_t size) -> char * {
        if (size > most)
            return nullptr;
        read.text.resize(size);
        return read.text.data();
    });
    return read;
}

TEST(KeeperInput, GivesBackWhatWasWrittenInPieces)
{
    const std::vector<std::vector<std::string_view>> cases = {
        {},
        {"<FONT>", "", "</FONT>"},
        {"<FONT>", "日本語 😀\n二行目", "</FONT>"},
        {std::string_view("a\0b", 3)},
    };
    for (const auto &pieces : cases) {
        std::string text;
        for (std::string_view piece : pieces)
            text += piece;
        // The size is the sum of the pieces, as the writer requires: "<FONT>", "" and "</FONT>"
        // give 13.
        const Header header{0x1234567, 0xFFFFFFF0, text.size()};
        Input output("");
        ASSERT_TRUE(zorvik::keeper::write_input(output.fd(), header, pieces)) << text;
        ::lseek(output.fd(), 0, SEEK_SET);
        char byte;
        std::string written;
        while (::read(output.fd(), &byte, 1) == 1)
            written += byte;
        EXPECT_EQ(written, packed(header, text));
        const Read read = readBack(written);
        ASSERT_TRUE(read.header) << text;
        EXPECT_EQ(read.header->from, header.from);
        EXPECT_EQ(read.header->time, header.time);
        EXPECT_EQ(read.header->size, header.size);
        EXPECT_EQ(read.text, text);
    }
}

TEST(KeeperInput, RefusesAnInputThatIsNotExactlyOne)
{
    const std::string good = packed({1, 2, 5}, "<BR>x");
    // The last case claims 2^62 bytes. The callback refuses that before it resizes anything, so no
    // such memory is asked for.
    const struct {
        const char *what;
        std::string bytes;
    } cases[] = {
        {"nothing", ""},
        {"a header cut short", good.substr(0, zorvik::keeper::header_size - 1)},
        {"a text cut short", good.substr(0, good.size() - 1)},
        {"a byte after the text", good + "!"},
        {"another text after the text", good + good},
        {"another program's bytes", "ZVK2" + good.substr(4)},
        {"a size past every memory", packed({1, 2, std::uint64_t(1) << 62}, "x")},
    };
    EXPECT_TRUE(readBack(good).header);
    for (const auto &input : cases)
        EXPECT_FALSE(readBack(input.bytes).header) << input.what;
}

TEST(KeeperInput, WritesNothingForPiecesOfAnotherSize)
{
    Input output("");
    const std::string_view pieces[] = {"abc"};
    // Three bytes are offered under a header that says four. The file must stay empty, so the
    // sizes have to be compared before even the header is written.
    EXPECT_FALSE(zorvik::keeper::write_input(output.fd(), {0, 0, 4}, pieces));
    EXPECT_EQ(::lseek(output.fd(), 0, SEEK_END), 0);
}

} // namespace
