#include "desktop/clipboard.h"

#include "desktop/x11_clipboard.h"
#include "desktop/x11_paste.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace zorvik::ui {
namespace {

// Where Qt serves the clipboard (Wayland, the offscreen platform). New data
// replaces every format the clipboard held, in one step: clearing it first
// would leave it empty for a moment, and a clipboard manager fills an empty
// clipboard with the entry it saved last.
void putOnQtClipboard(const QByteArray &utf8)
{
    auto *data = new QMimeData;
    // Plain text as bytes is UTF-8 to Qt.
    data->setData(QStringLiteral("text/plain"), utf8);
    QGuiApplication::clipboard()->setMimeData(data);
}

} // namespace

void putOnClipboard(const QByteArray &utf8)
{
    if (!x11::serveText(utf8))
        putOnQtClipboard(utf8);
}

QByteArray putOnClipboard(qsizetype bound, const std::function<qsizetype(char *)> &write)
{
    if (std::optional<QByteArray> served = x11::serveWritten(bound, write))
        return *served;
    QByteArray bytes(bound, Qt::Uninitialized);
    bytes.resize(write(bytes.data()));
    // The pages past what was written are given back without a copy.
    bytes.squeeze();
    putOnQtClipboard(bytes);
    return bytes;
}

std::optional<QByteArray> clipboardServedHere() { return x11::servedText(); }

void watchClipboard() { x11::guardQtSelections(); }

std::optional<ServedClipboard> clipboardToKeep() { return x11::servedToKeep(); }

void stopServingClipboard() { x11::stopServing(); }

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
    QObject *fetch =
        fetchSelectionText(mode == QClipboard::Selection, context, [readByQt, done](std::optional<PastedText> fetched) {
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
