#include "textbox/body_layout.h"

#include <QFontMetricsF>
#include <QTextBoundaryFinder>
#include <QTextOption>
#include <QtMath>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <numeric>
#include <utility>

namespace zorvik::ui {
namespace {

// A piece laid out at once: small enough that a key in a line of megabytes
// lays out little more than the rows on screen.
constexpr qsizetype pieceSize = 1024;

// Characters looked at to find a line's direction.
constexpr qsizetype directionScan = 4096;

// Characters on either side of a place that decide whether a row may break
// there (Unicode's rules look a few characters ahead and behind).
constexpr qsizetype breakContext = 16;

// How far from its place a region chosen for now may begin, at a break
// opportunity.
constexpr qsizetype seamSearch = 256;

// The last region of a line holds at least this much.
constexpr qsizetype lastRegionMinimum = 4096;

// A region whose rows reach this close to the place of the next is laid out
// whole to find where the next begins, rather than choosing a start for now.
constexpr qsizetype nearPlace = 2 * pieceSize;

// Latin letters and digits never break between them: the common long line
// without a break is passed over at once.
bool plainUntil(const QString &text, qsizetype end)
{
    return std::all_of(text.begin(), text.begin() + std::min(end, text.size()),
                       [](QChar c) { return c.unicode() < 0x80 && c.isLetterOrNumber(); });
}

// Where a row may break in `text`, as Qt's layout finds it: the first place
// after its start, and the start of the first stretch longer than `gap`
// without one after that; -1 for none.
struct Breaks {
    qsizetype first = -1;
    qsizetype longGap = -1;
};

Breaks breaksIn(const QString &text, qsizetype gap)
{
    Breaks found;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text);
    qsizetype previous = finder.toNextBoundary();
    if (previous <= 0 || previous >= text.size())
        return found;
    found.first = previous;
    for (;;) {
        const qsizetype next = finder.toNextBoundary();
        const qsizetype until = next < 0 ? text.size() : next;
        if (until - previous > gap) {
            found.longGap = previous;
            return found;
        }
        if (next < 0 || next >= text.size())
            return found;
        previous = next;
    }
}

} // namespace

void BodyLayout::RowSums::rebuild(const std::vector<int> &rows)
{
    tree.assign(rows.size() + 1, 0);
    for (std::size_t i = 1; i <= rows.size(); ++i) {
        tree[i] += rows[i - 1];
        const std::size_t parent = i + (i & (~i + 1));
        if (parent <= rows.size())
            tree[parent] += tree[i];
    }
}

void BodyLayout::RowSums::add(qsizetype at, qint64 delta)
{
    for (std::size_t i = std::size_t(at) + 1; i < tree.size(); i += i & (~i + 1))
        tree[i] += delta;
}

qint64 BodyLayout::RowSums::before(qsizetype at) const
{
    qint64 sum = 0;
    for (std::size_t i = std::size_t(at); i > 0; i -= i & (~i + 1))
        sum += tree[i];
    return sum;
}

std::pair<qsizetype, qint64> BodyLayout::RowSums::lineAt(qint64 index) const
{
    std::size_t at = 0;
    qint64 passed = 0;
    std::size_t step = 1;
    while (step * 2 < tree.size())
        step *= 2;
    for (; step > 0; step /= 2) {
        if (at + step < tree.size() && passed + tree[at + step] <= index) {
            at += step;
            passed += tree[at];
        }
    }
    return {qsizetype(at), passed};
}

void BodyLayout::rebuildSums()
{
    sums.rebuild(lineRows);
    totalRows = sums.before(qsizetype(lineRows.size()));
}

BodyLayout::BodyLayout(const BodyText &text) : text(text)
{
    lineRows.assign(std::size_t(text.lineCount()), 1);
    rebuildSums();
}

void BodyLayout::setFont(const QFont &font, QPaintDevice *paintDevice)
{
    textFont = font;
    device = paintDevice;
    const QFontMetricsF metrics(font, device);
    height = std::max<qreal>(1, metrics.lineSpacing());
    fontAscent = metrics.ascent();
    dropLayouts();
}

void BodyLayout::setWidth(int width)
{
    width = std::max(1, width);
    if (width == wrapWidth)
        return;
    wrapWidth = width;
    dropLayouts();
}

void BodyLayout::dropLayouts()
{
    wraps.clear();
    const QFontMetricsF metrics(textFont, device);
    charsPerRow = std::max(1.0, wrapWidth / std::max(1.0, metrics.averageCharWidth()));
    lineRows.resize(std::size_t(text.lineCount()));
    for (qsizetype line = 0; line < text.lineCount(); ++line)
        lineRows[std::size_t(line)] = estimateLine(line);
    rebuildSums();
}

void BodyLayout::setPreedit(qsizetype position, const QString &composed)
{
    if (composed.isEmpty() && preedit.isEmpty())
        return;
    // The composition goes out of its line's text and comes into it again,
    // as an edit would.
    if (preeditLine >= 0) {
        const qsizetype line = std::exchange(preeditLine, -1);
        const qsizetype at = std::exchange(preeditOffset, 0);
        const qsizetype size = preedit.size();
        preedit.clear();
        lineChanged(line, at, size, 0);
    }
    if (!composed.isEmpty()) {
        preedit = composed;
        preeditLine = text.lineOf(position);
        preeditOffset = position - text.lineStart(preeditLine);
        lineChanged(preeditLine, preeditOffset, 0, composed.size());
    }
}

qsizetype BodyLayout::toDisplay(qsizetype line, qsizetype offset) const
{
    return line == preeditLine && offset > preeditOffset ? offset + preedit.size() : offset;
}

qsizetype BodyLayout::fromDisplay(qsizetype line, qsizetype offset) const
{
    if (line != preeditLine || offset <= preeditOffset)
        return offset;
    return std::max(preeditOffset, offset - preedit.size());
}

qsizetype BodyLayout::displayLength(qsizetype line) const
{
    return text.lineLength(line) + (line == preeditLine ? preedit.size() : 0);
}

QString BodyLayout::displayText(qsizetype line, qsizetype from, qsizetype length) const
{
    const qsizetype start = text.lineStart(line);
    if (line != preeditLine)
        return text.mid(start + from, length);
    QString out;
    out.reserve(length);
    const qsizetype to = from + length;
    // The part of [from, to) that falls in [at, at + size) of the display.
    const auto clip = [&](qsizetype at, qsizetype size) {
        return std::pair{std::max(from, at), std::min(to, at + size)};
    };
    if (const auto [begin, end] = clip(0, preeditOffset); begin < end)
        out.append(text.mid(start + begin, end - begin));
    if (const auto [begin, end] = clip(preeditOffset, preedit.size()); begin < end)
        out.append(QStringView(preedit).sliced(begin - preeditOffset, end - begin));
    const qsizetype after = preeditOffset + preedit.size();
    if (const auto [begin, end] = clip(after, text.lineLength(line) - preeditOffset); begin < end)
        out.append(text.mid(start + begin - preedit.size(), end - begin));
    return out;
}

Qt::LayoutDirection BodyLayout::direction(qsizetype line) const
{
    const QString first = text.mid(text.lineStart(line), std::min(text.lineLength(line), directionScan));
    return first.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
}

QTextOption BodyLayout::option(qsizetype line, QTextOption::WrapMode mode) const
{
    QTextOption option;
    option.setWrapMode(mode);
    option.setTextDirection(direction(line));
    return option;
}

// Text past a row's start that decides where the row before it breaks:
// more than the widest row holds.
qsizetype BodyLayout::lookahead() const
{
    return std::max<qsizetype>(128, qsizetype(3 * charsPerRow) + 4 * breakContext);
}

void BodyLayout::Wraps::setStart(qsizetype k, qsizetype start)
{
    at(k).start = start - (k >= stepFrom ? step : 0);
    at(k).chosen = true;
}

void BodyLayout::Wraps::setPlace(qsizetype k, qsizetype place) { at(k).place = place - (k >= stepFrom ? step : 0); }

void BodyLayout::Wraps::setLinked(qsizetype k, bool linked)
{
    at(k).linked = linked;
    if (!linked)
        linkedUpTo = std::min(linkedUpTo, k);
}

void BodyLayout::Wraps::moveStepTo(qsizetype k)
{
    const qsizetype sign = k > stepFrom ? 1 : -1;
    for (qsizetype i = std::min(k, stepFrom); i < std::max(k, stepFrom); ++i) {
        regions[std::size_t(i)].place += sign * step;
        regions[std::size_t(i)].start += sign * step;
    }
    stepFrom = k;
}

qsizetype BodyLayout::Wraps::keyedAt(qsizetype offset) const
{
    qsizetype low = 0;
    qsizetype high = size();
    while (high - low > 1) {
        const qsizetype middle = (low + high) / 2;
        if (keyAt(middle) <= offset)
            low = middle;
        else
            high = middle;
    }
    return low;
}

qsizetype BodyLayout::regionCount(qsizetype line) const
{
    if (const auto found = wraps.find(line); found != wraps.end())
        return found->second.size();
    const qsizetype length = displayLength(line);
    return std::max<qsizetype>(1, (length - lastRegionMinimum + regionSize - 1) / regionSize);
}

int BodyLayout::estimate(qsizetype characters) const
{
    if (characters <= 0)
        return 1;
    return int(std::min<double>(INT_MAX / 2, std::max(1.0, std::ceil(double(characters) / charsPerRow))));
}

int BodyLayout::estimateLine(qsizetype line) const
{
    const qsizetype length = displayLength(line);
    if (length < regionSize + lastRegionMinimum)
        return estimate(length);
    const qsizetype count = regionCount(line);
    const qint64 rows = qint64(count - 1) * estimate(regionSize) + estimate(length - (count - 1) * regionSize);
    return int(std::min<qint64>(rows, INT_MAX / 2));
}

int BodyLayout::regionRows(qsizetype line, const Wraps &lineWraps, qsizetype k) const
{
    const Region &region = lineWraps.at(k);
    if (region.complete)
        return int(region.starts.size());
    const qsizetype end = k + 1 < lineWraps.size() ? lineWraps.keyAt(k + 1) : displayLength(line);
    const qsizetype left = end - lineWraps.keyAt(k) - region.starts.back();
    if (lineWraps.perRow <= 0)
        return int(region.starts.size()) - 1 + estimate(left);
    return int(region.starts.size()) - 1 + int(std::clamp(std::ceil(double(left) / lineWraps.perRow), 1.0, 1e9));
}

// After region `k` changed its rows or its start, or the next its start.
void BodyLayout::refresh(qsizetype line, Wraps &lineWraps, qsizetype k)
{
    if (k < 0 || k >= lineWraps.size())
        return;
    int &known = lineWraps.counts[std::size_t(k)];
    const int rows = regionRows(line, lineWraps, k);
    if (rows != known) {
        lineWraps.rows.add(k, rows - known);
        known = rows;
    }
}

// After regions came or went.
void BodyLayout::resum(qsizetype line, Wraps &lineWraps)
{
    lineWraps.counts.resize(lineWraps.regions.size());
    for (qsizetype k = 0; k < lineWraps.size(); ++k)
        lineWraps.counts[std::size_t(k)] = regionRows(line, lineWraps, k);
    lineWraps.rows.rebuild(lineWraps.counts);
}

int BodyLayout::countRows(const Wraps &lineWraps) const
{
    return int(std::min<qint64>(lineWraps.rows.before(lineWraps.size()), INT_MAX / 2));
}

BodyLayout::Wraps &BodyLayout::wrapsOf(qsizetype line)
{
    auto found = wraps.find(line);
    if (found == wraps.end()) {
        Wraps fresh;
        fresh.regions.resize(std::size_t(regionCount(line)));
        for (qsizetype k = 0; k < fresh.size(); ++k)
            fresh.at(k).place = k * regionSize;
        fresh.setStart(0, 0);
        fresh.at(0).linked = true;
        resum(line, fresh);
        found = wraps.emplace(line, std::move(fresh)).first;
    }
    return found->second;
}

void BodyLayout::recount(qsizetype line)
{
    const auto found = wraps.find(line);
    const int rows = found == wraps.end() ? estimateLine(line) : countRows(found->second);
    int &known = lineRows[std::size_t(line)];
    if (rows != known) {
        sums.add(line, rows - known);
        totalRows += rows - known;
        known = rows;
    }
}

qsizetype BodyLayout::regionOf(qsizetype line, qsizetype offset)
{
    const Wraps &lineWraps = wrapsOf(line);
    qsizetype k = lineWraps.keyedAt(offset);
    // A start not yet chosen may lie on either side of its place.
    if (k + 1 < lineWraps.size() && !lineWraps.at(k + 1).chosen
        && offset + seamSearch + breakContext >= lineWraps.placeAt(k + 1) && offset >= startOf(line, k + 1))
        ++k;
    else if (k > 0 && !lineWraps.at(k).chosen && offset < startOf(line, k))
        --k;
    return k;
}

// A region begins where the rows of the region before lead, once those are
// laid out near enough to it; else, for now, at the last break opportunity
// shortly before its place, or the first shortly after it.
qsizetype BodyLayout::startOf(qsizetype line, qsizetype k)
{
    Wraps &lineWraps = wrapsOf(line);
    if (lineWraps.at(k).chosen)
        return lineWraps.startAt(k);
    const Region &before = lineWraps.at(k - 1);
    if (before.chosen && lineWraps.startAt(k - 1) + before.starts.back() + nearPlace >= lineWraps.placeAt(k)) {
        completeRegion(line, k - 1);
        if (lineWraps.at(k).chosen)
            return lineWraps.startAt(k);
    }
    return chooseStart(line, k);
}

// Where there is no break opportunity near the place, the start is the
// place itself, never splitting a surrogate pair; either way past the rows
// of the region before and short of the next.
qsizetype BodyLayout::chooseStart(qsizetype line, qsizetype k)
{
    Wraps &lineWraps = wrapsOf(line);
    const Region &before = lineWraps.at(k - 1);
    const qsizetype place = lineWraps.placeAt(k);
    const qsizetype length = displayLength(line);
    qsizetype start = place;
    const qsizetype from = std::max<qsizetype>(0, place - seamSearch - breakContext);
    const QString around = displayText(line, from, std::min(length, place + seamSearch + breakContext) - from);
    if (place > from && place - from < around.size()) {
        QTextBoundaryFinder finder(QTextBoundaryFinder::Line, around);
        finder.setPosition(place - from + 1);
        const qsizetype previous = finder.toPreviousBoundary();
        finder.setPosition(place - from);
        const qsizetype next = finder.toNextBoundary();
        if (previous > 0 && from + previous > place - seamSearch)
            start = from + previous;
        else if (next > 0 && from + next <= place + seamSearch && from + next < length)
            start = from + next;
        else if (around.at(place - from - 1).isHighSurrogate() && around.at(place - from).isLowSurrogate())
            ++start;
    }
    const qsizetype low = before.chosen ? lineWraps.startAt(k - 1) + before.starts.back() + 1 : 1;
    const qsizetype high = (k + 1 < lineWraps.size() ? lineWraps.keyAt(k + 1) : length) - 1;
    lineWraps.setStart(k, std::max(low, std::min(start, high)));
    lineWraps.setLinked(k, false);
    refresh(line, lineWraps, k - 1);
    refresh(line, lineWraps, k);
    recount(line);
    return lineWraps.startAt(k);
}

// Where the row that begins at `at` ends, with the text after it.
qsizetype BodyLayout::rowEnd(qsizetype line, qsizetype at) const
{
    const QString after = displayText(line, at, std::min(displayLength(line) - at, 2 * lookahead()));
    QTextLayout layout(after, textFont, device);
    layout.setTextOption(option(line, QTextOption::WrapAtWordBoundaryOrAnywhere));
    layout.beginLayout();
    QTextLine row = layout.createLine();
    row.setLineWidth(wrapWidth);
    const qsizetype end = at + row.textLength();
    layout.endLayout();
    return end;
}

bool BodyLayout::extend(qsizetype line, qsizetype k)
{
    Wraps &lineWraps = wrapsOf(line);
    if (lineWraps.at(k).complete)
        return false;
    const qsizetype base = startOf(line, k);
    Region &region = lineWraps.at(k);
    const qsizetype count = lineWraps.size();
    const bool hasNext = k + 1 < count;
    // Rows run up to the next region's start; where that is not chosen yet,
    // up to the first row at or past its place, which then is its start.
    const bool open = hasNext && !lineWraps.at(k + 1).chosen;
    const qsizetype lineLength = displayLength(line);
    qsizetype end = lineLength;
    if (hasNext)
        end = !open ? lineWraps.startAt(k + 1) : (k + 2 < count ? lineWraps.keyAt(k + 2) : lineLength);
    const qsizetype length = end - base;
    const qsizetype soft = open ? lineWraps.placeAt(k + 1) - base : length;
    const qsizetype from = region.starts.back();
    const qsizetype left = length - from;
    const qsizetype lineLeft = lineLength - (base + from);
    const qsizetype need = lookahead();
    for (qsizetype piece = pieceSize;; piece *= 2) {
        const qsizetype size = std::min(piece, left);
        // The text after the piece, the next region's too, is laid out with
        // it: rows that start more than `need` before its end break where
        // they would in the whole line.
        const qsizetype window = std::min(lineLeft, size + 2 * need);
        QString piecesText = displayText(line, base + from, window);
        // Where no row can break but anywhere, the rows are those of breaking
        // anywhere, which depend on the text before them alone: a line of
        // megabytes without a break costs no more than a piece at a time.
        // So are the rows of a stretch without a break longer than a row,
        // up to its end; and a piece is laid out whole only up to shortly
        // into such a stretch, whose every row Qt's way costs the stretch.
        const qsizetype decided = std::min(size + breakContext, piecesText.size());
        const Breaks breaks = plainUntil(piecesText, decided) ? Breaks{} : breaksIn(piecesText, 2 * need);
        qsizetype reach = size;
        bool anywhere = true;
        if (breaks.first < 0 || breaks.first >= decided) {
            piecesText.truncate(size);
        } else if (piece == pieceSize && breaks.first > 2 * need && breaks.first < left) {
            reach = breaks.first;
            piecesText.truncate(reach);
        } else {
            anywhere = false;
            if (piece == pieceSize && breaks.longGap >= 0 && breaks.longGap + 2 * need < piecesText.size())
                piecesText.truncate(breaks.longGap + 2 * need);
            reach = piecesText.size() == lineLeft ? left : std::min(left, piecesText.size() - need);
        }
        charactersLaidOut += piecesText.size();
        QTextLayout layout(piecesText, textFont, device);
        layout.setTextOption(
            option(line, anywhere ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere));
        std::vector<qsizetype> found;
        layout.beginLayout();
        for (QTextLine row = layout.createLine(); row.isValid(); row = layout.createLine()) {
            const qsizetype start = row.textStart();
            if (start > reach || start >= left)
                break;
            row.setLineWidth(wrapWidth);
            if (start > 0)
                found.push_back(from + start);
        }
        layout.endLayout();
        bool atEnd = reach == left;
        // A row longer than the piece: a wider box or many marks.
        if (!atEnd && found.empty())
            continue;
        // Where a new row begins as one laid out before did, the rest are
        // the rows laid out before: each depends on the text after its start.
        if (!region.earlier.empty() && !found.empty()) {
            const std::vector<qsizetype> &earlier = region.earlier;
            const bool met = std::any_of(found.begin(), found.end(), [&](qsizetype start) {
                return std::binary_search(earlier.begin(), earlier.end(), start);
            });
            const auto beyond = std::upper_bound(earlier.begin(), earlier.end(), found.back());
            if (met && beyond != earlier.end()) {
                found.insert(found.end(), beyond, earlier.end());
                atEnd = region.earlierComplete;
            }
            if (met)
                region.earlier.clear();
            else
                region.earlier.erase(region.earlier.begin(), beyond);
        }
        if (open) {
            const auto beyond = std::lower_bound(found.begin(), found.end(), soft);
            if (beyond != found.end()) {
                lineWraps.setStart(k + 1, base + *beyond);
                lineWraps.setLinked(k + 1, true);
                found.erase(beyond, found.end());
                atEnd = true;
            }
        }
        region.starts.insert(region.starts.end(), found.begin(), found.end());
        if (atEnd) {
            region.complete = true;
            region.earlier.clear();
            learn(line, lineWraps,
                  (hasNext && lineWraps.at(k + 1).chosen ? lineWraps.startAt(k + 1) : lineLength) - base,
                  qsizetype(region.starts.size()));
            if (hasNext && !lineWraps.at(k + 1).chosen) {
                // No row begins near its place: a row wider than a region.
                chooseStart(line, k + 1);
                const qsizetype next = lineWraps.startAt(k + 1);
                std::erase_if(region.starts, [&](qsizetype start) { return start > 0 && base + start >= next; });
            } else if (hasNext && !open) {
                lineWraps.setLinked(k + 1, rowEnd(line, base + region.starts.back()) == lineWraps.startAt(k + 1));
            }
        }
        break;
    }
    refresh(line, lineWraps, k);
    if (open)
        refresh(line, lineWraps, k + 1);
    recount(line);
    return true;
}

// Rows not yet laid out are estimated by the characters a row of the line
// held so far, once a region is laid out whole: a text of wide characters
// holds half the rows the font's average width would say.
void BodyLayout::learn(qsizetype line, Wraps &lineWraps, qsizetype characters, qsizetype rows)
{
    lineWraps.laidCharacters += characters;
    lineWraps.laidRows += rows;
    const double perRow = double(lineWraps.laidCharacters) / double(std::max<qint64>(1, lineWraps.laidRows));
    if (lineWraps.perRow > 0 && std::abs(perRow - lineWraps.perRow) <= lineWraps.perRow / 50)
        return;
    lineWraps.perRow = perRow;
    resum(line, lineWraps);
}

void BodyLayout::completeRegion(qsizetype line, qsizetype region)
{
    while (extend(line, region)) {
    }
}

// The region before is laid out whole and leads elsewhere than `k`'s start:
// the start moves there, and the rows after it are laid out again as far as
// they differ from those laid out before.
void BodyLayout::moveStart(qsizetype line, qsizetype k)
{
    Wraps &lineWraps = wrapsOf(line);
    const qsizetype last = lineWraps.startAt(k - 1) + lineWraps.at(k - 1).starts.back();
    const qsizetype to = rowEnd(line, last);
    const qsizetype limit = k + 1 < lineWraps.size() ? lineWraps.keyAt(k + 1) : displayLength(line);
    const qsizetype start = lineWraps.startAt(k);
    lineWraps.setLinked(k, true);
    if (to <= last || to >= limit || to == start)
        return;
    Region &region = lineWraps.at(k);
    std::vector<qsizetype> earlier;
    for (const qsizetype row : region.starts) {
        if (start + row > to)
            earlier.push_back(start + row - to);
    }
    region.earlierComplete = region.complete;
    region.earlier = std::move(earlier);
    region.starts = {0};
    region.complete = false;
    lineWraps.setStart(k, to);
    if (k + 1 < lineWraps.size())
        lineWraps.setLinked(k + 1, false);
    refresh(line, lineWraps, k);
    recount(line);
}

// The first region up to `until` that is not linked, or the one after it.
qsizetype BodyLayout::firstUnlinked(Wraps &lineWraps, qsizetype until)
{
    qsizetype k = std::max<qsizetype>(1, lineWraps.linkedUpTo);
    while (k <= until && lineWraps.at(k).linked)
        ++k;
    lineWraps.linkedUpTo = std::max(lineWraps.linkedUpTo, k);
    return k;
}

bool BodyLayout::isSettled(const Row &row)
{
    if (row.line < 0 || row.line >= text.lineCount())
        return true;
    Wraps &lineWraps = wrapsOf(row.line);
    const qsizetype own = std::clamp<qsizetype>(row.region, 0, lineWraps.size() - 1);
    return (own == 0 || lineWraps.at(own - 1).complete) && firstUnlinked(lineWraps, own) > own;
}

BodyLayout::Ahead BodyLayout::layOutAhead(const Row &row)
{
    if (row.line < 0 || row.line >= text.lineCount())
        return Ahead::Done;
    Wraps &lineWraps = wrapsOf(row.line);
    const qsizetype own = std::clamp<qsizetype>(row.region, 0, lineWraps.size() - 1);
    if (own > 0 && extend(row.line, own - 1))
        return Ahead::LaidOut;
    const qsizetype k = firstUnlinked(lineWraps, own);
    if (k > own)
        return Ahead::Done;
    if (extend(row.line, k - 1))
        return Ahead::LaidOut;
    const qsizetype start = lineWraps.startAt(k);
    moveStart(row.line, k);
    return lineWraps.startAt(k) == start ? Ahead::LaidOut : Ahead::Moved;
}

// Rows well before `keep` stay; regions that begin between it and the end
// of what was taken out join the one before; the rows laid out after that
// end are kept to be met again, moved by `delta`; later regions move too.
void BodyLayout::cutAt(qsizetype line, Wraps &lineWraps, qsizetype keep, qsizetype removedEnd, qsizetype delta)
{
    const qsizetype j = lineWraps.keyedAt(keep);
    qsizetype last = j;
    while (last + 1 < lineWraps.size() && lineWraps.keyAt(last + 1) <= removedEnd)
        ++last;
    std::vector<qsizetype> earlier;
    const Region &tail = lineWraps.at(last);
    if (tail.chosen) {
        const qsizetype tailStart = lineWraps.startAt(last);
        for (const qsizetype start : tail.starts) {
            if (tailStart + start >= removedEnd)
                earlier.push_back(tailStart + start + delta);
        }
    }
    const bool earlierComplete = tail.complete;
    Region &changed = lineWraps.at(j);
    changed.complete = false;
    changed.earlier.clear();
    if (changed.chosen) {
        const qsizetype base = lineWraps.startAt(j);
        // The row before the change may take a character of it.
        const auto row =
            std::upper_bound(changed.starts.begin(), changed.starts.end(), keep - base) - changed.starts.begin() - 1;
        changed.starts.resize(std::size_t(std::max<qsizetype>(1, row)));
        for (const qsizetype start : earlier) {
            if (start - base > changed.starts.back())
                changed.earlier.push_back(start - base);
        }
        changed.earlierComplete = earlierComplete;
    } else {
        changed.starts = {0};
    }
    // Later regions move with the text: those after the next by the step.
    lineWraps.moveStepTo(j + 1);
    lineWraps.step += delta;
    if (last > j) {
        lineWraps.regions.erase(lineWraps.regions.begin() + j + 1, lineWraps.regions.begin() + last + 1);
        resum(line, lineWraps);
    } else {
        refresh(line, lineWraps, j);
    }
    if (j + 1 < lineWraps.size())
        lineWraps.setLinked(j + 1, false);
}

// After a change within one line, in display offsets.
void BodyLayout::lineChanged(qsizetype line, qsizetype from, qsizetype removed, qsizetype inserted)
{
    if (const auto found = wraps.find(line); found != wraps.end()) {
        // Rows break by the text a little after them: cutAt keeps the rows
        // before the one the change falls in but lays out the last of them
        // again, whose end the changed text decides. For a change in a
        // region's first row that is the last row of the region before,
        // which the region then joins: a region once linked to the rows
        // before it is not laid out from them again.
        Wraps &lineWraps = found->second;
        qsizetype keep = from;
        const qsizetype j = lineWraps.keyedAt(keep);
        if (const Region &region = lineWraps.at(j);
            j > 0 && region.chosen && (region.starts.size() < 2 || keep - lineWraps.startAt(j) < region.starts[1]))
            keep = lineWraps.startAt(j) - 1;
        cutAt(line, lineWraps, keep, from + removed, inserted - removed);
        splitAfter(line, lineWraps, keep);
    }
    recount(line);
}

// A long text put in after `keep` gets regions of its own.
void BodyLayout::splitAfter(qsizetype line, Wraps &lineWraps, qsizetype keep)
{
    const qsizetype changed = lineWraps.keyedAt(keep);
    const qsizetype end = changed + 1 < lineWraps.size() ? lineWraps.keyAt(changed + 1) : displayLength(line);
    std::vector<qsizetype> places;
    for (qsizetype place = std::max(lineWraps.keyAt(changed), keep) + regionSize; place + lastRegionMinimum < end;
         place += regionSize)
        places.push_back(place);
    if (places.empty())
        return;
    lineWraps.moveStepTo(changed + 1);
    lineWraps.linkedUpTo = std::min(lineWraps.linkedUpTo, changed + 1);
    lineWraps.regions.insert(lineWraps.regions.begin() + changed + 1, places.size(), Region{});
    for (std::size_t i = 0; i < places.size(); ++i)
        lineWraps.setPlace(changed + 1 + qsizetype(i), places[i]);
    resum(line, lineWraps);
}

void BodyLayout::textChanged(const BodyText::Change &change, qsizetype from, qsizetype removed, qsizetype inserted)
{
    // The box ends a composition before it changes the text; one left over
    // would stand at a place that may no longer exist.
    const qsizetype composedLine = std::exchange(preeditLine, -1);
    if (composedLine >= 0) {
        wraps.erase(composedLine);
        preedit.clear();
        preeditOffset = 0;
    }
    const qsizetype first = change.firstLine;
    const qsizetype last = first + change.linesRemoved;
    const qsizetype shift = change.linesAdded - change.linesRemoved;
    if (change.linesRemoved == 0 && change.linesAdded == 0) {
        lineChanged(first, from - text.lineStart(first), removed, inserted);
    } else {
        std::unordered_map<qsizetype, Wraps> kept;
        for (auto &[line, lineWraps] : wraps) {
            if (line < first)
                kept.emplace(line, std::move(lineWraps));
            else if (line > last)
                kept.emplace(line + shift, std::move(lineWraps));
            else if (line == first)
                kept.emplace(line, std::move(lineWraps));
        }
        wraps = std::move(kept);
        // The first line keeps its rows well before the change; the rest of
        // it is another line now.
        if (const auto head = wraps.find(first); head != wraps.end()) {
            const qsizetype keep = std::max<qsizetype>(0, from - text.lineStart(first) - lookahead() - breakContext);
            cutAt(first, head->second, keep, std::numeric_limits<qsizetype>::max(), 0);
            splitAfter(first, head->second, keep);
            resum(first, head->second);
        }
        const auto begin = lineRows.begin() + first;
        lineRows.erase(begin, begin + change.linesRemoved + 1);
        lineRows.insert(lineRows.begin() + first, std::size_t(change.linesAdded + 1), 0);
        for (qsizetype line = first; line <= first + change.linesAdded; ++line) {
            const auto found = wraps.find(line);
            lineRows[std::size_t(line)] = found == wraps.end() ? estimateLine(line) : countRows(found->second);
        }
        rebuildSums();
    }
    if (composedLine >= 0 && composedLine < first)
        recount(composedLine);
    else if (composedLine > last)
        recount(composedLine + shift);
}

qint64 BodyLayout::indexOf(const Row &row)
{
    return sums.before(row.line) + wrapsOf(row.line).rows.before(row.region) + row.row;
}

BodyLayout::Row BodyLayout::rowAtIndex(qint64 index)
{
    index = std::clamp<qint64>(index, 0, totalRows - 1);
    const qsizetype line = std::min(sums.lineAt(index).first, text.lineCount() - 1);
    index -= sums.before(line);
    Wraps &lineWraps = wrapsOf(line);
    const qsizetype regions = lineWraps.size();
    // Regions before the one wanted are passed by their count, estimated or
    // not, so a jump into a long line lays out one region at most.
    qsizetype first = lineWraps.rows.lineAt(index).first;
    if (first >= regions)
        first = regions - 1;
    index -= lineWraps.rows.before(first);
    for (qsizetype k = first; k < regions; ++k) {
        Region &region = lineWraps.at(k);
        while (!region.complete && index >= qint64(region.starts.size()))
            extend(line, k);
        if (index < qint64(region.starts.size()))
            return {line, k, qsizetype(index)};
        index -= qint64(region.starts.size());
    }
    return lastOf(line);
}

BodyLayout::Row BodyLayout::rowOf(qsizetype position)
{
    const qsizetype line = text.lineOf(position);
    return rowOfDisplay(line, toDisplay(line, position - text.lineStart(line)));
}

BodyLayout::Row BodyLayout::rowOfDisplay(qsizetype line, qsizetype offset)
{
    offset = std::clamp<qsizetype>(offset, 0, displayLength(line));
    const qsizetype k = regionOf(line, offset);
    const qsizetype base = startOf(line, k);
    const qsizetype relative = offset - base;
    Region &region = wrapsOf(line).at(k);
    while (!region.complete && region.starts.back() <= relative)
        extend(line, k);
    qsizetype row = std::upper_bound(region.starts.begin(), region.starts.end(), relative) - region.starts.begin() - 1;
    return {line, k, row};
}

BodyLayout::Span BodyLayout::span(const Row &row)
{
    Region &region = wrapsOf(row.line).at(row.region);
    while (!region.complete && std::size_t(row.row + 1) >= region.starts.size())
        extend(row.line, row.region);
    const qsizetype base = startOf(row.line, row.region);
    const qsizetype end = std::size_t(row.row + 1) < region.starts.size()
                              ? base + region.starts[std::size_t(row.row + 1)]
                              : endOf(row.line, row.region);
    return {base + region.starts[std::size_t(row.row)], end};
}

qsizetype BodyLayout::endOf(qsizetype line, qsizetype region)
{
    return region + 1 < regionCount(line) ? startOf(line, region + 1) : displayLength(line);
}

bool BodyLayout::isLastOfLine(const Row &row)
{
    if (row.region + 1 < regionCount(row.line))
        return false;
    Region &region = wrapsOf(row.line).at(row.region);
    while (!region.complete && std::size_t(row.row + 1) >= region.starts.size())
        extend(row.line, row.region);
    return std::size_t(row.row + 1) >= region.starts.size();
}

BodyLayout::Row BodyLayout::next(const Row &row)
{
    // The rows after `row` in its region are laid out before the next region
    // is taken for the next row.
    Region &region = wrapsOf(row.line).at(row.region);
    while (!region.complete && std::size_t(row.row + 1) >= region.starts.size())
        extend(row.line, row.region);
    if (!isLastOfLine(row)) {
        if (std::size_t(row.row + 1) < region.starts.size())
            return {row.line, row.region, row.row + 1};
        return {row.line, row.region + 1, 0};
    }
    return row.line + 1 < text.lineCount() ? firstOf(row.line + 1) : row;
}

BodyLayout::Row BodyLayout::previous(const Row &row)
{
    if (row.row > 0)
        return {row.line, row.region, row.row - 1};
    if (row.region > 0) {
        completeRegion(row.line, row.region - 1);
        return {row.line, row.region - 1, qsizetype(wrapsOf(row.line).at(row.region - 1).starts.size()) - 1};
    }
    return row.line > 0 ? lastOf(row.line - 1) : row;
}

BodyLayout::Row BodyLayout::lastTop(int rows)
{
    Row top = lastOf(text.lineCount() - 1);
    for (int i = 1; i < rows; ++i)
        top = previous(top);
    return top;
}

BodyLayout::Row BodyLayout::lastOf(qsizetype line)
{
    const qsizetype k = wrapsOf(line).size() - 1;
    completeRegion(line, k);
    return {line, k, qsizetype(wrapsOf(line).at(k).starts.size()) - 1};
}

std::unique_ptr<QTextLayout> BodyLayout::rowLayout(const Row &row, const QList<QTextLayout::FormatRange> &formats)
{
    const Span extent = span(row);
    auto layout =
        std::make_unique<QTextLayout>(displayText(row.line, extent.start, extent.end - extent.start), textFont, device);
    layout->setTextOption(option(row.line, QTextOption::NoWrap));
    layout->setFormats(formats);
    layout->beginLayout();
    QTextLine line = layout->createLine();
    line.setLineWidth(wrapWidth);
    line.setPosition(QPointF(0, fontAscent - line.ascent()));
    layout->endLayout();
    return layout;
}

qsizetype BodyLayout::positionInRow(const Row &row, qreal x)
{
    const Span extent = span(row);
    const auto laidOut = rowLayout(row);
    const QTextLine line = laidOut->lineAt(0);
    int offset = line.xToCursor(x);
    // Past the text of a row that wraps (over its blanks at the end too),
    // Qt's layout of the whole line stays before the row's last character,
    // as if it were the blank between rows.
    const int length = int(extent.end - extent.start);
    if (length > 0 && !isLastOfLine(row) && direction(row.line) == Qt::LeftToRight) {
        int shown = length;
        while (shown > 0 && displayText(row.line, extent.start + shown - 1, 1).at(0).isSpace())
            --shown;
        if (x - line.x() >= line.cursorToX(shown))
            offset = length - 1;
    }
    return text.lineStart(row.line) + fromDisplay(row.line, extent.start + offset);
}

qsizetype BodyLayout::characterInRow(const Row &row, qreal x, bool *onIt)
{
    *onIt = false;
    const Span extent = span(row);
    if (extent.end == extent.start)
        return text.lineStart(row.line) + fromDisplay(row.line, extent.start);
    const auto laidOut = rowLayout(row);
    const QTextLine line = laidOut->lineAt(0);
    int offset = line.xToCursor(x, QTextLine::CursorOnCharacter);
    offset = std::clamp(offset, 0, int(extent.end - extent.start) - 1);
    const qreal from = line.cursorToX(offset);
    const qreal to = line.cursorToX(offset + 1);
    *onIt = std::min(from, to) <= x && x < std::max(from, to);
    return text.lineStart(row.line) + fromDisplay(row.line, extent.start + offset);
}

qreal BodyLayout::xInRow(const Row &row, qsizetype position)
{
    const Span extent = span(row);
    const qsizetype at = toDisplay(row.line, position - text.lineStart(row.line));
    return rowLayout(row)->lineAt(0).cursorToX(int(at - extent.start));
}

void BodyLayout::keepOnly(qsizetype firstLine, qsizetype lastLine)
{
    constexpr std::size_t kept = 256;
    constexpr qsizetype margin = 64;
    if (wraps.size() <= kept)
        return;
    std::erase_if(wraps, [&](const auto &entry) {
        return entry.second.regions.size() == 1
               && (entry.first < firstLine - margin || entry.first > lastLine + margin);
    });
}

} // namespace zorvik::ui
