// The drawing of the preview: the page a browser of the time shows for the
// tag, laid out in lines on a white page, with its blinking text and
// marquees moving by an AnimationClock.
#pragma once

#include "core/preview.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

#include <optional>
#include <utility>
#include <vector>

namespace zorvik::ui {

class AnimationClock;

class PreviewCanvas : public QWidget {
    Q_OBJECT
public:
    // A page margin as browsers keep one.
    static constexpr int margin = 8;

    explicit PreviewCanvas(AnimationClock *clock, QWidget *parent = nullptr);

    // Shows `page`; its blink and marquees start again when they differ from
    // the last page's.
    void setPage(PreviewPage page);

    // The shown text as a screen reader reads it: line by line.
    QString plainText() const { return spoken; }
    // Whether the page blinks somewhere.
    bool blinks() const;
    // Where the text that follows the tag would continue (its top left), in
    // widget coordinates: after the tag where a character still fits on its
    // line, else at the start of the next.
    QPoint continuation() const;
    // A marquee's box in widget coordinates, and the width of its text.
    QRect marqueeBox(int index) const;
    int marqueeContentWidth(int index) const { return laidOut.boxes[std::size_t(index)].contentWidth; }

    // The whole page is laid out, however long; it is as high as its lines.
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    struct Piece {
        QString text;
        QFont font;
        QColor color;
        bool blink = false;
        int marquee = -1; // its x is then within the marquee's content
        int line = 0;
        int x = 0;
    };
    struct Line {
        int top = 0;
        int ascent = 0;
        int descent = 0;
    };
    struct Box {
        int line = 0;
        int x = 0;
        int width = 0;
        int contentWidth = 0;
        int ascent = 0;
        int descent = 0;
    };

    struct Layout {
        std::vector<Piece> pieces;
        std::vector<Line> lines;
        std::vector<Box> boxes;
        QPoint end; // line and x where the text after the tag goes on
        int height = 0;
    };

    Layout layOut(int width) const;
    void layOutPage();
    QFont fontFor(const TextStyle &style) const;
    bool moving() const;
    void tick();

    AnimationClock *clock;
    PreviewPage page;
    Layout laidOut;
    mutable std::optional<std::pair<int, int>> heightFor; // a width and the height the page takes at it
    QString spoken;
    qint64 motionStart = 0;
    long long shownStep = -1;
    bool shownBlink = true;
};

} // namespace zorvik::ui
