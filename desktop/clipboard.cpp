#include "desktop/clipboard.h"

#include "desktop/x11_clipboard.h"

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

} // namespace zorvik::ui
