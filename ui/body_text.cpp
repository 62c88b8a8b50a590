/*
 * Keeps the start position of each line in step with the text, so that line lookups need no scan
 * for line feeds. Every edit goes through replace(), which changes the string and the array
 * together; the line queries rely on that array being sorted and beginning with 0.
 * normalizeBreaks() runs beforehand, because only line feeds are counted as breaks.
 */
#include "ui/body_text.h"

#include <algorithm>

namespace zorvik::ui {

void BodyText::normalizeBreaks(QString &text)
{
    const qsizetype size = text.size();
    qsizetype first = 0;
    while (first < size) {
        const char16_t c = text.at(first).unicode();
        if (c == u'\r' || c == u'\u2028' || c == u'\u2029')
            break;
        ++first;
    }
    // Returning before data() is called keeps a shared string from being copied when there is
    // nothing to change.
    if (first == size)
        return;
    QChar *out = text.data() + first;
    const QChar *in = out;
    const QChar *end = text.constData() + size;
    while (in != end) {
        const char16_t c = in->unicode();
        if (c == u'\r') {
            *out++ = QLatin1Char('\n');
            if (++in != end && in->unicode() == u'\n')
                ++in;
        } else {
            *out++ = (c == u'\u2028' || c == u'\u2029') ? QChar(QLatin1Char('\n')) : *in;
            ++in;
        }
    }
    text.truncate(out - text.constData());
}

qsizetype BodyText::lineEnd(qsizetype line) const
{
    // The last line has no line feed to leave out, so it ends at the end of the text.
    return std::size_t(line + 1) < starts.size() ? starts[std::size_t(line + 1)] - 1 : chars.size();
}

qsizetype BodyText::lineEndWithBreak(qsizetype line) const
{
    return std::size_t(line + 1) < starts.size() ? starts[std::size_t(line + 1)] : chars.size();
}

qsizetype BodyText::lineOf(qsizetype position) const
{
    return qsizetype(std::upper_bound(starts.begin(), starts.end(), position) - starts.begin()) - 1;
}

QStringView BodyText::lineView(qsizetype line) const
{
    return QStringView(chars).sliced(lineStart(line), lineLength(line));
}

BodyText::Change BodyText::replace(qsizetype from, qsizetype to, const QString &inserted)
{
    const qsizetype firstLine = lineOf(from);
    const qsizetype lastLine = lineOf(to);
    const qsizetype delta = inserted.size() - (to - from);

    if (from == 0 && to == chars.size())
        chars = inserted; // shares the pasted string instead of copying it
    else
        chars.replace(from, to - from, inserted);

    std::vector<qsizetype> added;
    for (qsizetype i = inserted.indexOf(QLatin1Char('\n')); i >= 0; i = inserted.indexOf(QLatin1Char('\n'), i + 1))
        added.push_back(from + i + 1);

    // The start of firstLine lies at or before `from` and stays. In "ab\ncd\nef", replacing [1, 4)
    // with "X" drops start 3 and moves 6 by -2 to 4.
    const auto first = starts.begin() + firstLine + 1;
    const auto last = starts.begin() + lastLine + 1;
    const auto after = starts.erase(first, last);
    const auto inserted_end = starts.insert(after, added.begin(), added.end()) + qsizetype(added.size());
    if (delta != 0) {
        for (auto it = inserted_end; it != starts.end(); ++it)
            *it += delta;
    }
    return {firstLine, lastLine - firstLine, qsizetype(added.size())};
}

} // namespace zorvik::ui
