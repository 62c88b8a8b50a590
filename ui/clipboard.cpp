#include "ui/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace zorvik::ui {

void putOnClipboard(const QString &text)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    auto *data = new QMimeData;
    data->setText(text);
    clipboard->setMimeData(data);
}

void putOnClipboard(const QByteArray &utf8)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    auto *data = new QMimeData;
    // Plain text as bytes is UTF-8 to Qt; the X11 clipboard offers it as
    // UTF8_STRING, STRING and TEXT from this one array.
    data->setData(QStringLiteral("text/plain"), utf8);
    clipboard->setMimeData(data);
}

} // namespace zorvik::ui
