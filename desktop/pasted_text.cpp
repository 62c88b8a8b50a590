/*
 * Decodes UTF-8 pieces straight into the tail of one string and applies the line break rule there
 * in place, so each piece is finished before the next comes. The reader and the break state carry
 * over between pieces, and finish() must come last to flush them. Text already in UTF-16 goes
 * through the break rule alone.
 */
#include "desktop/pasted_text.h"

#include <QMimeData>

#include <algorithm>

namespace zorvik::ui {
namespace {

char16_t *units(QString &text) { return reinterpret_cast<char16_t *>(text.data()); }

} // namespace

void PastedTextReader::reserve(qsizetype bytes)
{
    // Every byte gives at most one unit.
    text.reserve(std::max(text.capacity(), length + bytes + qsizetype(zorvik::utf8_reader::units_bound(0))));
}

void PastedTextReader::add(QByteArrayView piece)
{
    bytes += piece.size();
    // Growing is cheap: the characters beyond the length are not written.
    text.resize(length + qsizetype(zorvik::utf8_reader::units_bound(std::size_t(piece.size()))));
    // Taken only after the resize, which may move the buffer.
    char16_t *const from = units(text) + length;
    char16_t *const end = reader.read({piece.data(), std::size_t(piece.size())}, from);
    length += qsizetype(breaks.apply(from, std::size_t(end - from)));
}

PastedText PastedTextReader::finish()
{
    // Even with no new bytes the decoder may still write, so its bound for zero bytes is reserved
    // first.
    text.resize(length + qsizetype(zorvik::utf8_reader::units_bound(0)));
    char16_t *const from = units(text) + length;
    char16_t *const end = reader.finish(from);
    length += qsizetype(breaks.apply(from, std::size_t(end - from)));
    text.resize(length);
    return {std::move(text), breaks.take_line_starts()};
}

PastedText pastedFromUtf8(QByteArrayView bytes)
{
    PastedTextReader reader;
    reader.add(bytes);
    return reader.finish();
}

PastedText pastedFromText(QString text)
{
    zorvik::pasted_breaks breaks;
    // data() detaches the string, so a caller's shared copy keeps its breaks.
    text.truncate(qsizetype(breaks.apply(units(text), std::size_t(text.size()))));
    return {std::move(text), breaks.take_line_starts()};
}

PastedText pastedFromMimeData(const QMimeData *source)
{
    if (!source)
        return {};
    // Another program's offer is fetched anew at each call: its bytes once.
    const bool offered = source->metaObject() != &QMimeData::staticMetaObject;
    QString text = offered ? QString() : source->text();
    for (const QString &format : {QStringLiteral("text/plain;charset=utf-8"), QStringLiteral("text/plain")}) {
        if (!source->hasFormat(format))
            continue;
        const QByteArray bytes = source->data(format);
        if (offered)
            return pastedFromUtf8(bytes);
        constexpr QByteArrayView bom("\xEF\xBB\xBF");
        qsizetype inBytes = 0, inText = 0;
        // The min keeps sliced() in range: with 4 bytes and one mark counted, the next offset is
        // 3; a second would give min(4, 6) = 4, an empty slice.
        while (QByteArrayView(bytes).sliced(std::min(bytes.size(), inBytes * bom.size())).startsWith(bom))
            ++inBytes;
        while (inText < text.size() && text[inText] == QChar(0xFEFF))
            ++inText;
        // Two marks in the bytes and one in the text give 2 == 1 + 1, so one is put back; any
        // other difference leaves the text alone.
        if (inBytes == inText + 1)
            text.prepend(QChar(0xFEFF));
        break;
    }
    return pastedFromText(offered ? source->text() : text);
}

} // namespace zorvik::ui
