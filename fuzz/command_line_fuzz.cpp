// libFuzzer harness over the command line: any arguments and any standard
// input are read without harm, every error is one line, and --print writes
// exactly the tag the core builds from what was read.
//
// Input: the arguments separated by NUL bytes; after two NUL bytes in a row,
// the rest is standard input.
#include "app/command_line.h"
#include "core/line_breaks.h"
#include "core/tag.h"
#include "core/utf8.h"
#include "invariant.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

using namespace zorvik;
namespace cli = zorvik::command_line;

// What the program says on standard error is not looked at here; it would
// fill the fuzzer's log.
class QuietStderr {
public:
    QuietStderr() : saved(::dup(STDERR_FILENO))
    {
        std::fflush(stderr);
        ::dup2(quiet(), STDERR_FILENO);
    }
    ~QuietStderr()
    {
        std::fflush(stderr);
        ::dup2(saved, STDERR_FILENO);
        ::close(saved);
    }

private:
    static int quiet()
    {
        static FILE *null = std::fopen("/dev/null", "w");
        return fileno(null);
    }
    int saved;
};

struct Printed {
    int status;
    std::string out;
};

Printed print(const cli::Request &request, std::string_view input)
{
    std::string in_copy(input);
    // fmemopen refuses a buffer of no bytes.
    FILE *in = in_copy.empty() ? std::fopen("/dev/null", "r") : fmemopen(in_copy.data(), in_copy.size(), "r");
    char *buffer = nullptr;
    std::size_t length = 0;
    FILE *out = open_memstream(&buffer, &length);
    check(in && out, "the harness could not open its streams");
    int status;
    {
        const QuietStderr quiet;
        status = cli::print_tag(request, in, out);
    }
    std::fclose(in);
    std::fclose(out);
    Printed printed{status, std::string(buffer, length)};
    std::free(buffer);
    return printed;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::string_view text(reinterpret_cast<const char *>(data), size);
    std::string_view input;
    if (const std::size_t end = text.find(std::string_view("\0\0", 2)); end != std::string_view::npos) {
        input = text.substr(end + 2);
        text = text.substr(0, end);
    }
    std::vector<std::string_view> args;
    while (!text.empty()) {
        const std::size_t end = text.find('\0');
        args.push_back(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }

    const cli::Parsed parsed = cli::parse(args);
    check(parsed.error.find('\n') == std::string::npos, "an error is more than one line");
    if (args.empty())
        check(parsed.error.empty() && parsed.request.action == cli::Action::start_window,
              "no argument does not start the window");
    if (!parsed.error.empty() || parsed.request.action != cli::Action::print)
        return 0;

    const cli::Request &request = parsed.request;
    check(is_utf8(request.inputs.face) && is_utf8(request.inputs.size) && is_utf8(request.inputs.body),
          "an accepted text is not UTF-8");
    check(pasted_text(request.inputs.body) == request.inputs.body,
          "a body argument keeps a line break of another kind");
    const Printed printed = print(request, input);
    TagInputs inputs = request.inputs;
    if (request.body_from_stdin) {
        if (!is_utf8(input)) {
            check(printed.status == 2 && printed.out.empty(), "a body that is not UTF-8 is not refused");
            return 0;
        }
        inputs.body = pasted_text(input);
    }
    check(printed.status == 0, "a good request is not printed");
    check(printed.out == make_tag(inputs, request.state), "--print writes another tag than the core's");
    return 0;
}
