/*
 * Keeps a body of text as a list of pieces pointing into shared strings, beside an array of where
 * its lines start. An edit goes through BodyText::replace: it looks up the lines touched, cuts the
 * pieces at both ends of the range, puts the new ones between, recounts piece starts from there
 * on, and then shifts the line starts. Text to insert first becomes a Span. Lookups by position
 * search partStarts or the line starts by halves, so both must match parts and length whenever
 * replace returns.
 */
#include "textbox/body_text.h"

#include "core/line_breaks.h"

#include <algorithm>

namespace zorvik::ui {
namespace {

// Texts up to this long go into the buffer of typed text.
constexpr qsizetype typedLimit = 4096;

// A text of pieces into one string.
template <class Pieces>
QString joined(const Pieces &pieces, qsizetype length)
{
    // Only a single piece that covers its whole buffer can hand that string out shared; a piece of
    // part of a buffer is copied, and no pieces give an empty string.
    if (pieces.size() == 1 && pieces.front().start == 0 && pieces.front().length == pieces.front().buffer->size())
        return *pieces.front().buffer;
    QString out;
    out.reserve(length);
    for (const BodyText::Piece &piece : pieces)
        out.append(piece.view());
    return out;
}

} // namespace

// Only a text with a break is written, so that a shared one is not copied.
void BodyText::normalizeBreaks(QString &text)
{
    const auto size = std::size_t(text.size());
    const std::size_t first = first_break(reinterpret_cast<const char16_t *>(text.constData()), size);
    if (first == size)
        return;
    char16_t *const units = reinterpret_cast<char16_t *>(text.data());
    text.truncate(qsizetype(first + make_pasted(units + first, size - first)));
}

// --- spans ------------------------------------------------------------------

BodyText::Span::Span(const QString &text)
{
    if (!text.isEmpty())
        add({std::make_shared<const QString>(text), 0, text.size()});
}

// Drops empty pieces, so piece starts rise strictly and pieceAt has one answer for a position. A
// piece that goes on where the last one stops in the same buffer lengthens it: {0, 3} then {3, 2}
// become {0, 5}.
void BodyText::Span::add(const Piece &piece)
{
    if (piece.length == 0)
        return;
    length += piece.length;
    if (!parts.empty() && parts.back().buffer == piece.buffer
        && parts.back().start + parts.back().length == piece.start) {
        parts.back().length += piece.length;
        return;
    }
    parts.push_back(piece);
}

QString BodyText::Span::toString() const { return joined(parts, length); }

void BodyText::Span::append(const Span &other)
{
    for (const Piece &piece : other.parts)
        add(piece);
}

void BodyText::Span::prepend(const Span &other)
{
    Span joinedSpan = other;
    joinedSpan.append(*this);
    *this = std::move(joinedSpan);
}

// --- the pieces ---------------------------------------------------------------

QString BodyText::toString() const { return joined(parts, length); }

// Needs at least one piece and a position of 0 or more. With starts 0, 5 and 9, position 5 gives
// piece 1; a position at or past the end gives the last piece.
std::size_t BodyText::pieceAt(qsizetype position) const
{
    return std::size_t(std::upper_bound(partStarts.begin(), partStarts.end(), position) - partStarts.begin()) - 1;
}

QChar BodyText::at(qsizetype position) const
{
    const std::size_t i = pieceAt(position);
    return parts[i].buffer->at(parts[i].start + position - partStarts[i]);
}

BodyText::Span BodyText::span(qsizetype from, qsizetype to) const
{
    Span out;
    if (from >= to)
        return out;
    for (std::size_t i = pieceAt(from); i < parts.size() && partStarts[i] < to; ++i) {
        const qsizetype begin = std::max(from, partStarts[i]);
        const qsizetype end = std::min(to, partStarts[i] + parts[i].length);
        out.add({parts[i].buffer, parts[i].start + begin - partStarts[i], end - begin});
    }
    return out;
}

QString BodyText::mid(qsizetype from, qsizetype count) const
{
    from = std::clamp<qsizetype>(from, 0, length);
    count = std::clamp<qsizetype>(count, 0, length - from);
    // An empty body ends here too, as pieceAt needs a piece.
    if (count == 0)
        return {};
    const std::size_t first = pieceAt(from);
    if (partStarts[first] + parts[first].length >= from + count)
        return parts[first].view().sliced(from - partStarts[first], count).toString();
    return span(from, from + count).toString();
}

BodyText::Span BodyText::insertion(const QString &text)
{
    if (text.size() > typedLimit)
        return Span(text);
    if (!typed)
        typed = std::make_shared<QString>();
    // Texts typed one after another lie side by side in the buffer, so their pieces can merge:
    // with 5 characters held, the next two keys give {5, 1} and {6, 1}. Pieces hold offsets and
    // stay right when the append moves the characters; a view taken before it may not.
    const qsizetype start = typed->size();
    typed->append(text);
    Span out;
    out.add({typed, start, text.size()});
    return out;
}

// The pieces before `from` must still have their right starts, since the count goes on from the
// last of them.
void BodyText::recountPieces(std::size_t from)
{
    partStarts.resize(parts.size());
    qsizetype at = from == 0 ? 0 : partStarts[from - 1] + parts[from - 1].length;
    for (std::size_t i = from; i < parts.size(); ++i) {
        partStarts[i] = at;
        at += parts[i].length;
    }
}

// --- lines --------------------------------------------------------------------

void BodyText::LineStarts::moveStepTo(std::size_t line)
{
    line = std::min(line, stored.size());
    if (step == 0) {
        stepFrom = line;
        return;
    }
    // Moving the boundary down writes the step into the starts it passes and moving it up takes it
    // out again, so at() gives the same result before and after.
    for (; stepFrom < line; ++stepFrom)
        stored[stepFrom] += step;
    for (; stepFrom > line; --stepFrom)
        stored[stepFrom - 1] -= step;
}

// Searches through at(), since the stored values on either side of stepFrom can be out of order
// while a step is pending.
std::size_t BodyText::LineStarts::upperBound(qsizetype position) const
{
    std::size_t low = 0;
    std::size_t high = stored.size();
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (at(middle) <= position)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

void BodyText::LineStarts::replace(std::size_t line, std::size_t last, std::span<const std::size_t> added,
                                   qsizetype offset, qsizetype delta)
{
    moveStepTo(line + 1);
    const auto begin = stored.begin() + qsizetype(line + 1);
    if (last > line || !added.empty()) {
        const auto after = stored.erase(begin, begin + qsizetype(last - line));
        const auto put = stored.insert(after, added.size(), 0);
        std::transform(added.begin(), added.end(), put, [offset](std::size_t at) { return offset + qsizetype(at); });
    }
    // The starts put in are exact; those after them lack the step.
    stepFrom = line + 1 + added.size();
    step += delta;
    // No start is left that lacks the step, so it is dropped.
    if (stepFrom >= stored.size()) {
        stepFrom = stored.size();
        step = 0;
    }
}

qsizetype BodyText::lineEnd(qsizetype line) const
{
    return std::size_t(line + 1) < starts.size() ? starts.at(std::size_t(line + 1)) - 1 : length;
}

qsizetype BodyText::lineEndWithBreak(qsizetype line) const
{
    return std::size_t(line + 1) < starts.size() ? starts.at(std::size_t(line + 1)) : length;
}

qsizetype BodyText::lineOf(qsizetype position) const { return qsizetype(starts.upperBound(position)) - 1; }

BodyText::Change BodyText::replace(qsizetype from, qsizetype to, const Span &inserted)
{
    std::vector<std::size_t> added;
    qsizetype at = 0;
    for (const Piece &piece : inserted.pieces()) {
        const QStringView chars = piece.view();
        for (qsizetype i = chars.indexOf(QLatin1Char('\n')); i >= 0; i = chars.indexOf(QLatin1Char('\n'), i + 1))
            added.push_back(std::size_t(at + i + 1));
        at += piece.length;
    }
    return replace(from, to, inserted, added);
}

BodyText::Change BodyText::replace(qsizetype from, qsizetype to, const Span &inserted,
                                   std::span<const std::size_t> lineStarts)
{
    // Both lines are looked up before anything changes. A line feed in [from, to) has its line
    // start in (from, to], and those are just the starts after firstLine up to lastLine.
    const qsizetype firstLine = lineOf(from);
    const qsizetype lastLine = lineOf(to);
    const qsizetype delta = inserted.size() - (to - from);

    if (from == 0 && to == length) {
        parts = inserted.pieces();
        recountPieces(0);
    } else {
        // The pieces around [from, to), cut where it begins and ends.
        const std::size_t first = from < length ? pieceAt(from) : parts.size();
        const std::size_t last = to < length ? pieceAt(to) : parts.size();
        std::vector<Piece> middle;
        if (first < parts.size() && partStarts[first] < from)
            middle.push_back({parts[first].buffer, parts[first].start, from - partStarts[first]});
        Span joinedSpan;
        joinedSpan.parts = std::move(middle);
        if (!joinedSpan.parts.empty())
            joinedSpan.length = joinedSpan.parts.back().length;
        joinedSpan.append(inserted);
        if (last < parts.size()) {
            // Erasing [3, 5) from a single piece of 10 leaves {0, 3} and {5, 5}, both cut from
            // that piece.
            const qsizetype cut = to - partStarts[last];
            joinedSpan.add({parts[last].buffer, parts[last].start + cut, parts[last].length - cut});
        }
        std::size_t replaceFrom = first;
        std::vector<Piece> replacement = std::move(joinedSpan.parts);
        // Typing at the end of a piece lengthens it.
        if (replaceFrom > 0 && !replacement.empty()) {
            Piece &before = parts[replaceFrom - 1];
            if (before.buffer == replacement.front().buffer
                && before.start + before.length == replacement.front().start) {
                replacement.front().start = before.start;
                replacement.front().length += before.length;
                --replaceFrom;
            }
        }
        const std::size_t replaceTo = last < parts.size() ? last + 1 : parts.size();
        parts.erase(parts.begin() + qsizetype(replaceFrom), parts.begin() + qsizetype(replaceTo));
        parts.insert(parts.begin() + qsizetype(replaceFrom), replacement.begin(), replacement.end());
        recountPieces(replaceFrom);
    }
    // Changed only now, as the cuts above compare with the old length.
    length += delta;

    starts.replace(std::size_t(firstLine), std::size_t(lastLine), lineStarts, from, delta);
    return {firstLine, lastLine - firstLine, qsizetype(lineStarts.size())};
}

} // namespace zorvik::ui
