#include "desktop/clipboard.h"

#include "desktop/x11_paste.h"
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

QObject *clipboardText(QClipboard::Mode mode, QObject *context, std::function<void(PastedText)> done)
{
    // The program's own owner is asked directly: asking the X server would
    // hand the request back to this program, which waits for the answer.
    if (mode == QClipboard::Clipboard) {
        if (const std::optional<QByteArray> served = clipboardServedHere()) {
            done(pastedFromUtf8(*served));
            return nullptr;
        }
    }
    const auto readByQt = [mode] { return pastedFromMimeData(QGuiApplication::clipboard()->mimeData(mode)); };
    QObject *fetch = fetchSelectionText(mode == QClipboard::Selection, context,
                                        [readByQt, done](std::optional<PastedText> fetched) {
                                            done(fetched ? std::move(*fetched) : readByQt());
                                        });
    if (!fetch)
        done(readByQt());
    return fetch;
}

bool clipboardHasText()
{
    if (const std::optional<QByteArray> served = clipboardServedHere())
        return !served->isEmpty();
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText();
}

PastedText droppedText(const QMimeData *data) { return pastedFromMimeData(data); }

} // namespace zorvik::ui
