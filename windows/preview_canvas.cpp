#include "windows/preview_canvas.h"

#include "core/animation.h"
#include "core/font_values.h"
#include "desktop/fonts.h"
#include "windows/animation_clock.h"
#include "windows/focus_ring.h"
#include "windows/qt_colors.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace zorvik::ui {
namespace {

// The face a page has where its tag names none, as Japanese pages of the
// time were mostly read.
constexpr char pageFace[] = "ＭＳ Ｐゴシック";

QString fromUtf8(const std::string &text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

} // namespace

PreviewCanvas::PreviewCanvas(AnimationClock *clock, QWidget *parent) : QWidget(parent), clock(clock)
{
    setAutoFillBackground(false);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::TabFocus);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    connect(clock, &AnimationClock::ticked, this, &PreviewCanvas::tick);
}

QSize PreviewCanvas::sizeHint() const { return {420, 180}; }

QFont PreviewCanvas::fontFor(const TextStyle &style) const
{
    // Each face of the list that a browser here would find, in the list's
    // order, so that a character the first lacks comes from the next, and
    // then the face a browser takes for Japanese text; the page's own face
    // where none is found.
    QStringList families;
    const auto add = [&](const QString &family) {
        if (!family.isEmpty() && !families.contains(family))
            families << family;
    };
    for (const std::string &face : style.faces)
        add(browserFamily(fromUtf8(face), style.bold, style.italic));
    if (style.generic != GenericFace::none)
        add(browserFamily(style.generic, style.bold, style.italic));
    QFont font = japaneseFont(QString::fromUtf8(pageFace), 12);
    if (!families.isEmpty()) {
        add(browserJapaneseFallback(style.bold, style.italic));
        font.setFamilies(families);
        font.setStyleHint(QFont::AnyStyle);
    }
    font.setPixelSize(font_size_pixels(style.size));
    font.setBold(style.bold);
    font.setItalic(style.italic);
    font.setUnderline(style.underline);
    return font;
}

void PreviewCanvas::setPage(PreviewPage next)
{
    const bool blinked = blinks();
    const bool marqueesChanged = next.marquees != page.marquees;
    page = std::move(next);
    heightFor.reset();
    layOutPage();
    if (marqueesChanged || blinks() != blinked)
        motionStart = clock->now();
    updateGeometry();
    clock->setRunning(moving() && isVisible());
}

bool PreviewCanvas::blinks() const
{
    return std::any_of(laidOut.pieces.begin(), laidOut.pieces.end(), [](const Piece &p) { return p.blink; });
}

bool PreviewCanvas::moving() const { return !laidOut.boxes.empty() || blinks(); }

PreviewCanvas::Layout PreviewCanvas::layOut(int width) const
{
    Layout laid;
    std::vector<Piece> &pieces = laid.pieces;
    std::vector<Line> &lines = laid.lines;
    std::vector<Box> &boxes = laid.boxes;
    lines.assign(1, {});
    boxes.assign(page.marquees.size(), {});
    const int available = std::max(1, width - 2 * margin);
    int x = 0;

    const auto fit = [&](const QFontMetrics &metrics, Line &line) {
        line.ascent = std::max(line.ascent, metrics.ascent());
        line.descent = std::max(line.descent, metrics.descent());
    };
    const auto newLine = [&] {
        lines.push_back({});
        x = 0;
    };

    for (const TextRun &run : page.runs) {
        const QFont font = fontFor(run.style);
        const QFontMetrics metrics(font);
        if (run.line_break) {
            fit(metrics, lines.back());
            newLine();
            fit(metrics, lines.back());
            continue;
        }
        const QColor color = run.style.color ? toQColor(*run.style.color) : QColor(Qt::black);
        const QString text = fromUtf8(run.text);
        const int marquee = run.style.marquee;
        if (marquee >= 0) {
            // A marquee is one line in a box of its own width, placed as a word.
            Box &box = boxes[std::size_t(marquee)];
            if (box.width == 0 && box.contentWidth == 0 && box.ascent == 0) {
                const MarqueeSettings &settings = page.marquees[std::size_t(marquee)];
                box.width = settings.width_is_percent ? int(std::lround(available * settings.width / 100.0))
                                                      : int(std::lround(settings.width));
                if (x > 0 && x + box.width > available)
                    newLine();
                box.line = int(lines.size()) - 1;
                box.x = x;
                x += box.width;
            }
            pieces.push_back({text, font, color, run.style.blink, marquee, box.line, box.contentWidth});
            box.contentWidth += metrics.horizontalAdvance(text);
            box.ascent = std::max(box.ascent, metrics.ascent());
            box.descent = std::max(box.descent, metrics.descent());
            fit(metrics, lines[std::size_t(box.line)]);
            continue;
        }
        // The run's rows, the first in what is left of the line; where its
        // first word does not fit there, the run starts on the next line.
        struct Row {
            qsizetype start, length;
            int advance;
        };
        QTextLayout layout(text, font);
        for (bool fits = false; !fits;) {
            fits = true;
            std::vector<Row> rows;
            layout.beginLayout();
            for (int lineX = x;; lineX = 0) {
                QTextLine textLine = layout.createLine();
                if (!textLine.isValid())
                    break;
                textLine.setLineWidth(std::max(1, available - lineX));
                const int advance = int(std::ceil(textLine.naturalTextWidth()));
                if (lineX > 0 && rows.empty() && advance > available - lineX) {
                    fits = false;
                    break;
                }
                rows.push_back({textLine.textStart(), textLine.textLength(), advance});
            }
            layout.endLayout();
            if (!fits) {
                newLine();
                continue;
            }
            for (std::size_t row = 0; row < rows.size(); ++row) {
                if (row > 0)
                    newLine();
                pieces.push_back({text.mid(rows[row].start, rows[row].length), font, color, run.style.blink, -1,
                                  int(lines.size()) - 1, x});
                fit(metrics, lines.back());
                x += rows[row].advance;
            }
        }
    }
    // What follows the tag goes on after it where a character of the page's
    // own text still fits on the line, as a browser would put it.
    const QFontMetrics following(fontFor({}));
    if (x > 0 && x + following.horizontalAdvance(QChar(0x3042)) > available)
        newLine();
    // An empty last line still has the page's own height.
    if (lines.back().ascent == 0)
        fit(following, lines.back());
    laid.end = {x, int(lines.size()) - 1};

    int top = margin;
    for (Line &line : lines) {
        line.top = top;
        top += line.ascent + line.descent;
    }
    laid.height = top + margin;
    return laid;
}

void PreviewCanvas::layOutPage()
{
    laidOut = layOut(width());
    heightFor = {width(), laidOut.height};
    QStringList rows(qsizetype(laidOut.lines.size()));
    for (const Piece &piece : laidOut.pieces)
        rows[piece.line] += piece.text;
    spoken = rows.join(QLatin1Char('\n')).trimmed();
    setAccessibleDescription(spoken);
    shownStep = -1;
    update();
}

int PreviewCanvas::heightForWidth(int width) const
{
    if (!heightFor || heightFor->first != width)
        heightFor = {width, layOut(width).height};
    return heightFor->second;
}

QPoint PreviewCanvas::continuation() const
{
    const Line &line = laidOut.lines[std::size_t(laidOut.end.y())];
    return {margin + laidOut.end.x(), line.top};
}

QRect PreviewCanvas::marqueeBox(int index) const
{
    const Box &box = laidOut.boxes[std::size_t(index)];
    const Line &line = laidOut.lines[std::size_t(box.line)];
    const int baseline = line.top + line.ascent;
    return {margin + box.x, baseline - box.ascent, box.width, box.ascent + box.descent};
}

void PreviewCanvas::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The lines depend on the width alone: a page given more height below
    // them keeps them.
    if (event->size().width() != event->oldSize().width())
        layOutPage();
}

void PreviewCanvas::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    clock->setRunning(moving());
}

void PreviewCanvas::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    clock->setRunning(false);
}

void PreviewCanvas::tick()
{
    if (!isVisible())
        return;
    const qint64 elapsed = clock->now() - motionStart;
    if (marquee_steps(elapsed) != shownStep || blink_shown(elapsed) != shownBlink)
        update();
}

void PreviewCanvas::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const qint64 elapsed = clock->now() - motionStart;
    shownStep = marquee_steps(elapsed);
    shownBlink = blink_shown(elapsed);

    const QRect shown = event->rect();
    for (const Piece &piece : laidOut.pieces) {
        if (piece.blink && !shownBlink)
            continue;
        const Line &line = laidOut.lines[std::size_t(piece.line)];
        if (line.top > shown.bottom() || line.top + line.ascent + line.descent < shown.top())
            continue;
        const int baseline = line.top + line.ascent;
        painter.save();
        int x = margin + piece.x;
        if (piece.marquee >= 0) {
            const Box &box = laidOut.boxes[std::size_t(piece.marquee)];
            const QRect area = marqueeBox(piece.marquee);
            painter.setClipRect(area);
            x = area.left() + piece.x
                + int(
                    marquee_offset(page.marquees[std::size_t(piece.marquee)], box.width, box.contentWidth, shownStep));
        }
        painter.setFont(piece.font);
        painter.setPen(piece.color);
        painter.drawText(QPoint(x, baseline), piece.text);
        painter.restore();
    }

    // Where whatever follows the tag on the page would go on: after the text,
    // or at the start of the next line after a line break.
    const QPoint at = continuation();
    const Line &last = laidOut.lines[std::size_t(laidOut.end.y())];
    painter.fillRect(QRect(at.x(), at.y(), 1, last.ascent + last.descent), QColor(160, 160, 160));
    // Round the part in view, where the page is taller than its window.
    if (hasFocus())
        drawFocusRing(painter, visibleRegion().boundingRect().adjusted(1, 1, -2, -2));
}

} // namespace zorvik::ui
