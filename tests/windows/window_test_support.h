// Shared by the window tests: the program's style, controls found by name
// (the main window's among them), and the clipboard.
#pragma once

#include "desktop/fonts.h"
#include "desktop/program_look.h"
#include "textbox/body_edit.h"
#include "windows/accessibility_factory.h"
#include "windows/animation_clock.h"
#include "windows/check_box.h"
#include "windows/color_button.h"
#include "windows/main_window.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <cstdlib>

namespace zorvik::test {

inline QString clipboardText() { return QGuiApplication::clipboard()->text(); }

// Deletes dialogs discarded by their close box, as the event loop would.
inline void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

inline QString utf8(const char *text) { return QString::fromUtf8(text); }

// The preview shows the tag of `frame` around the whole of `body`, given as
// the main window gives it: the body's start and its length.
inline void showTag(ui::PreviewWindow &preview, const TagFrame &frame, QStringView body)
{
    preview.showTag(frame, body.first(std::min(body.size(), ui::PreviewWindow::bodyShown + 1)), body.size());
}

// A window's control by its object name. A missing or mistyped control ends
// the test program at once, naming it.
template <class T>
T *child(const QWidget *window, const char *name)
{
    T *found = window->findChild<T *>(QLatin1String(name));
    if (!found) {
        qCritical("%s has no %s named %s", window->metaObject()->className(), T::staticMetaObject.className(), name);
        std::abort();
    }
    return found;
}

// The main window's controls.
inline ui::ColorButton *colorButton(const ui::MainWindow &w) { return child<ui::ColorButton>(&w, "colorButton"); }
inline ui::CheckBox *boldButton(const ui::MainWindow &w) { return child<ui::CheckBox>(&w, "boldButton"); }
inline ui::CheckBox *italicButton(const ui::MainWindow &w) { return child<ui::CheckBox>(&w, "italicButton"); }
inline ui::CheckBox *underlineButton(const ui::MainWindow &w) { return child<ui::CheckBox>(&w, "underlineButton"); }
inline ui::CheckBox *lineBreakBox(const ui::MainWindow &w) { return child<ui::CheckBox>(&w, "lineBreakBox"); }
inline QComboBox *faceBox(const ui::MainWindow &w) { return child<QComboBox>(&w, "faceBox"); }
inline QComboBox *sizeBox(const ui::MainWindow &w) { return child<QComboBox>(&w, "sizeBox"); }
inline ui::BodyEdit *bodyEdit(const ui::MainWindow &w) { return child<ui::BodyEdit>(&w, "bodyEdit"); }
inline QPushButton *makeTagButton(const ui::MainWindow &w) { return child<QPushButton>(&w, "makeTagButton"); }
inline QPushButton *motionButton(const ui::MainWindow &w) { return child<QPushButton>(&w, "motionButton"); }
inline QPushButton *resetButton(const ui::MainWindow &w) { return child<QPushButton>(&w, "resetButton"); }

// The object names of the controls the focus visits from the focused one on,
// `steps` presses of Tab (or Shift+Tab) long. An editable combo box counts
// as itself, though its line edit holds the focus.
inline QStringList focusWalk(int steps, bool backwards = false)
{
    const auto focused = [] {
        QWidget *focus = QApplication::focusWidget();
        if (focus && qobject_cast<QComboBox *>(focus->parentWidget()))
            focus = focus->parentWidget();
        return focus ? focus->objectName() : QStringLiteral("(nothing)");
    };
    QStringList visited{focused()};
    for (int step = 0; step < steps; ++step) {
        QWidget *focus = QApplication::focusWidget();
        if (!focus)
            break;
        QTest::keyClick(focus, Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
        visited << focused();
    }
    return visited;
}

// The right-most point of `control`, half-way down, that its window shows
// (another control may stand over its end), in the control's coordinates.
inline QPoint visibleRightEnd(const QWidget *control)
{
    const QWidget *window = control->window();
    for (int x = control->width() - 1; x >= 0; --x) {
        const QPoint at(x, control->height() / 2);
        const QWidget *shown = window->childAt(control->mapTo(window, at));
        if (shown == control || control->isAncestorOf(shown))
            return at;
    }
    return {};
}

inline QStringList reversed(QStringList names)
{
    std::reverse(names.begin(), names.end());
    return names;
}

// Where `part` of `bar` lies, in the bar's own coordinates, as it stands now.
inline QRect scrollBarPart(const QScrollBar *bar, QStyle::SubControl part)
{
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.subControls = QStyle::SC_All;
    option.orientation = bar->orientation();
    if (bar->orientation() == Qt::Horizontal)
        option.state |= QStyle::State_Horizontal;
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar);
}

// A clock the test moves by hand, from one second on.
class TestClock : public ui::AnimationClock {
public:
    qint64 now() const override { return time; }
    void setRunning(bool on) override { running = on; }
    void advance(qint64 ms)
    {
        time += ms;
        Q_EMIT ticked();
    }
    qint64 time = 1000;
    bool running = false;
};

} // namespace zorvik::test
