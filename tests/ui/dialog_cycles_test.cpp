// Opening a dialog and leaving it with its close box, a thousand times over:
// every discarded dialog goes away whole, so nothing piles up. Run in the
// sanitizer build, LeakSanitizer also reports what went unreachable.
#include "window_test_support.h"

#include "ui/frmColorTable.h"
#include "ui/frmMove.h"

#include <QPointer>
#include <QPushButton>

using namespace zorvik;
using namespace zorvik::ui;

class dialog_cycles_test : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void closeBoxLeavesNothingBehind_data();
    void closeBoxLeavesNothingBehind();
};

namespace {

enum class Dialog { Colour, Motion };

QWidget *open_dialog(Tag_w &window, Dialog which)
{
    if (which == Dialog::Colour) {
        window.comColor_Click();
        return window.Color_Table_If_Any();
    }
    window.comMove_Click();
    return window.Move_If_Any();
}

QWidget *existing(const Tag_w &window, Dialog which)
{
    return which == Dialog::Colour ? static_cast<QWidget *>(window.Color_Table_If_Any()) : window.Move_If_Any();
}

// What a discarded dialog could leave behind: widgets of its own, windows,
// and objects hung on the main window.
struct Census {
    qsizetype widgets;
    qsizetype top_levels;
    qsizetype owner_children;
};

Census census(const Tag_w &window)
{
    return {QApplication::allWidgets().size(), QApplication::topLevelWidgets().size(), window.children().size()};
}

// The offscreen platform says on every showing that it cannot raise a window
// or fix its size; a thousand times over that would bury the test's output.
QtMessageHandler forward = nullptr;

void drop_platform_notes(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("This plugin does not support ")))
        return;
    forward(type, context, message);
}

} // namespace

Q_DECLARE_METATYPE(Dialog)

void dialog_cycles_test::initTestCase()
{
    test::Use_Program_Style();
    forward = qInstallMessageHandler(drop_platform_notes);
}

void dialog_cycles_test::closeBoxLeavesNothingBehind_data()
{
    QTest::addColumn<Dialog>("which");
    QTest::newRow("colour") << Dialog::Colour;
    QTest::newRow("motion") << Dialog::Motion;
}

void dialog_cycles_test::closeBoxLeavesNothingBehind()
{
    QFETCH(Dialog, which);
    constexpr int kCycles = 1000;

    Tag_w window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const Census before = census(window);

    for (int cycle = 0; cycle < kCycles; ++cycle) {
        QPointer<QWidget> dialog = open_dialog(window, which);
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QVERIFY(!window.isEnabled());

        QVERIFY(dialog->close());
        QVERIFY(!existing(window, which));
        QVERIFY(window.isEnabled());
        test::Flush_Deletes();
        QVERIFY2(!dialog, qPrintable(QStringLiteral("cycle %1: the closed dialog was not deleted").arg(cycle)));
        if (cycle == 0 || cycle == kCycles - 1) {
            const Census after = census(window);
            QCOMPARE(after.widgets, before.widgets);
            QCOMPARE(after.top_levels, before.top_levels);
            QCOMPARE(after.owner_children, before.owner_children);
        }
    }
}

QTEST_MAIN(dialog_cycles_test)
#include "dialog_cycles_test.moc"
