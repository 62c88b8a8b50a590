#include "textbox/body_layout.h"

#include <QFontMetricsF>
#include <QTextBoundaryFinder>
#include <QTextOption>
#include <QtMath>

#include <algorithm>
#include <climits>
#include <cmath>
#include <numeric>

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

// How far before its place a region may begin, at a break opportunity.
constexpr qsizetype seamSearch = 256;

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

void BodyLayout::RowSums::add(qsizetype line, qint64 delta)
{
    for (std::size_t i = std::size_t(line) + 1; i < tree.size(); i += i & (~i + 1))
        tree[i] += delta;
}

qint64 BodyLayout::RowSums::before(qsizetype line) const
{
    qint64 sum = 0;
    for (std::size_t i = std::size_t(line); i > 0; i -= i & (~i + 1))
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
    const auto forget = [this] {
        if (preeditLine >= 0) {
            wraps.erase(preeditLine);
            recount(preeditLine);
        }
    };
    forget();
    preedit = composed;
    preeditLine = composed.isEmpty() ? -1 : text.lineOf(position);
    preeditOffset = composed.isEmpty() ? 0 : position - text.lineStart(preeditLine);
    seams.clear();
    forget();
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

// A region begins at the last break opportunity shortly before its place,
// or else the first shortly after it, so that the short row before it ends
// where a row may end; where there is none, at its place, never splitting a
// surrogate pair.
qsizetype BodyLayout::regionStart(qsizetype line, qsizetype region) const
{
    if (region == 0)
        return 0;
    std::vector<qsizetype> &known = seams[line];
    if (known.size() <= std::size_t(region))
        known.resize(std::size_t(region) + 1, -1);
    qsizetype &start = known[std::size_t(region)];
    if (start >= 0)
        return start;
    const qsizetype place = region * regionSize;
    const qsizetype length = displayLength(line);
    start = place;
    if (place >= length)
        return start;
    const qsizetype from = std::max<qsizetype>(0, place - seamSearch - breakContext);
    const QString around = displayText(line, from, std::min(length, place + seamSearch + breakContext) - from);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, around);
    finder.setPosition(place - from + 1);
    const qsizetype before = finder.toPreviousBoundary();
    finder.setPosition(place - from);
    const qsizetype after = finder.toNextBoundary();
    if (before > 0 && from + before > place - seamSearch) {
        start = from + before;
    } else if (after > 0 && from + after <= place + seamSearch && from + after < length) {
        start = from + after;
    } else if (around.at(place - from - 1).isHighSurrogate() && around.at(place - from).isLowSurrogate()) {
        ++start;
    }
    return start;
}

qsizetype BodyLayout::regionOf(qsizetype line, qsizetype offset) const
{
    const qsizetype count = regionCount(line);
    qsizetype k = std::min(offset / regionSize, count - 1);
    if (k + 1 < count && offset >= regionStart(line, k + 1))
        ++k;
    else if (k > 0 && offset < regionStart(line, k))
        --k;
    return k;
}

// Text past a row's start that decides where the row before it breaks:
// more than the widest row holds.
qsizetype BodyLayout::lookahead() const
{
    return std::max<qsizetype>(128, qsizetype(3 * charsPerRow) + 4 * breakContext);
}

qsizetype BodyLayout::regionCount(qsizetype line) const
{
    const qsizetype length = displayLength(line);
    qsizetype count = std::max<qsizetype>(1, (length + regionSize - 1) / regionSize);
    if (count > 1 && regionStart(line, count - 1) >= length)
        --count;
    return count;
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
    if (length <= regionSize)
        return estimate(length);
    const qsizetype full = length / regionSize;
    const qint64 rows = qint64(full) * estimate(regionSize) + (length % regionSize ? estimate(length % regionSize) : 0);
    return int(std::min<qint64>(rows, INT_MAX / 2));
}

qint64 BodyLayout::regionRows(qsizetype line, qsizetype k, const Region &region) const
{
    if (region.complete)
        return qint64(region.starts.size());
    const qsizetype end = k + 1 < regionCount(line) ? regionStart(line, k + 1) : displayLength(line);
    return qint64(region.starts.size()) - 1 + estimate(end - regionStart(line, k) - region.starts.back());
}

int BodyLayout::countRows(qsizetype line, const Wraps &lineWraps) const
{
    qint64 rows = 0;
    for (std::size_t k = 0; k < lineWraps.regions.size(); ++k)
        rows += regionRows(line, qsizetype(k), lineWraps.regions[k]);
    return int(std::min<qint64>(rows, INT_MAX / 2));
}

BodyLayout::Wraps &BodyLayout::wrapsOf(qsizetype line)
{
    auto found = wraps.find(line);
    if (found == wraps.end()) {
        found = wraps.emplace(line, Wraps{}).first;
        found->second.regions.resize(std::size_t(regionCount(line)));
    }
    return found->second;
}

void BodyLayout::recount(qsizetype line)
{
    const auto found = wraps.find(line);
    const int rows = found == wraps.end() ? estimateLine(line) : countRows(line, found->second);
    int &known = lineRows[std::size_t(line)];
    if (rows != known) {
        sums.add(line, rows - known);
        totalRows += rows - known;
        known = rows;
    }
}

bool BodyLayout::extend(qsizetype line, qsizetype regionIndex)
{
    Region &region = wrapsOf(line).regions[std::size_t(regionIndex)];
    if (region.complete)
        return false;
    const qsizetype base = regionStart(line, regionIndex);
    const qsizetype length =
        (regionIndex + 1 < regionCount(line) ? regionStart(line, regionIndex + 1) : displayLength(line)) - base;
    const qsizetype from = region.starts.back();
    const qsizetype left = length - from;
    const qsizetype lineLeft = displayLength(line) - (base + from);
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
        const bool atEnd = reach == left;
        // A row longer than the piece: a wider box or many marks.
        if (!atEnd && found.empty())
            continue;
        region.starts.insert(region.starts.end(), found.begin(), found.end());
        region.complete = atEnd;
        break;
    }
    recount(line);
    return true;
}

void BodyLayout::completeRegion(qsizetype line, qsizetype region)
{
    while (extend(line, region)) {
    }
}

bool BodyLayout::layOutAbove(const Row &row)
{
    if (row.region <= 0 || row.line >= text.lineCount() || row.region >= regionCount(row.line))
        return false;
    return extend(row.line, row.region - 1);
}

void BodyLayout::textChanged(const BodyText::Change &change, qsizetype from)
{
    // The box ends a composition before it changes the text; one left over
    // would stand at a place that may no longer exist.
    if (preeditLine >= 0) {
        wraps.erase(preeditLine);
        seams.clear();
        preedit.clear();
        preeditLine = -1;
        preeditOffset = 0;
    }
    const qsizetype first = change.firstLine;
    if (change.linesRemoved == 0 && change.linesAdded == 0) {
        seams.erase(first);
        const auto found = wraps.find(first);
        if (found != wraps.end()) {
            std::vector<Region> &regions = found->second.regions;
            // Rows break by the text a little after them, and regions begin
            // by the text around their place: rows are kept only well before
            // the change, in a region whose start it cannot move.
            const qsizetype offset = std::max<qsizetype>(
                0, toDisplay(first, from - text.lineStart(first)) - lookahead() - breakContext - 2 * seamSearch);
            const qsizetype count = regionCount(first);
            regions.resize(std::size_t(count));
            const qsizetype k = regionOf(first, offset);
            for (std::size_t later = std::size_t(k + 1); later < regions.size(); ++later)
                regions[later] = Region{};
            // The row before the change may take a character of it.
            Region &region = regions[std::size_t(k)];
            const qsizetype relative = offset - regionStart(first, k);
            const auto row = std::upper_bound(region.starts.begin(), region.starts.end(), relative) - region.starts.begin() - 1;
            region.starts.resize(std::size_t(std::max<qsizetype>(1, row)));
            region.complete = false;
        }
        recount(first);
        return;
    }
    const qsizetype last = first + change.linesRemoved;
    const qsizetype shift = change.linesAdded - change.linesRemoved;
    seams.clear();
    std::unordered_map<qsizetype, Wraps> kept;
    for (auto &[line, lineWraps] : wraps) {
        if (line < first)
            kept.emplace(line, std::move(lineWraps));
        else if (line > last)
            kept.emplace(line + shift, std::move(lineWraps));
    }
    wraps = std::move(kept);
    const auto begin = lineRows.begin() + first;
    lineRows.erase(begin, begin + change.linesRemoved + 1);
    lineRows.insert(lineRows.begin() + first, std::size_t(change.linesAdded + 1), 0);
    for (qsizetype line = first; line <= first + change.linesAdded; ++line)
        lineRows[std::size_t(line)] = estimateLine(line);
    rebuildSums();
}

qint64 BodyLayout::indexOf(const Row &row)
{
    qint64 index = sums.before(row.line);
    const Wraps &lineWraps = wrapsOf(row.line);
    for (qsizetype k = 0; k < row.region; ++k)
        index += regionRows(row.line, k, lineWraps.regions[std::size_t(k)]);
    return index + row.row;
}

BodyLayout::Row BodyLayout::rowAtIndex(qint64 index)
{
    index = std::clamp<qint64>(index, 0, totalRows - 1);
    const qsizetype line = std::min(sums.lineAt(index).first, text.lineCount() - 1);
    index -= sums.before(line);
    const qsizetype regions = regionCount(line);
    for (qsizetype k = 0; k < regions; ++k) {
        Region &region = wrapsOf(line).regions[std::size_t(k)];
        // Regions before the one wanted are passed by their count, estimated
        // or not, so a jump into a long line lays out one region at most.
        const qint64 rows = regionRows(line, k, region);
        if (index >= rows && k + 1 < regions) {
            index -= rows;
            continue;
        }
        while (!region.complete && index >= qint64(region.starts.size()))
            extend(line, k);
        if (index < qint64(region.starts.size()))
            return {line, k, qsizetype(index)};
        index -= qint64(region.starts.size());
    }
    return lastOf(line);
}

BodyLayout::Row BodyLayout::rowOf(qsizetype position, bool upstream)
{
    const qsizetype line = text.lineOf(position);
    return rowOfDisplay(line, toDisplay(line, position - text.lineStart(line)), upstream);
}

BodyLayout::Row BodyLayout::rowOfDisplay(qsizetype line, qsizetype offset, bool upstream)
{
    offset = std::clamp<qsizetype>(offset, 0, displayLength(line));
    const qsizetype k = regionOf(line, offset);
    if (upstream && k > 0 && offset == regionStart(line, k)) {
        completeRegion(line, k - 1);
        return {line, k - 1, qsizetype(wrapsOf(line).regions[std::size_t(k - 1)].starts.size()) - 1};
    }
    const qsizetype relative = offset - regionStart(line, k);
    Region &region = wrapsOf(line).regions[std::size_t(k)];
    while (!region.complete && region.starts.back() <= relative)
        extend(line, k);
    qsizetype row = std::upper_bound(region.starts.begin(), region.starts.end(), relative) - region.starts.begin() - 1;
    if (upstream && row > 0 && region.starts[std::size_t(row)] == relative)
        --row;
    return {line, k, row};
}

BodyLayout::Span BodyLayout::span(const Row &row)
{
    Region &region = wrapsOf(row.line).regions[std::size_t(row.region)];
    while (!region.complete && std::size_t(row.row + 1) >= region.starts.size())
        extend(row.line, row.region);
    const qsizetype base = regionStart(row.line, row.region);
    const qsizetype end = std::size_t(row.row + 1) < region.starts.size()
                              ? base + region.starts[std::size_t(row.row + 1)]
                              : (row.region + 1 < regionCount(row.line) ? regionStart(row.line, row.region + 1)
                                                                        : displayLength(row.line));
    return {base + region.starts[std::size_t(row.row)], end};
}

bool BodyLayout::isLastOfLine(const Row &row)
{
    if (row.region + 1 < regionCount(row.line))
        return false;
    Region &region = wrapsOf(row.line).regions[std::size_t(row.region)];
    while (!region.complete && std::size_t(row.row + 1) >= region.starts.size())
        extend(row.line, row.region);
    return std::size_t(row.row + 1) >= region.starts.size();
}

BodyLayout::Row BodyLayout::next(const Row &row)
{
    // The rows after `row` in its region are laid out before the next region
    // is taken for the next row.
    Region &region = wrapsOf(row.line).regions[std::size_t(row.region)];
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
        return {row.line, row.region - 1,
                qsizetype(wrapsOf(row.line).regions[std::size_t(row.region - 1)].starts.size()) - 1};
    }
    return row.line > 0 ? lastOf(row.line - 1) : row;
}

BodyLayout::Row BodyLayout::existing(const Row &row)
{
    const qsizetype line = std::clamp<qsizetype>(row.line, 0, text.lineCount() - 1);
    if (line != row.line)
        return lastOf(line);
    const qsizetype region = std::clamp<qsizetype>(row.region, 0, regionCount(line) - 1);
    Region &known = wrapsOf(line).regions[std::size_t(region)];
    while (!known.complete && std::size_t(row.row) >= known.starts.size())
        extend(line, region);
    return {line, region, std::min(row.row, qsizetype(known.starts.size()) - 1)};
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
    const qsizetype k = regionCount(line) - 1;
    completeRegion(line, k);
    return {line, k, qsizetype(wrapsOf(line).regions[std::size_t(k)].starts.size()) - 1};
}

std::unique_ptr<QTextLayout> BodyLayout::rowLayout(const Row &row, const QList<QTextLayout::FormatRange> &formats)
{
    const Span extent = span(row);
    auto layout = std::make_unique<QTextLayout>(displayText(row.line, extent.start, extent.end - extent.start), textFont,
                                                device);
    layout->setTextOption(option(row.line, QTextOption::NoWrap));
    layout->setFormats(formats);
    layout->beginLayout();
    QTextLine line = layout->createLine();
    line.setLineWidth(wrapWidth);
    line.setPosition(QPointF(0, fontAscent - line.ascent()));
    layout->endLayout();
    return layout;
}

void BodyLayout::keepOnly(qsizetype firstLine, qsizetype lastLine)
{
    constexpr std::size_t kept = 256;
    constexpr qsizetype margin = 64;
    if (wraps.size() <= kept)
        return;
    std::erase_if(wraps, [&](const auto &entry) {
        return entry.second.regions.size() == 1 && (entry.first < firstLine - margin || entry.first > lastLine + margin);
    });
}

} // namespace zorvik::ui
