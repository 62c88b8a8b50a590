#include "desktop/clipboard.h"

#include "desktop/x11_selection.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace zorvik::ui {

// New data replaces every format the clipboard held, in one step. Clearing
// it first would leave it empty for a moment, and a clipboard manager fills
// an empty clipboard with the entry it saved last: the tag could lose to an
// older one.
void putOnClipboard(const QByteArray &utf8)
{
    auto *data = new QMimeData;
    // Plain text as bytes is UTF-8 to Qt; the X11 clipboard offers it as
    // UTF8_STRING, STRING and TEXT from this one array.
    data->setData(QStringLiteral("text/plain"), utf8);
    takeClipboardStamped([data] { QGuiApplication::clipboard()->setMimeData(data); });
}

// The program's own owner of the clipboard fills this in.
std::optional<QByteArray> clipboardServedHere() { return std::nullopt; }

} // namespace zorvik::ui
