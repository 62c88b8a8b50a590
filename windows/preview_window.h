// The preview window: the tag as a browser of its time draws it, scrolled
// where it is taller than the window, a note where it blinks, and the tag's
// HTML text beneath, selectable. It is shown beside the main window,
// never takes the focus when it opens, and follows every change the main
// window reports.
#pragma once

#include "core/tag.h"

#include <QString>
#include <QStringView>
#include <QWidget>

class QLabel;
class QScrollArea;

namespace zorvik::ui {

class AnimationClock;
class HtmlPane;
class PreviewCanvas;

class PreviewWindow : public QWidget {
    Q_OBJECT
public:
    // Of a longer body only its start is read and shown: more would lie below
    // the drawing and cost every key press its length.
    static constexpr qsizetype bodyShown = 2000;

    // Without a clock it runs one from a timer.
    explicit PreviewWindow(AnimationClock *clock = nullptr, QWidget *parent = nullptr);
    ~PreviewWindow() override;

    // The tag frame.before + body + frame.after, as make_tag gives it, from
    // the body's start alone (at least bodyShown + 1 units of it, where it
    // is longer) and its length, so that a body held in pieces is never
    // joined for the preview.
    void showTag(const TagFrame &frame, QStringView start, qsizetype bodySize);

    PreviewCanvas *canvas() const { return drawing; }
    QString htmlText() const;
    // Shown while the tag blinks: today's browsers draw BLINK still.
    QLabel *blinkNote() const { return note; }

    // Opens without taking the focus, under any window manager; a click
    // gives it the focus afterwards, as any window.
    void setVisible(bool visible) override;

Q_SIGNALS:
    void shownChanged(bool shown);
    // Escape or Ctrl+P while it had the focus.
    void closedByKey();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    AnimationClock *clock;
    QScrollArea *page = nullptr;
    PreviewCanvas *drawing = nullptr;
    QLabel *note = nullptr;
    HtmlPane *html = nullptr;
};

} // namespace zorvik::ui
