// The body text box. It holds the body as one string and lays out only the
// rows it shows, so a body of tens of megabytes, in a million lines or in
// one, pastes about as fast as it is read and stays quick to type in.
#pragma once

#include "ui/body_layout.h"
#include "ui/body_text.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QByteArray>
#include <QClipboard>
#include <QPointer>

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

class QMenu;
class QMimeData;

namespace zorvik::ui {

class SelectionOffer;

class BodyEdit : public QAbstractScrollArea {
    Q_OBJECT
public:
    // An insert of at least this many characters is not kept for undo: the
    // history before it is dropped rather than held beside a second copy.
    static constexpr qsizetype undoLimit = qsizetype(1) << 20;

    explicit BodyEdit(QWidget *parent = nullptr);
    ~BodyEdit() override;

    // The body as typed, every line break a line feed.
    const QString &body() const { return content.text(); }
    // Replaces the body; no undo.
    void setPlainText(const QString &text);

    // `before` + the body in UTF-8 + `after`, converted once into the array
    // it is returned in.
    QByteArray bodyUtf8Between(std::string_view before, std::string_view after) const;

    // Inserts `text` at the cursor, replacing the selection, as a paste does.
    void insertPlainText(const QString &text);

    qsizetype cursorPosition() const { return cursor; }
    qsizetype anchorPosition() const { return anchor; }
    void setCursorPosition(qsizetype position, bool keepAnchor = false);
    void setSelection(qsizetype anchorAt, qsizetype cursorAt);
    bool hasSelection() const { return cursor != anchor; }
    QString selectedText() const;
    bool isUndoAvailable() const { return !undoStack.empty(); }
    bool isRedoAvailable() const { return !redoStack.empty(); }
    const BodyText &text() const { return content; }

    // In viewport coordinates; for the input method and accessibility.
    QRect characterRect(qsizetype position);
    QRect caretRect(qsizetype position);
    qsizetype positionAt(QPoint point, bool *upstream = nullptr);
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
    void undo();
    void redo();

Q_SIGNALS:
    // The body changed, by the user or by the program.
    void edited();

protected:
    bool event(QEvent *event) override;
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
    void insertFromMimeData(const QMimeData *source);
    // A paste from the clipboard or the primary selection.
    void pasteFrom(QClipboard::Mode mode);
    // A move keeps its undo whatever its size: it holds no new text.
    enum class EditKind { Typing, Erasing, Move, Other };
    // What a drag with the button held selects by: after a double click
    // whole words, after a triple click whole lines.
    enum class Unit { Characters, Words, Lines };
    struct Edit {
        qsizetype from;
        QString removed;
        QString inserted;
        qsizetype cursorBefore;
        qsizetype anchorBefore;
        EditKind kind;
    };

    void replace(qsizetype from, qsizetype to, QString inserted, EditKind kind);
    void apply(qsizetype from, qsizetype to, const QString &inserted);
    void typeText(const QString &typed);
    void eraseTo(qsizetype position);
    void moveCursor(qsizetype position, bool keepAnchor, bool upstream = false);
    void select(qsizetype anchorAt, qsizetype cursorAt);
    qsizetype outsidePair(qsizetype position, bool forward) const;
    bool handleKey(QKeyEvent *event);
    qsizetype nextPosition(qsizetype position, QTextLayout::CursorMode mode) const;
    qsizetype previousPosition(qsizetype position, QTextLayout::CursorMode mode) const;
    void verticalMove(qsizetype rows, bool keepAnchor);
    qsizetype rowStartOrEnd(bool end, bool *upstream);
    std::pair<qsizetype, qsizetype> wordAt(qsizetype position) const;
    std::pair<qsizetype, qsizetype> lineAt(qsizetype position) const;
    void extendByUnit(QPoint point);
    qsizetype characterAt(QPoint point, bool *onIt);
    std::optional<BodyLayout::Row> rowAtHeight(int y);
    bool pressedOnSelection(QPoint point);
    void startDrag();
    qsizetype positionInRow(const BodyLayout::Row &row, qreal x, bool *upstream);
    qreal cursorX();
    QRect cell(qsizetype position, bool caret);
    BodyLayout::Row cursorRow();
    int visibleRows() const;
    int topMargin() const;
    void updateScrollBar();
    void showCursorRow();
    void restartBlink();
    void offerSelection();
    void settleSelectionOffer();
    void commitPreedit();
    void notifyAccessibility(qsizetype from, const QString &removed, const QString &inserted);
    QMenu *createContextMenu();

    BodyText content;
    BodyLayout layout;
    qsizetype cursor = 0;
    qsizetype anchor = 0;
    bool upstreamCursor = false; // at a wrap, shown at the end of the upper row
    qreal wantedX = -1;          // kept through Up and Down
    BodyLayout::Row top;
    int shownValue = 0; // of the scroll bar, for top
    bool mergeTyping = false;
    std::vector<Edit> undoStack;
    std::vector<Edit> redoStack;

    int preeditCursor = 0;
    bool preeditCursorVisible = true;
    QList<QTextLayout::FormatRange> preeditFormats;

    QBasicTimer blinkTimer;
    bool cursorShown = false;
    QBasicTimer tripleClickTimer;
    QPoint tripleClickPoint;
    QBasicTimer dragScrollTimer;
    bool selecting = false;
    Unit unit = Unit::Characters;
    std::pair<qsizetype, qsizetype> firstUnit; // the word or line clicked
    bool dragPending = false; // pressed in the selection, not yet moved
    QPoint pressPoint;
    bool droppedOnItself = false;
    qsizetype dropCaret = -1;
    QPoint dropPoint;
    QBasicTimer dropScrollTimer;
    QPointer<SelectionOffer> selectionOffer;
};

} // namespace zorvik::ui
