/*
 * Answers --serve-clipboard in a build without X11: an error line and status 2.
 */
#include "app/keeper.h"

#include <cstdio>

namespace zorvik::app {

int serveClipboard()
{
    std::fputs("zorvik: --serve-clipboard needs X11, which this build was made without\n", stderr);
    return 2;
}

} // namespace zorvik::app
