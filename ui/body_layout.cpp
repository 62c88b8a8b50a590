/*
 * Breaks the lines of the body into rows of the wrap width, running QTextLayout only over text
 * whose rows are asked for and estimating the rest from the average character width. A line is cut
 * into regions that each hold the row starts found so far; extend adds to them piece by piece, and
 * recount passes the line's new count on to lineRows, totalRows and sums. rowAtIndex and indexOf
 * turn an index over the whole body into a Row and back, so an index can shift as estimates give
 * way to real counts. The text must already be changed when textChanged is called.
 */
#include "ui/body_layout.h"

#include <QFontMetricsF>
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

} // namespace

// A Fenwick tree over the row counts, so that one line's count can change, or an index be looked
// up, in logarithmic time. Entry i sums as many lines, ending with line i - 1, as the lowest set
// bit of i says: rows 3, 1, 2 give tree[1] = 3, tree[2] = 4, tree[3] = 2.
void BodyLayout::RowSums::rebuild(const std::vector<int> &rows)
{
    tree.assign(rows.size() + 1, 0);
    for (std::size_t i = 1; i <= rows.size(); ++i) {
        // Entry i is final once the loop reaches it, since its children have smaller indexes, so
        // one pass is enough to hand it up.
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

// The rows of the lines ahead of `line`, itself not counted; passing the number of lines gives the
// total.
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
        // The test is <= because a line whose rows end exactly at `index` lies wholly before it.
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
    // One row for each line stands in until setFont or setWidth brings real estimates.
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
    // An unchanged width keeps the layouts, which saves estimating each line of the body again.
    if (width == wrapWidth)
        return;
    wrapWidth = width;
    dropLayouts();
}

// Throws away the row starts found so far and estimates each line anew, as a new font or width
// moves all wraps. The cost grows with the number of lines, not with their length. charsPerRow
// must be set before the loop, because the estimates divide by it.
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
    // Row starts are offsets in the displayed text, composition included, so they are dropped both
    // for the line that held the old composition and, after the switch, for the line that takes
    // the new one.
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
    forget();
}

// Offsets in the line as stored become offsets as displayed, with the composition in between. With
// three composed characters at offset 5, 5 stays 5, before the composition, and 6 becomes 9.
qsizetype BodyLayout::toDisplay(qsizetype line, qsizetype offset) const
{
    return line == preeditLine && offset > preeditOffset ? offset + preedit.size() : offset;
}

qsizetype BodyLayout::fromDisplay(qsizetype line, qsizetype offset) const
{
    if (line != preeditLine || offset <= preeditOffset)
        return offset;
    // An offset inside the composition has no place in the stored text and falls back to where the
    // composition stands: with three characters at 5, display offsets 6 to 8 give 5 and 9 gives 6.
    return std::max(preeditOffset, offset - preedit.size());
}

qsizetype BodyLayout::displayLength(qsizetype line) const
{
    return text.lineLength(line) + (line == preeditLine ? preedit.size() : 0);
}

// Characters [from, from + length) of the line as displayed, put together from the stored text
// before the composition, the composition, and the stored text after it. With "XY" composed at 2
// in "hello", from 1 and length 4 give "eXYl".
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

// The direction is taken from the start of the line and given to each of its pieces and rows. Laid
// out on their own, they would otherwise each choose one from their own text.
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

// Regions never split a surrogate pair.
qsizetype BodyLayout::regionStart(qsizetype line, qsizetype region) const
{
    qsizetype start = region * regionSize;
    // When the boundary falls between the halves of a pair, the region begins one later and the
    // region before it takes the whole pair.
    if (start > 0 && start < displayLength(line)) {
        const QString around = displayText(line, start - 1, 2);
        if (around.at(0).isHighSurrogate() && around.at(1).isLowSurrogate())
            ++start;
    }
    return start;
}

// At least 1, so an empty line still has a region and a row.
qsizetype BodyLayout::regionCount(qsizetype line) const
{
    const qsizetype length = displayLength(line);
    qsizetype count = std::max<qsizetype>(1, (length + regionSize - 1) / regionSize);
    // A pair across the last boundary can leave the last region empty: a line of regionSize + 1
    // characters ending in such a pair has one region, not two.
    if (count > 1 && regionStart(line, count - 1) >= length)
        --count;
    return count;
}

int BodyLayout::estimate(qsizetype characters) const
{
    if (characters <= 0)
        return 1;
    // At 80 characters a row, 100 characters count as 2 rows. The cap keeps the difference of two
    // counts within an int.
    return int(std::min<double>(INT_MAX / 2, std::max(1.0, std::ceil(double(characters) / charsPerRow))));
}

int BodyLayout::estimateLine(qsizetype line) const
{
    const qsizetype length = displayLength(line);
    if (length <= regionSize)
        return estimate(length);
    // Each region starts a row of its own, so regions are rounded up one by one, as regionRows
    // does for those not yet laid out.
    const qsizetype full = length / regionSize;
    const qint64 rows = qint64(full) * estimate(regionSize) + (length % regionSize ? estimate(length % regionSize) : 0);
    return int(std::min<qint64>(rows, INT_MAX / 2));
}

// The rows of a region, exact once it is complete. Until then the last known start opens the part
// not laid out, so the rows before it are counted and the rest is estimated: starts 0, 90, 180 in
// a region of 1000 at 80 a row give 2 + 11 = 13.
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

// Finds or makes the line's entry, with a slot for each region. References into the map stay good
// when other lines are added, so callers may hold a Region across extend, but not an iterator into
// its starts, which extend may move.
BodyLayout::Wraps &BodyLayout::wrapsOf(qsizetype line)
{
    auto found = wraps.find(line);
    if (found == wraps.end()) {
        found = wraps.emplace(line, Wraps{}).first;
        found->second.regions.resize(std::size_t(regionCount(line)));
    }
    return found->second;
}

// Must follow a change to a line's wraps, so that lineRows, totalRows and sums agree. It passes on
// only the difference, without a rebuild.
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

// Lays out one more piece of a region from its last known row start, and returns false when
// nothing is left. A call that returns true has added at least one start or completed the region,
// so loops over it come to an end.
bool BodyLayout::extend(qsizetype line, qsizetype regionIndex)
{
    Region &region = wrapsOf(line).regions[std::size_t(regionIndex)];
    if (region.complete)
        return false;
    const qsizetype base = regionStart(line, regionIndex);
    const qsizetype length =
        (regionIndex + 1 < regionCount(line) ? regionStart(line, regionIndex + 1) : displayLength(line)) - base;
    const qsizetype from = region.starts.back();
    const QTextOption wrapping = option(line, QTextOption::WrapAnywhere);
    // The last row of a piece may be cut short by the piece's end, but its start is right, and the
    // next call lays it out again from there. A piece that yields no second row says nothing about
    // where the first one ends, so it is doubled.
    for (qsizetype piece = pieceSize;; piece *= 2) {
        const qsizetype size = std::min(piece, length - from);
        const bool atEnd = from + size == length;
        QTextLayout layout(displayText(line, base + from, size), textFont, device);
        layout.setTextOption(wrapping);
        std::vector<qsizetype> found;
        layout.beginLayout();
        for (QTextLine row = layout.createLine(); row.isValid(); row = layout.createLine()) {
            row.setLineWidth(wrapWidth);
            // The row at 0 begins at `from`, which is in the list already.
            if (row.textStart() > 0)
                found.push_back(from + row.textStart());
        }
        layout.endLayout();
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

void BodyLayout::textChanged(const BodyText::Change &change, qsizetype from)
{
    // The box ends a composition before it changes the text; one left over
    // would stand at a place that may no longer exist.
    if (preeditLine >= 0) {
        wraps.erase(preeditLine);
        preedit.clear();
        preeditLine = -1;
        preeditOffset = 0;
    }
    const qsizetype first = change.firstLine;
    if (change.linesRemoved == 0 && change.linesAdded == 0) {
        const auto found = wraps.find(first);
        if (found != wraps.end()) {
            std::vector<Region> &regions = found->second.regions;
            const qsizetype offset = toDisplay(first, from - text.lineStart(first));
            const qsizetype count = regionCount(first);
            regions.resize(std::size_t(count));
            // Erasing at the end of a line can leave the offset on the boundary after the last
            // region, hence the limit.
            qsizetype k = std::min(offset / regionSize, count - 1);
            if (k > 0 && offset < regionStart(first, k))
                --k;
            // Text after the change has moved against the fixed region boundaries, so later
            // regions start over. Those before it keep their rows, since no row runs across a
            // boundary.
            for (std::size_t later = std::size_t(k + 1); later < regions.size(); ++later)
                regions[later] = Region{};
            // The row before the change may take a character of it.
            Region &region = regions[std::size_t(k)];
            const qsizetype relative = offset - regionStart(first, k);
            const auto row = std::upper_bound(region.starts.begin(), region.starts.end(), relative) - region.starts.begin() - 1;
            // Drops the start of the changed row and those after it, so layout resumes from the
            // row before. With starts 0, 90, 180, 270 and a change at 200, the row is 2, and 0 and
            // 90 stay.
            region.starts.resize(std::size_t(std::max<qsizetype>(1, row)));
            region.complete = false;
        }
        recount(first);
        return;
    }
    // The counts are of line breaks, so one more line than that is touched on either side.
    // Removing 2 and adding 1 replaces lines first to first + 2 by first and first + 1, and later
    // lines move up by one.
    const qsizetype last = first + change.linesRemoved;
    const qsizetype shift = change.linesAdded - change.linesRemoved;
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

// Counts as rowAtIndex does, estimates included, and lays nothing out.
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
        // Lays out only until the wanted row is known. If the region proves to have fewer rows
        // than estimated, what is left of the index carries on into the next region, or ends at
        // the line's last row.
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

// The row that holds a display offset. An offset at a wrap belongs to both the end of one row and
// the start of the next; `upstream` chooses the upper one, also across a region boundary.
BodyLayout::Row BodyLayout::rowOfDisplay(qsizetype line, qsizetype offset, bool upstream)
{
    offset = std::clamp<qsizetype>(offset, 0, displayLength(line));
    const qsizetype count = regionCount(line);
    qsizetype k = std::min(offset / regionSize, count - 1);
    if (k > 0 && offset < regionStart(line, k))
        --k;
    if (upstream && k > 0 && offset == regionStart(line, k)) {
        completeRegion(line, k - 1);
        return {line, k - 1, qsizetype(wrapsOf(line).regions[std::size_t(k - 1)].starts.size()) - 1};
    }
    const qsizetype relative = offset - regionStart(line, k);
    Region &region = wrapsOf(line).regions[std::size_t(k)];
    // The last known start may open many rows not yet laid out, so a start beyond the offset is
    // needed before its row is certain: with starts 0, 90, 180 and offset 200, layout goes on.
    while (!region.complete && region.starts.back() <= relative)
        extend(line, k);
    qsizetype row = std::upper_bound(region.starts.begin(), region.starts.end(), relative) - region.starts.begin() - 1;
    if (upstream && row > 0 && region.starts[std::size_t(row)] == relative)
        --row;
    return {line, k, row};
}

// The row's [start, end) in display offsets of its line. The end is the next row's start, so that
// row is looked for first, then the next region, then the end of the line.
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

// Returns `row` itself at the end of the body, as previous does at its start.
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
        // The last row of the region before is known only once that region is laid out to its end.
        completeRegion(row.line, row.region - 1);
        return {row.line, row.region - 1,
                qsizetype(wrapsOf(row.line).regions[std::size_t(row.region - 1)].starts.size()) - 1};
    }
    return row.line > 0 ? lastOf(row.line - 1) : row;
}

// Fits a Row kept from before a change to the rows there are now, as its line, region or row
// number may be gone. A line past the end gives the last row of the body.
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

// The top row that puts the body's last row at the bottom of a view of `rows` rows. It walks back
// over real rows, not estimates, and stays at the first row when the body is shorter.
BodyLayout::Row BodyLayout::lastTop(int rows)
{
    Row top = lastOf(text.lineCount() - 1);
    for (int i = 1; i < rows; ++i)
        top = previous(top);
    return top;
}

// Completes only the last region, so the end of a very long line is reached without laying out the
// rest.
BodyLayout::Row BodyLayout::lastOf(qsizetype line)
{
    const qsizetype k = regionCount(line) - 1;
    completeRegion(line, k);
    return {line, k, qsizetype(wrapsOf(line).regions[std::size_t(k)].starts.size()) - 1};
}

// Lays out a single row by itself, ready to draw or measure. Offsets in `formats` and in the
// result count from the start of the row, not of the line.
std::unique_ptr<QTextLayout> BodyLayout::rowLayout(const Row &row, const QList<QTextLayout::FormatRange> &formats)
{
    const Span extent = span(row);
    auto layout = std::make_unique<QTextLayout>(displayText(row.line, extent.start, extent.end - extent.start), textFont,
                                                device);
    // span has settled where the row ends, and only one line is created, so text wrapped off it
    // here would be lost.
    layout->setTextOption(option(row.line, QTextOption::NoWrap));
    layout->setFormats(formats);
    layout->beginLayout();
    QTextLine line = layout->createLine();
    line.setLineWidth(wrapWidth);
    // Puts the baseline at fontAscent whatever fonts the row falls back on: with 12 for the font
    // and 15 for the line, the line moves up by 3.
    line.setPosition(QPointF(0, fontAscent - line.ascent()));
    layout->endLayout();
    return layout;
}

// Bounds the memory held for short lines scrolled past. Lines of several regions stay, as they
// cost more to lay out again. lineRows is left alone, so the total and the indexes do not move.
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
