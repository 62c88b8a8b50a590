// The body box's handling of input without any widget: a control over a
// model and rows at a fixed width, driven by synthetic events, its view a
// stand-in that lays the rows from the top down and keeps a clipboard of its
// own. What needs a real window, an X11 clipboard or a drag between programs
// otherwise: a drag of the selection and what its drop does, input that
// comes while a paste is under way, the primary selection.
#include "textbox/body_control.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>

using namespace zorvik::ui;

namespace {

// Rows shown from the first row of the text down, `shownRows` of them, from
// x 0 and y 0; a clipboard and a primary selection of its own; a paste that
// comes at once unless `pasteWaits`; a drag that `dropped` ends.
class StandInView final : public BodyControl::View {
public:
    static constexpr int shownRows = 3;

    BodyControl *control = nullptr;
    BodyLayout *rows = nullptr;

    std::map<QClipboard::Mode, QString> clipboard;
    std::unique_ptr<QMimeData> primaryOffer;
    bool pasteWaits = false;
    std::function<void(PastedText)> pasteDone;
    std::optional<PastedText::Stop> pasteEnd;
    std::unique_ptr<QMimeData> dragged;
    std::function<Qt::DropAction()> dropped = [] { return Qt::IgnoreAction; };
    QList<QPoint> selectionDrags;
    int pagesScrolled = 0;
    int focusTaken = 0;

    // In the middle of the cell of the character at `position`.
    QPoint pointOn(qsizetype position) { return pointAt(position, 0.5); }
    // Where the caret at `position` stands.
    QPoint caretPoint(qsizetype position) { return pointAt(position, 0); }

    qsizetype positionAt(QPoint point) override
    {
        const std::optional<BodyLayout::Row> row = rowAt(point.y());
        if (!row)
            return point.y() < 0 ? 0 : control->model().size();
        return rows->positionInRow(*row, point.x());
    }
    qsizetype characterAt(QPoint point, bool *onIt) override
    {
        *onIt = false;
        const std::optional<BodyLayout::Row> row = rowAt(point.y());
        return row ? rows->characterInRow(*row, point.x(), onIt) : positionAt(point);
    }
    qreal caretX(qsizetype position) override { return rows->xInRow(rows->rowOf(position), position); }
    QPoint selectionDraggedTo(QPoint point) override
    {
        selectionDrags << point;
        return {point.x(), std::clamp(point.y(), 0, int(shownRows * rows->rowHeight()) - 1)};
    }
    int scrollPage(bool) override
    {
        ++pagesScrolled;
        return shownRows;
    }
    void showCursor() override {}
    void aboutToReplace(qsizetype, qsizetype) override {}
    void replaced(const BodyModel::Replacement &) override {}
    void cursorMoved(qsizetype, qsizetype) override {}
    void relayOut(const std::function<void()> &change) override { change(); }
    void putOnClipboard(const QString &text) override { clipboard[QClipboard::Clipboard] = text; }
    QObject *readClipboard(QClipboard::Mode mode, QObject *context, std::function<void(PastedText)> done) override
    {
        if (!pasteWaits) {
            done(pastedFromText(clipboard[mode]));
            return nullptr;
        }
        pasteDone = std::move(done);
        return new QObject(context);
    }
    bool hasPrimarySelection() override { return true; }
    void offerSelection(QMimeData *offer) override { primaryOffer.reset(offer); }
    void pasteBegun() override { pasteEnd.reset(); }
    void pasteEnded(PastedText::Stop why) override { pasteEnd = why; }
    Qt::DropAction drag(QMimeData *data) override
    {
        dragged.reset(data);
        return dropped();
    }
    void takeFocus() override { ++focusTaken; }
    void resend(QEvent *event) override { send(event); }

    // As the box's widget passes an event on.
    void send(QEvent *event)
    {
        if (!control->holdForPaste(event))
            control->processEvent(event);
    }

private:
    QPoint pointAt(qsizetype position, qreal across)
    {
        const BodyLayout::Row row = rows->rowOf(position);
        const qreal left = rows->xInRow(row, position);
        const qreal x = left + across * (rows->xInRow(row, position + 1) - left);
        return QPointF(x, (qreal(rows->indexOf(row)) + 0.5) * rows->rowHeight()).toPoint();
    }

    std::optional<BodyLayout::Row> rowAt(int y)
    {
        if (y < 0)
            return std::nullopt;
        BodyLayout::Row row = rows->firstOf(0);
        for (int below = int(y / rows->rowHeight()); below > 0; --below) {
            const BodyLayout::Row next = rows->next(row);
            if (next == row)
                return std::nullopt;
            row = next;
        }
        return row;
    }
};

// A control holding `text`, its rows 200 pixels wide.
struct Box {
    StandInView view;
    BodyControl control{view};

    explicit Box(const QString &text)
    {
        view.control = &control;
        view.rows = &control.layout();
        control.layout().setFont(QGuiApplication::font(), nullptr);
        control.layout().setWidth(200);
        control.setPlainText(text);
    }

    QString body() const { return control.model().body(); }
    QString selected() const { return control.model().selectedText(); }

    void key(int key, Qt::KeyboardModifiers modifiers = {}, const QString &text = {})
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        view.send(&press);
    }
    void type(const QString &text)
    {
        for (const QChar c : text)
            key(0, {}, QString(c));
    }
    void mouse(QEvent::Type type, QPoint point, Qt::MouseButton button, Qt::MouseButtons held = {},
               Qt::KeyboardModifiers modifiers = {})
    {
        QMouseEvent event(type, point, point, button, held, modifiers);
        view.send(&event);
    }
    // Pressed on the selection and moved far enough to drag it.
    void dragSelectionFrom(qsizetype position)
    {
        const QPoint from = view.pointOn(position);
        mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        mouse(QEvent::MouseMove, from + QPoint(QApplication::startDragDistance() + 1, 0), Qt::NoButton, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, from, Qt::LeftButton);
    }
    // What the window system does when a drag of `data` is let go at the
    // character `position`: the drop, and the action it took.
    Qt::DropAction dropAt(qsizetype position, const QMimeData *data, Qt::DropAction action)
    {
        QDropEvent drop(view.caretPoint(position), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, {});
        drop.setDropAction(action);
        view.send(&drop);
        return drop.isAccepted() ? action : Qt::IgnoreAction;
    }
};

} // namespace

class BodyControlTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aDraggedSelectionGoesWhereItIsDropped_data();
    void aDraggedSelectionGoesWhereItIsDropped();
    void aDragOffersTheSelectionsPiecesUntilAsked();
    void inputDuringAPasteFollowsIt_data();
    void inputDuringAPasteFollowsIt();
    void theClipboardAndThePrimarySelection();
};

void BodyControlTest::aDraggedSelectionGoesWhereItIsDropped_data()
{
    // "beta " selected in "alpha beta gamma" and dragged from its "e".
    QTest::addColumn<int>("dropAt"); // a character of the box; -1: another program
    QTest::addColumn<int>("action"); // what the drop did
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("selected");
    QTest::newRow("moved into another program")
        << -1 << int(Qt::MoveAction) << QStringLiteral("alpha gamma") << QString();
    QTest::newRow("copied into another program")
        << -1 << int(Qt::CopyAction) << QStringLiteral("alpha beta gamma") << QStringLiteral("beta ");
    QTest::newRow("let go nowhere") << -1 << int(Qt::IgnoreAction) << QStringLiteral("alpha beta gamma")
                                    << QStringLiteral("beta ");
    QTest::newRow("moved within the box")
        << 15 << int(Qt::MoveAction) << QStringLiteral("alpha gammbeta a") << QString();
    QTest::newRow("moved onto itself") << 8 << int(Qt::MoveAction) << QStringLiteral("alpha beta gamma")
                                       << QStringLiteral("beta ");
    QTest::newRow("copied within the box")
        << 15 << int(Qt::CopyAction) << QStringLiteral("alpha beta gammbeta a") << QString();
}

// Dropped on the box, the drag is its own drop; dropped elsewhere, only what
// the drop did tells the box whether its text left.
void BodyControlTest::aDraggedSelectionGoesWhereItIsDropped()
{
    QFETCH(int, dropAt);
    QFETCH(int, action);
    QFETCH(QString, body);
    QFETCH(QString, selected);

    const QString original = QStringLiteral("alpha beta gamma");
    Box box(original);
    box.control.setSelection(6, 11);
    box.view.dropped = [&] {
        return dropAt < 0 ? Qt::DropAction(action) : box.dropAt(dropAt, box.view.dragged.get(), Qt::DropAction(action));
    };
    box.dragSelectionFrom(7);
    QVERIFY(box.view.dragged);
    QCOMPARE(box.view.dragged->text(), QStringLiteral("beta "));
    QCOMPARE(box.body(), body);
    QCOMPARE(box.selected(), selected);
    // Released after the drag, the button makes no click of its own.
    QCOMPARE(box.control.model().hasSelection(), !selected.isEmpty());
    if (body != original) {
        box.key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(box.body(), original);
    }
    QCOMPARE(box.view.focusTaken, dropAt >= 0 && body != original ? 1 : 0);
}

// The drag holds the pieces the selection was made of, sharing the body's
// text, and puts them together only when the drop asks: the offer stands,
// as it was, whatever the box does meanwhile.
void BodyControlTest::aDragOffersTheSelectionsPiecesUntilAsked()
{
    const QString line = QStringLiteral("0123456789abcdef\n");
    const QString pasted = line.repeated(4096);
    Box box{QString()};
    box.view.clipboard[QClipboard::Clipboard] = pasted;
    box.key(Qt::Key_V, Qt::ControlModifier);
    box.control.setSelection(line.size(), pasted.size() - line.size());
    box.view.dropped = [] { return Qt::CopyAction; };
    box.dragSelectionFrom(line.size() + 1);

    const auto *offer = dynamic_cast<const BodyTextOffer *>(box.view.dragged.get());
    QVERIFY(offer);
    QCOMPARE(offer->formats(), QStringList{QStringLiteral("text/plain")});
    QVERIFY(offer->hasText());
    QCOMPARE(offer->pieces().pieces().size(), std::size_t(1));
    QCOMPARE(offer->pieces().pieces().front().buffer, box.control.model().text().pieces().front().buffer);

    box.control.selectAll();
    box.type(QStringLiteral("x"));
    QCOMPARE(box.body(), QStringLiteral("x"));
    QCOMPARE(offer->text(), pasted.mid(line.size(), pasted.size() - 2 * line.size()));
    QCOMPARE(offer->data(QStringLiteral("text/plain")), offer->text().toUtf8());
}

void BodyControlTest::inputDuringAPasteFollowsIt_data()
{
    QTest::addColumn<int>("stop"); // PastedText::Stop
    QTest::addColumn<QString>("body");
    QTest::newRow("the paste comes") << int(PastedText::Stop::none) << QStringLiteral("aPASTEb日c");
    QTest::newRow("the paste stops for no answer") << int(PastedText::Stop::noProgress) << QStringLiteral("ab日c");
    QTest::newRow("the paste stops, too large") << int(PastedText::Stop::tooLarge) << QStringLiteral("ab日c");
}

// Keys, the input method's text and a step waiting for the paste come after
// it, in the order they came; a paste that stopped changes nothing, and
// what waited for it follows all the same.
void BodyControlTest::inputDuringAPasteFollowsIt()
{
    QFETCH(int, stop);
    QFETCH(QString, body);

    Box box{QString()};
    box.type(QStringLiteral("a"));
    box.view.pasteWaits = true;
    box.key(Qt::Key_V, Qt::ControlModifier);
    QVERIFY(box.view.pasteDone);
    box.type(QStringLiteral("b"));
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("日"));
    box.view.send(&commit);
    QString seen;
    box.control.afterPaste([&] { seen = box.body(); });
    box.type(QStringLiteral("c"));
    QCOMPARE(box.body(), QStringLiteral("a"));
    QVERIFY(seen.isEmpty());

    box.view.pasteWaits = false;
    PastedText pasted = pastedFromText(QStringLiteral("PASTE"));
    pasted.stopped = PastedText::Stop(stop);
    std::exchange(box.view.pasteDone, {})(pasted);
    QCOMPARE(box.body(), body);
    QCOMPARE(seen, body.chopped(1)); // before the "c" typed after it
    QVERIFY(box.view.pasteEnd == PastedText::Stop(stop));
    QCOMPARE(box.control.model().cursor(), body.size());
}

// Copy and cut go to the clipboard; a selection made by the keys or by the
// mouse is offered on the primary selection as it is made, and a middle
// click pastes that where it clicks. A selection dragged past the view asks
// it to scroll and reaches as far as the view shows.
void BodyControlTest::theClipboardAndThePrimarySelection()
{
    Box box(QStringLiteral("one two three"));
    box.control.setCursorPosition(4);
    box.key(Qt::Key_Right, Qt::ShiftModifier);
    box.key(Qt::Key_Right, Qt::ShiftModifier);
    QVERIFY(box.view.primaryOffer);
    QCOMPARE(box.view.primaryOffer->text(), QStringLiteral("tw"));
    box.key(Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(box.view.clipboard[QClipboard::Clipboard], QStringLiteral("tw"));
    box.key(Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(box.body(), QStringLiteral("one o three"));
    QCOMPARE(box.view.primaryOffer->text(), QStringLiteral("tw")); // the offer stands

    box.mouse(QEvent::MouseButtonPress, box.view.caretPoint(0), Qt::LeftButton, Qt::LeftButton);
    const QPoint below = box.view.pointOn(2) + QPoint(0, 500);
    box.mouse(QEvent::MouseMove, below, Qt::NoButton, Qt::LeftButton);
    QCOMPARE(box.view.selectionDrags, QList<QPoint>{below});
    QCOMPARE(box.selected(), QStringLiteral("one o three"));
    box.mouse(QEvent::MouseButtonRelease, below, Qt::LeftButton);
    QCOMPARE(box.view.primaryOffer->text(), QStringLiteral("one o three"));

    box.view.clipboard[QClipboard::Selection] = QStringLiteral("PRIMARY ");
    box.mouse(QEvent::MouseButtonPress, box.view.caretPoint(6), Qt::MiddleButton, Qt::MiddleButton);
    box.mouse(QEvent::MouseButtonRelease, box.view.caretPoint(6), Qt::MiddleButton);
    QCOMPARE(box.body(), QStringLiteral("one o PRIMARY three"));
    QCOMPARE(box.view.clipboard[QClipboard::Clipboard], QStringLiteral("tw"));
}

QTEST_MAIN(BodyControlTest)
#include "body_control_test.moc"
