// What the program still serves on the clipboard as it ends, for its keeper:
// the window of its owner, the time it took the clipboard at, the text.
#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace zorvik::ui {

struct ServedClipboard {
    quint32 window = 0;
    quint32 time = 0;
    QByteArray text;
};

} // namespace zorvik::ui
