// What the body box does with its input, apart from the widget: keys by the
// key map, clicks and drags of the mouse, the input method's composition, a
// drag of the selection and a drop, the clipboards and a paste that comes in
// pieces. It owns the editing model and its rows, and asks its view only
// what a widget knows: where a point falls in the text, how the view
// scrolls, and the clipboard and the drag themselves. Tests drive it with
// synthetic events and no window.
#pragma once

#include "desktop/pasted_text.h"
#include "textbox/body_layout.h"
#include "textbox/body_model.h"

#include <QBasicTimer>
#include <QClipboard>
#include <QList>
#include <QMimeData>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QTextLayout>
#include <QVariant>

#include <deque>
#include <functional>
#include <optional>

class QDropEvent;
class QInputMethodEvent;
class QKeyEvent;
class QMouseEvent;

namespace zorvik::ui {

// Text offered to another program, on the primary selection or in a drag:
// the pieces of the body it was made of, put together only when a client
// asks for them. They never change, so the offer stands whatever is typed
// afterwards.
class BodyTextOffer final : public QMimeData {
public:
    explicit BodyTextOffer(BodyText::Span offered) : offered(std::move(offered)) {}

    const BodyText::Span &pieces() const { return offered; }
    QStringList formats() const override { return {QStringLiteral("text/plain")}; }

protected:
    QVariant retrieveData(const QString &type, QMetaType) const override;

private:
    BodyText::Span offered;
};

class BodyControl final : public QObject, private BodyModel::Listener {
    Q_OBJECT
public:
    // The widget that shows the control, as the control sees it. Points are
    // those of the events the control is given.
    class View {
    public:
        // Where a point falls: the caret position a click there gives; the
        // character whose cell holds it (`onIt`), else the last of its row.
        virtual qsizetype positionAt(QPoint point) = 0;
        virtual qsizetype characterAt(QPoint point, bool *onIt) = 0;
        // Across the view, where the caret at `position` stands.
        virtual qreal caretX(qsizetype position) = 0;

        // A selection dragged to `point`: the view scrolls while the point
        // is past its top or bottom. Returns the point held within the view.
        virtual QPoint selectionDraggedTo(QPoint point) = 0;
        // Scrolls a page down or up; returns the rows a page holds.
        virtual int scrollPage(bool down) = 0;
        // Scrolls to the cursor's row and draws it.
        virtual void showCursor() = 0;

        // Every change of the text, before and after it; every move of the
        // cursor or the anchor that changed no text.
        virtual void aboutToReplace(qsizetype from, qsizetype to) = 0;
        virtual void replaced(const BodyModel::Replacement &change) = 0;
        virtual void cursorMoved(qsizetype cursorBefore, qsizetype anchorBefore) = 0;
        // Runs `change`, which lays the rows of the composition's line out
        // anew, keeping the view's top row.
        virtual void relayOut(const std::function<void()> &change) = 0;

        // The clipboard, and the primary selection where there is one. A
        // reading is a child of `context`; see clipboardText.
        virtual void putOnClipboard(const QString &text) = 0;
        virtual QObject *readClipboard(QClipboard::Mode mode, QObject *context,
                                       std::function<void(PastedText)> done) = 0;
        virtual bool hasPrimarySelection() = 0;
        // Takes `offer`.
        virtual void offerSelection(QMimeData *offer) = 0;
        // A paste waits for its text, then has it, or stopped for `why`.
        virtual void pasteBegun() = 0;
        virtual void pasteEnded(PastedText::Stop why) = 0;
        // Drags `data` (taken) until it is dropped; what the drop did.
        virtual Qt::DropAction drag(QMimeData *data) = 0;
        // The focus, for a drop.
        virtual void takeFocus() = 0;
        // Sends an event held during a paste to the widget again.
        virtual void resend(QEvent *event) = 0;

    protected:
        ~View() = default;
    };

    explicit BodyControl(View &view);
    ~BodyControl() override;

    const BodyModel &model() const { return editing; }
    // Laid out lazily, also by const queries of the view.
    BodyLayout &layout() const { return rows; }

    // Keys, the mouse, the input method, a drag coming in or a drop, the
    // focus leaving; the view's, in its coordinates. Whether the control took
    // the event (a key, or a key before any shortcut: accepted).
    bool processEvent(QEvent *event);
    // Keys and the input method's text that come while a paste is under way
    // are held and sent again once it is in, so that what is typed after a
    // paste follows it. Whether `event` was held.
    bool holdForPaste(QEvent *event);
    // What the input method asks of the text; nullopt for what the view
    // answers.
    std::optional<QVariant> inputMethodQuery(Qt::InputMethodQuery query) const;

    // The row the cursor is shown in, the composition's caret included.
    BodyLayout::Row cursorRow() const;
    // The input method's caret in its composition, its visibility and the
    // formats it gave the composed text.
    int preeditCursor() const { return composingAt; }
    bool preeditCursorVisible() const { return composingCaretShown; }
    const QList<QTextLayout::FormatRange> &preeditFormats() const { return composedFormats; }

    // Replaces the body; no undo.
    void setPlainText(const QString &text);
    void setCursorPosition(qsizetype position, bool keepAnchor = false);
    void setSelection(qsizetype anchorAt, qsizetype cursorAt);
    // An edit by assistive technology, which leaves the user's cursor and
    // selection where they were, shifted by the edit.
    void replaceKeepingCursor(qsizetype from, qsizetype to, const QString &text);

    void selectAll();
    void copy();
    void cut();
    void paste();
    void eraseSelection();
    // Runs `step` once the text of a paste under way is in and what was held
    // for it has run, at once when none is.
    void afterPaste(std::function<void()> step);
    void undo();
    void redo();

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    // What a drag with the button held selects by: after a double click
    // whole words, after a triple click whole lines.
    enum class Unit { Characters, Words, Lines };

    void aboutToReplace(qsizetype from, qsizetype to) override;
    void replaced(const BodyModel::Replacement &change) override;

    bool takesBeforeShortcuts(const QKeyEvent *event) const;
    bool keyPress(QKeyEvent *event);
    void inputMethod(QInputMethodEvent *event);
    void mousePress(QMouseEvent *event);
    void mouseDoubleClick(QMouseEvent *event);
    void mouseMove(QMouseEvent *event);
    void mouseRelease(QMouseEvent *event);
    void drop(QDropEvent *event);

    void pasteFrom(QClipboard::Mode mode);
    void pasteArrived(const PastedText &pasted);
    void eraseTo(qsizetype position, BodyModel::EditKind kind = BodyModel::EditKind::Erasing);
    void eraseToLineEnd();
    void moveCursor(qsizetype position, bool keepAnchor);
    void select(qsizetype anchorAt, qsizetype cursorAt);
    template <class Place>
    void placeCursor(Place place);
    void verticalMove(qsizetype rowsToGo, bool keepAnchor);
    qsizetype rowStartOrEnd(bool end);
    void extendByUnit(QPoint point);
    void extendByWords(qsizetype position, int x);
    bool pressedOnSelection(QPoint point);
    void startDrag();
    void showPreedit(const QString &text);
    template <class Edit>
    void keepingComposition(Edit edit);
    void commitPreedit();
    void offerSelection();

    View &view;
    BodyModel editing;
    mutable BodyLayout rows;
    qreal wantedX = -1; // kept through Up and Down

    int composingAt = 0;
    bool composingCaretShown = true;
    QList<QTextLayout::FormatRange> composedFormats;

    QBasicTimer tripleClickTimer;
    QPoint tripleClickPoint;
    bool selecting = false;
    Unit unit = Unit::Characters;
    BodyModel::Range firstUnit; // the word or line clicked
    bool dragPending = false;   // pressed in the selection, not yet moved
    QPoint pressPoint;
    bool dragging = false; // a drag of the selection is under way
    bool droppedOnItself = false;
    QPointer<QObject> pasteUnderWay;
    std::deque<std::function<void()>> heldForPaste;
};

} // namespace zorvik::ui
