// The body text box, the view of a BodyControl: it paints, scrolls, and
// forwards keys, the mouse, drags and the input method to the control,
// which edits the model. It lays out only the rows it shows, so a body of
// tens of megabytes, in a million lines or in one, stays quick to type in; a
// paste is read as it comes and taken in whole, without a copy.
#pragma once

#include "textbox/body_control.h"
#include "textbox/body_layout.h"
#include "textbox/body_model.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QElapsedTimer>

#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

class QMenu;

namespace zorvik::ui {

class PasteNote;

class BodyEdit : public QAbstractScrollArea, private BodyControl::View {
    Q_OBJECT
public:
    explicit BodyEdit(QWidget *parent = nullptr);
    ~BodyEdit() override;

    // The body as typed, every line break a line feed; put together from
    // its pieces, shared where it is one.
    QString body() const { return editing.body(); }
    // Replaces the body; no undo.
    void setPlainText(const QString &text);

    // The body as the UTF-16 units of its pieces, in order, for a caller that
    // converts it once without joining it first; valid until the next edit.
    std::vector<std::u16string_view> bodyPieces() const;

    qsizetype cursorPosition() const { return editing.cursor(); }
    qsizetype anchorPosition() const { return editing.anchor(); }
    void setCursorPosition(qsizetype position, bool keepAnchor = false);
    void setSelection(qsizetype anchorAt, qsizetype cursorAt);
    bool hasSelection() const { return editing.hasSelection(); }
    QString selectedText() const { return editing.selectedText(); }
    bool isUndoAvailable() const { return editing.isUndoAvailable(); }
    bool isRedoAvailable() const { return editing.isRedoAvailable(); }
    const BodyText &text() const { return editing.text(); }
    const BodyModel &model() const { return editing; }
    // The rows, as far as they are laid out.
    const BodyLayout &rows() const { return layout; }
    // Whether rows are still laid out ahead while the box is idle.
    bool laysOutAhead() const { return layoutAheadTimer.isActive(); }
    // An edit by assistive technology, which leaves the user's cursor and
    // selection where they were, shifted by the edit.
    void replaceKeepingCursor(qsizetype from, qsizetype to, const QString &text);

    // In viewport coordinates; for the input method and accessibility.
    QRect characterRect(qsizetype position) const;
    QRect caretRect(qsizetype position) const;
    qsizetype positionAt(QPoint point) override;
    void ensureVisible(qsizetype position);
    // The row on screen that holds `position`, as [start, end) of the body;
    // the last row of a line ends after its line feed.
    std::pair<qsizetype, qsizetype> rowBounds(qsizetype position);

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

public Q_SLOTS:
    void clear();
    void selectAll();
    void copy();
    void cut();
    void paste();
    // Runs `step` once the text of a paste under way is in and what was held
    // for it has run, at once when none is: a step that reads the body, such
    // as making the tag, then sees the paste, as after a paste that took no
    // time.
    void afterPaste(std::function<void()> step);
    void undo();
    void redo();

Q_SIGNALS:
    // The body changed, by the user or by the program.
    void edited();

protected:
    bool event(QEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // BodyControl::View
    qsizetype characterAt(QPoint point, bool *onIt) override;
    qreal caretX(qsizetype position) override;
    QPoint selectionDraggedTo(QPoint point) override;
    int scrollPage(bool down) override;
    void showCursor() override;
    void aboutToReplace(qsizetype from, qsizetype to) override;
    void replaced(const BodyModel::Replacement &change) override;
    void cursorMoved(qsizetype cursorBefore, qsizetype anchorBefore) override;
    void relayOut(const std::function<void()> &change) override;
    void putOnClipboard(const QString &text) override;
    QObject *readClipboard(QClipboard::Mode mode, QObject *context, std::function<void(PastedText)> done) override;
    bool hasPrimarySelection() override;
    void offerSelection(QMimeData *offer) override;
    void pasteBegun() override;
    void pasteEnded(PastedText::Stop why) override;
    Qt::DropAction drag(QMimeData *data) override;
    void takeFocus() override;
    void resend(QEvent *event) override;

    void forward(QEvent *event) { control.processEvent(event); }
    std::optional<BodyLayout::Row> rowAtHeight(int y) const;
    QRect cell(qsizetype position, bool caret) const;
    BodyLayout::Row cursorRow() const { return control.cursorRow(); }
    int visibleRows() const;
    int paintedRows() const;
    struct ShownRow {
        qsizetype line;
        qsizetype start;
        qsizetype end;
        friend bool operator==(const ShownRow &, const ShownRow &) = default;
    };
    std::vector<ShownRow> shownRows() const;
    void layOutAhead();
    int topMargin() const;
    // The body position at the top of the view; kept through a relayout.
    qsizetype topPosition() const;
    template <class Relayout>
    void keepingTop(Relayout relayout);
    void updateScrollBar();
    // The range and place of the scroll bar; the last row on screen.
    BodyLayout::Row showRowCount();
    void showCursorRow();
    void restartBlink();
    // Where a drag coming in would drop, drawn as a caret; the view scrolls
    // near its top and bottom.
    void showDropAt(QPoint point);
    void hideDrop();
    void notifyAccessibility(qsizetype from, const QString &removed, const QString &inserted, bool hadSelection);
    QMenu *createContextMenu();

    BodyControl control;
    // The control's, which the view draws.
    const BodyModel &editing;
    BodyLayout &layout;
    mutable BodyLayout::Row top;
    std::vector<ShownRow> drawnRows; // as last painted
    int shownValue = 0;              // of the scroll bar, for top
    qsizetype topBeforeEdit = 0;
    QString removedForAccessibility;

    QBasicTimer blinkTimer;
    // Lays out, while the box is idle, the region above the cursor's or the
    // top row's, which a move up would otherwise wait for, and the rows from
    // a long line's start down to those on screen; held back for a moment
    // after input.
    QBasicTimer layoutAheadTimer;
    QElapsedTimer lastInput;
    bool aheadHeldBack = false;
    bool cursorShown = false;
    QBasicTimer dragScrollTimer;
    qsizetype dropCaret = -1;
    QPoint dropPoint;
    QBasicTimer dropScrollTimer;
    PasteNote *pasteNote = nullptr;
};

} // namespace zorvik::ui
