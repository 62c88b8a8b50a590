// Where the body box wraps its lines, found only for the lines it shows.
//
// Rows break as in Qt's own text box: at the line-break opportunities of
// Unicode, and anywhere only where a row holds none, each row as long as it
// can be from where the row before ended. A line is cut into regions of about
// `regionSize` characters, and a region is laid out a piece at a time, as far
// as it is looked at: a key, a click or a scroll lays out what is on screen,
// however long the line. Rows not yet laid out are counted by an estimate,
// which the scroll bar follows as it is corrected.
//
// A region begins where a row of the region before begins, so rows reached
// from a line's start are Qt's. A region reached before the one above it is
// laid out begins for now at a break opportunity near its place, found in a
// few hundred characters around it; laying out ahead while the box is idle
// then brings the rows from the line's start down to it, and moves its start
// where they lead. After an edit the rows are laid out again only until they
// meet the rows laid out before, from where on they are the same.
#pragma once

#include "textbox/body_text.h"

#include <QFont>
#include <QTextLayout>

#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

class QPaintDevice;

namespace zorvik::ui {

class BodyLayout {
public:
    static constexpr qsizetype regionSize = 32768;

    // A row: line, region of the line, row of the region.
    struct Row {
        qsizetype line = 0;
        qsizetype region = 0;
        qsizetype row = 0;
        friend bool operator==(const Row &, const Row &) = default;
    };
    // A row's extent in display offsets of its line (see toDisplay).
    struct Span {
        qsizetype start = 0;
        qsizetype end = 0;
    };

    explicit BodyLayout(const BodyText &text);

    void setFont(const QFont &font, QPaintDevice *device);
    void setWidth(int width);
    qreal rowHeight() const { return height; }

    // Text being composed by the input method, shown at `position` without
    // being part of the body; empty ends it.
    void setPreedit(qsizetype position, const QString &text);
    const QString &preeditText() const { return preedit; }
    // Offsets of a line with the preedit, if any, laid in at its place.
    qsizetype toDisplay(qsizetype line, qsizetype offset) const;
    qsizetype fromDisplay(qsizetype line, qsizetype offset) const;
    qsizetype displayLength(qsizetype line) const;
    QString displayText(qsizetype line, qsizetype from, qsizetype length) const;
    Qt::LayoutDirection direction(qsizetype line) const;

    // To be called after every BodyText::replace, with where it began and
    // how much it took out and put in.
    void textChanged(const BodyText::Change &change, qsizetype from, qsizetype removed, qsizetype inserted);

    qint64 rowCount() const { return totalRows; }
    qint64 indexOf(const Row &row);
    Row rowAtIndex(qint64 index);
    Row rowOf(qsizetype position);
    Row rowOfDisplay(qsizetype line, qsizetype offset);
    // The last row that can stand at the top with `rows` rows shown.
    Row lastTop(int rows);
    Span span(const Row &row);
    bool isLastOfLine(const Row &row);
    // Each returns `row` itself at either end of the text.
    Row next(const Row &row);
    Row previous(const Row &row);
    Row firstOf(qsizetype line) const { return {line, 0, 0}; }
    Row lastOf(qsizetype line);

    // One row laid out for painting and hit testing, at x 0 and y 0.
    std::unique_ptr<QTextLayout> rowLayout(const Row &row, const QList<QTextLayout::FormatRange> &formats = {});
    // Hit tests in one row, `x` from the row's left: the caret position
    // nearest `x`; the character whose cell holds it (`onIt`), else the
    // last of the row; and the x of the caret at a body position.
    qsizetype positionInRow(const Row &row, qreal x);
    qsizetype characterInRow(const Row &row, qreal x, bool *onIt);
    qreal xInRow(const Row &row, qsizetype position);

    // What laying out ahead did: nothing was left to do; it laid out a piece;
    // or it moved a region's start, and with it rows of `row`'s line from
    // that region on, so that rows held from that line are to be found again.
    enum class Ahead { Done, LaidOut, Moved };
    // One piece of what `row` and the rows above it need: the region before
    // its own, whose last rows a move up reaches (rows above a region's first
    // are known only once that region is laid out whole), then the regions
    // from the line's start down to its own, until each begins where the
    // rows before it lead.
    Ahead layOutAhead(const Row &row);
    // Whether laying out ahead has nothing left to do for `row`.
    bool isSettled(const Row &row);
    // Characters laid out so far, their lookahead included.
    qint64 laidOut() const { return charactersLaidOut; }

    // Lines beyond these may be forgotten, to be laid out again if shown.
    void keepOnly(qsizetype firstLine, qsizetype lastLine);

private:
    // Sums of rows in steps of log(n): a Fenwick tree, over the rows of each
    // line for the body, over those of each region for a long line.
    class RowSums {
    public:
        void rebuild(const std::vector<int> &rows);
        void add(qsizetype at, qint64 delta);
        qint64 before(qsizetype at) const;
        // The element holding row `index`, and the rows before it.
        std::pair<qsizetype, qint64> lineAt(qint64 index) const;

    private:
        std::vector<qint64> tree{0};
    };

    // In display offsets of the line.
    struct Region {
        qsizetype place = 0; // where it was put; its start is looked for near it
        qsizetype start = 0; // of its first row, once chosen
        bool chosen = false;
        // The start is where the rows of the region before lead (always so
        // for the first region), not a place chosen for now.
        bool linked = false;
        std::vector<qsizetype> starts{0}; // of rows, from the start
        bool complete = false;
        // Rows laid out before an edit or before the start moved, from the
        // start, none before the edit's end: once a new row begins where one
        // of them did, the rest are taken as they are.
        std::vector<qsizetype> earlier;
        bool earlierComplete = false;
    };
    // A line's regions. Places and starts of those from `stepFrom` on lack
    // `step`, so that an edit moves none but those between it and the edit
    // before; the rows of each are summed as they change. A key costs the
    // same however many regions the line has.
    struct Wraps {
        std::vector<Region> regions;
        qsizetype stepFrom = 1;
        qsizetype step = 0;
        std::vector<int> counts; // rows of each region, estimated where not laid out
        RowSums rows;
        qsizetype linkedUpTo = 1; // every region before it is linked
        // Characters a row holds in the regions laid out whole so far.
        qint64 laidCharacters = 0;
        qint64 laidRows = 0;
        double perRow = 0;

        qsizetype size() const { return qsizetype(regions.size()); }
        Region &at(qsizetype k) { return regions[std::size_t(k)]; }
        const Region &at(qsizetype k) const { return regions[std::size_t(k)]; }
        qsizetype placeAt(qsizetype k) const { return at(k).place + (k >= stepFrom ? step : 0); }
        qsizetype startAt(qsizetype k) const { return at(k).start + (k >= stepFrom ? step : 0); }
        // The start once chosen, else the place.
        qsizetype keyAt(qsizetype k) const { return at(k).chosen ? startAt(k) : placeAt(k); }
        void setStart(qsizetype k, qsizetype start);
        void setPlace(qsizetype k, qsizetype place);
        void setLinked(qsizetype k, bool linked);
        void moveStepTo(qsizetype k);
        // The region whose key is the last at or before `offset`.
        qsizetype keyedAt(qsizetype offset) const;
    };

    qsizetype firstUnlinked(Wraps &wraps, qsizetype until);
    qsizetype regionCount(qsizetype line) const;
    qsizetype regionOf(qsizetype line, qsizetype offset);
    qsizetype startOf(qsizetype line, qsizetype region);
    qsizetype chooseStart(qsizetype line, qsizetype region);
    qsizetype endOf(qsizetype line, qsizetype region);
    qsizetype rowEnd(qsizetype line, qsizetype at) const;
    qsizetype lookahead() const;
    int estimate(qsizetype characters) const;
    int estimateLine(qsizetype line) const;
    int regionRows(qsizetype line, const Wraps &wraps, qsizetype k) const;
    void refresh(qsizetype line, Wraps &wraps, qsizetype k);
    void resum(qsizetype line, Wraps &wraps);
    void learn(qsizetype line, Wraps &wraps, qsizetype characters, qsizetype rows);
    int countRows(const Wraps &wraps) const;
    Wraps &wrapsOf(qsizetype line);
    void recount(qsizetype line);
    bool extend(qsizetype line, qsizetype region);
    void completeRegion(qsizetype line, qsizetype region);
    void moveStart(qsizetype line, qsizetype region);
    void lineChanged(qsizetype line, qsizetype from, qsizetype removed, qsizetype inserted);
    void cutAt(qsizetype line, Wraps &wraps, qsizetype keep, qsizetype removedEnd, qsizetype delta);
    void splitAfter(qsizetype line, Wraps &wraps, qsizetype keep);
    void dropLayouts();
    QTextOption option(qsizetype line, QTextOption::WrapMode mode) const;

    const BodyText &text;
    QFont textFont;
    QPaintDevice *device = nullptr;
    int wrapWidth = 1;
    qreal height = 1;
    qreal fontAscent = 0;
    double charsPerRow = 1;

    void rebuildSums();

    std::vector<int> lineRows; // estimated where not laid out
    RowSums sums;              // rows before a line and the line at a row
    qint64 totalRows = 1;
    std::unordered_map<qsizetype, Wraps> wraps;

    qint64 charactersLaidOut = 0;

    QString preedit;
    qsizetype preeditLine = -1;
    qsizetype preeditOffset = 0;
};

} // namespace zorvik::ui
