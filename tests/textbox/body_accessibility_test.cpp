// What assistive technology is told of the body box's edits, seen through
// Qt's own event handler while an accessibility bus is active (the test runs
// under with_accessibility.sh: a private X server and session bus).
#include "window_test_support.h"

#include "textbox/body_edit.h"
#include "textbox/paste_note.h"

#include <QAccessible>

using namespace zorvik::ui;

// Records the accessibility events of one watched object as short text lines and compares them, in
// order, with the lines expected. Setup waits until accessibility is active and installs the
// recorder for the whole run. Each test then prepares its widgets, points the shared watch at one
// of them, empties the shared list, acts, and stops watching before it compares. One test is
// driven by a table of edits to the same text; the other follows a note through showing and
// hiding.
class BodyAccessibilityTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void editsTellWhatChangedWhereTheCursorIsAndTheSelection_data();
    void editsTellWhatChangedWhereTheCursorIsAndTheSelection();
    void aStoppedPasteIsToldAsANotificationThatGoesWithTheNextKey();
};

namespace {

// Used for identity only and not owned. Null outside the watched stretch, so events from building
// and destroying widgets are dropped.
QObject *watched = nullptr;
QStringList told;

// The box's text, caret and selection events, one line each.
void record(QAccessibleEvent *event)
{
    // Typing into the box while the note is watched therefore leaves no lines of its own.
    if (event->object() != watched)
        return;
    switch (event->type()) {
    case QAccessible::TextInserted: {
        auto *inserted = static_cast<QAccessibleTextInsertEvent *>(event);
        told << QStringLiteral("insert %1 %2").arg(inserted->changePosition()).arg(inserted->textInserted());
        break;
    }
    case QAccessible::TextRemoved: {
        auto *removed = static_cast<QAccessibleTextRemoveEvent *>(event);
        told << QStringLiteral("remove %1 %2").arg(removed->changePosition()).arg(removed->textRemoved());
        break;
    }
    case QAccessible::TextUpdated: {
        auto *updated = static_cast<QAccessibleTextUpdateEvent *>(event);
        // Both texts go into one arg call, so a percent sequence inside the removed text is not
        // taken for the next placeholder.
        told << QStringLiteral("update %1 %2 %3")
                    .arg(updated->changePosition())
                    .arg(updated->textRemoved(), updated->textInserted());
        break;
    }
    case QAccessible::TextCaretMoved:
        told << QStringLiteral("caret %1").arg(static_cast<QAccessibleTextCursorEvent *>(event)->cursorPosition());
        break;
    case QAccessible::TextSelectionChanged: {
        auto *selected = static_cast<QAccessibleTextSelectionEvent *>(event);
        told << QStringLiteral("selection %1 %2").arg(selected->selectionStart()).arg(selected->selectionEnd());
        break;
    }
    case QAccessible::ObjectShow:
    case QAccessible::ObjectHide: {
        // Show and hide events carry no text themselves, so role and name are read from the
        // interface; without one the line says "other" and an empty name.
        QAccessibleInterface *shown = event->accessibleInterface();
        told << QStringLiteral("%1 %2 %3")
                    .arg(QLatin1String(event->type() == QAccessible::ObjectShow ? "show" : "hide"),
                         QLatin1String(shown && shown->role() == QAccessible::Notification ? "notification" : "other"),
                         shown ? shown->text(QAccessible::Name) : QString());
        break;
    }
    default: break;
    }
}

} // namespace

void BodyAccessibilityTest::initTestCase()
{
    installAccessibilityFactory();
    QWidget probe;
    probe.show();
    QVERIFY(QTest::qWaitForWindowExposed(&probe));
    // Activation arrives from the bus asynchronously, so this keeps the event loop running for up
    // to 5 s until it does.
    QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 5000);
    QAccessible::installUpdateHandler(record);
}

void BodyAccessibilityTest::editsTellWhatChangedWhereTheCursorIsAndTheSelection_data()
{
    QTest::addColumn<QString>("edit");
    // Order counts: the text change comes first, then the caret, then the selection.
    QTest::addColumn<QStringList>("expected");
    // In "one two\nthree" with "two" (4 to 7) selected.
    QTest::newRow("an assistive insert before the selection")
        << QStringLiteral("insert")
        << QStringList{QStringLiteral("insert 0 xy"), QStringLiteral("caret 9"), QStringLiteral("selection 6 9")};
    // "three" fills 8 to 13, past the selection, so caret and selection keep their places but are
    // still told.
    QTest::newRow("an assistive delete after it")
        << QStringLiteral("delete")
        << QStringList{QStringLiteral("remove 8 three"), QStringLiteral("caret 7"), QStringLiteral("selection 4 7")};
    // An emptied selection is told as start and end both at the caret, here 4.
    QTest::newRow("the Delete key on the selection")
        << QStringLiteral("key")
        << QStringList{QStringLiteral("remove 4 two"), QStringLiteral("caret 4"), QStringLiteral("selection 4 4")};
    // A replacement is a single update, not a remove and an insert; the caret ends at 4 + 1 = 5.
    QTest::newRow("typing over the selection")
        << QStringLiteral("type")
        << QStringList{QStringLiteral("update 4 two z"), QStringLiteral("caret 5"), QStringLiteral("selection 5 5")};
}

void BodyAccessibilityTest::editsTellWhatChangedWhereTheCursorIsAndTheSelection()
{
    QFETCH(QString, edit);
    QFETCH(QStringList, expected);
    BodyEdit box;
    box.resize(300, 80);
    box.setPlainText(QStringLiteral("one two\nthree"));
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    box.setFocus();
    box.setSelection(4, 7);
    // Set only now, so that the events of filling, showing and selecting stay out of the list.
    watched = &box;
    told.clear();
    QAccessibleEditableTextInterface *editable = QAccessible::queryAccessibleInterface(&box)->editableTextInterface();
    if (edit == QLatin1String("insert"))
        editable->insertText(0, QStringLiteral("xy"));
    else if (edit == QLatin1String("delete"))
        editable->deleteText(8, 13);
    else if (edit == QLatin1String("key"))
        QTest::keyClick(&box, Qt::Key_Delete);
    else
        QTest::keyClick(&box, Qt::Key_Z);
    // Cleared before the comparison, which returns from the function on failure and would leave a
    // pointer to a destroyed box.
    watched = nullptr;
    QCOMPARE(told, expected);
}

// A screen reader speaks a notification as it shows; a tooltip only when
// asked for it.
void BodyAccessibilityTest::aStoppedPasteIsToldAsANotificationThatGoesWithTheNextKey()
{
    BodyEdit box;
    box.resize(300, 80);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    box.setFocus();
    PasteNote note(&box);
    watched = &note;
    told.clear();
    const QString text = QStringLiteral("応答がないため貼り付けを中止しました");
    note.showBelow(text);
    QVERIFY(note.isVisible());
    QCOMPARE(note.windowTitle(), text);
    // The key goes to the box, not to the note, which has to notice it from there.
    QTest::keyClick(&box, Qt::Key_A);
    QVERIFY(!note.isVisible());
    watched = nullptr;
    // Exactly one show and one hide, both with the notification role and with the name still
    // readable while hiding.
    QCOMPARE(told,
             (QStringList{QStringLiteral("show notification ") + text, QStringLiteral("hide notification ") + text}));
}

QTEST_MAIN(BodyAccessibilityTest)
#include "body_accessibility_test.moc"
