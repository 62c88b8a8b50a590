#include "ui/body_edit.h"

#include "core/utf8.h"

#include <QMimeData>
#include <QPlainTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextOption>
#include <QTimer>
#include <QtMath>

#include <climits>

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

// Qt's plain text layout keeps the width of the widest line for a horizontal
// scroll bar, and when a key narrows that line it looks for the next widest
// through every block, giving each a layout object: 0.4 s and some 300 MiB
// for a key in the first of a million lines. The box wraps at its width, so
// it needs no such width; this lays a block out as Qt does, without it.
class WrappingLayout : public QPlainTextDocumentLayout {
public:
    explicit WrappingLayout(QTextDocument *document) : QPlainTextDocumentLayout(document), knownBlocks(document->blockCount())
    {
    }

    QRectF blockBoundingRect(const QTextBlock &block) const override
    {
        if (block.isValid() && block.layout()->lineCount() == 0) {
            // Called while the view sizes its scroll bars too: the new
            // height reaches it once that is over.
            if (const_cast<WrappingLayout *>(this)->layOut(block) && !sizeUpdatePending) {
                sizeUpdatePending = true;
                QTimer::singleShot(0, this, [this] {
                    sizeUpdatePending = false;
                    Q_EMIT const_cast<WrappingLayout *>(this)->documentSizeChanged(documentSize());
                });
            }
        }
        return QPlainTextDocumentLayout::blockBoundingRect(block);
    }

protected:
    // A change within one block (typing) is laid out here; any other change
    // only drops layouts, which Qt's own code does without a walk.
    void documentChanged(int from, int charsRemoved, int charsAdded) override
    {
        QTextDocument *doc = document();
        const int blocks = doc->blockCount();
        const QTextBlock block = doc->findBlock(from);
        const bool oneBlock = blocks == knownBlocks && block == doc->findBlock(qMax(0, from + charsRemoved + charsAdded - 1));
        knownBlocks = blocks;
        if (!oneBlock || !block.isValid() || block.length() == 0) {
            QPlainTextDocumentLayout::documentChanged(from, charsRemoved, charsAdded);
            return;
        }
        const qreal oldHeight = blockBoundingRect(block).height();
        const bool linesChanged = layOut(block);
        if (linesChanged)
            Q_EMIT documentSizeChanged(documentSize());
        if (blockBoundingRect(block).height() == oldHeight)
            Q_EMIT updateBlock(block);
        else
            requestUpdate();
    }

private:
    // Qt's own block layout; true when the document's line count changed.
    bool layOut(const QTextBlock &block)
    {
        QTextDocument *doc = document();
        const qreal margin = doc->documentMargin();
        QTextLayout *layout = block.layout();
        const QTextOption option = doc->defaultTextOption();
        layout->setTextOption(option);
        qreal extraMargin = 0;
        if (option.flags() & QTextOption::AddSpaceForLineAndParagraphSeparators)
            extraMargin = QFontMetrics(block.charFormat().font()).horizontalAdvance(QChar(0x21B5));
        // The width Qt wraps at: its frame is as wide as that or the widest
        // line, and no wrapped line is wider.
        qreal width = frameBoundingRect(nullptr).width();
        if (width <= 0)
            width = qreal(INT_MAX);
        width -= 2 * margin + extraMargin;
        qreal height = 0;
        layout->beginLayout();
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            line.setLeadingIncluded(true);
            line.setLineWidth(width);
            line.setPosition(QPointF(margin, height));
            height += line.height();
            if (line.leading() < 0)
                height += qCeil(line.leading());
        }
        layout->endLayout();
        const int lines = doc->lineCount();
        const_cast<QTextBlock &>(block).setLineCount(block.isVisible() ? layout->lineCount() : 0);
        return doc->lineCount() != lines;
    }

    int knownBlocks;
    mutable bool sizeUpdatePending = false;
};

} // namespace

BodyEdit::BodyEdit(QWidget *parent) : QPlainTextEdit(parent)
{
    auto *doc = new QTextDocument(this);
    doc->setDocumentLayout(new WrappingLayout(doc));
    doc->setDefaultFont(font());
    setDocument(doc);
    // Fonts are measured at the resolution of the screen the box is on, as
    // in Qt's own document.
    doc->documentLayout()->setPaintDevice(viewport());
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
