// The paste's own fetch of another program's selection over X11. Elsewhere
// it answers as if no X server were there.
#pragma once

#include "desktop/pasted_text.h"

#include <functional>
#include <optional>

class QObject;

namespace zorvik::ui {

using SelectionTextDone = std::function<void(std::optional<PastedText>)>;

// Fetches what another client's clipboard (with `primary` its primary
// selection) offers as UTF8_STRING, reading each piece of it as it comes
// while the event loop runs: Qt's own reading would lose a leading U+FEFF,
// hold up the window and copy the text twice. `done` gets the text once,
// empty where the owner broke off, stopped at pasteSizeLimit or after
// pastePatienceMs without a piece; nullopt where it offers no UTF8_STRING,
// and Qt's own reading then holds. The fetch returned is a child of
// `context` and goes with it, `done` uncalled. Null where the selection has
// no owner or this program owns it, or off X11.
QObject *fetchSelectionText(bool primary, QObject *context, SelectionTextDone done);

} // namespace zorvik::ui
