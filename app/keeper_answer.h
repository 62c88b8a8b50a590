// The keeper's one-byte answer to the program, once it has tried to take the
// clipboard.
#pragma once

namespace zorvik::app {

enum KeeperAnswer : char {
    keeperTook = 'k',         // it owns the clipboard now, or did until a newer copy came
    keeperFoundGone = 'g',    // the program's window no longer owned it: nothing to keep
    keeperRefused = 'r',      // the server kept a newer owner
    keeperHasNoDisplay = 'd', // it could not reach the X server
};

} // namespace zorvik::app
