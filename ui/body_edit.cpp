#include "ui/body_edit.h"

#include "core/utf8.h"

#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

#include <algorithm>

namespace zorvik::ui {
namespace {

void lineBreaksToLineFeeds(QString &text)
{
    for (QChar &c : text) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = QLatin1Char('\n');
    }
}

std::u16string_view units(const QString &text)
{
    return {reinterpret_cast<const char16_t *>(text.utf16()), std::size_t(text.size())};
}

} // namespace

BodyEdit::BodyEdit(QWidget *parent) : QPlainTextEdit(parent)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setTabChangesFocus(true);
    // Wrapping only at word boundaries takes quadratic time on a long run
    // without one (a pasted URL or a minified page); Japanese text breaks
    // anywhere anyway.
    setWordWrapMode(QTextOption::WrapAnywhere);
}

// toPlainText() would also turn no-break spaces into blanks.
QString BodyEdit::body() const
{
    QString text = document()->toRawText();
    lineBreaksToLineFeeds(text);
    return text;
}

// One pass into a buffer of the largest size the body could take: the pages
// past what is written are never touched, and the shrink at the end gives
// them back without a copy.
QByteArray BodyEdit::bodyUtf8Between(std::string_view before, std::string_view after) const
{
    const QString text = document()->toRawText();
    const std::u16string_view body = units(text);
    QByteArray bytes;
    bytes.resize(qsizetype(before.size() + utf8_size_bound(body.size()) + after.size()));
    char *out = bytes.data();
    out = std::copy(before.begin(), before.end(), out);
    out = write_utf8_breaks_as_lf(body, out);
    out = std::copy(after.begin(), after.end(), out);
    bytes.resize(out - bytes.data());
    bytes.squeeze();
    return bytes;
}

void BodyEdit::insertPlainText(const QString &text)
{
    QTextDocument *doc = document();
    const bool dropUndo = text.size() >= undoLimit && doc->isUndoRedoEnabled();
    if (dropUndo)
        doc->setUndoRedoEnabled(false);
    QTextCursor cursor = textCursor();
    cursor.insertText(text);
    setTextCursor(cursor);
    if (dropUndo)
        doc->setUndoRedoEnabled(true);
    ensureCursorVisible();
}

// Qt's own paste builds a whole document of the text and copies it in, at a
// cost that grows with the number of lines; the cursor inserts it once, with
// the same line breaks (CR LF and a lone CR become one).
void BodyEdit::insertFromMimeData(const QMimeData *source)
{
    if (isReadOnly() || !source)
        return;
    // An empty text leaves the selection, as Qt's own paste does.
    const QString text = source->text();
    if (!text.isEmpty())
        insertPlainText(text);
}

} // namespace zorvik::ui
