// Opening a dialog and leaving it with its close box, a thousand times over:
// every discarded dialog goes away whole, so nothing piles up. Run in the
// sanitizer build, LeakSanitizer also reports what went unreachable.
#include "window_test_support.h"

#include "windows/main_window.h"

#include <QPointer>
#include <QPushButton>

using namespace zorvik;
using namespace zorvik::ui;

class DialogCyclesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void closeBoxLeavesNothingBehind_data();
    void closeBoxLeavesNothingBehind();
};

namespace {

enum class Dialog { Colour, Motion };

QWidget *openDialog(MainWindow &window, Dialog which)
{
    if (which == Dialog::Colour) {
        window.chooseColor();
        return window.colorDialog();
    }
    window.chooseMotion();
    return window.motionDialog();
}

QWidget *existing(const MainWindow &window, Dialog which)
{
    return which == Dialog::Colour ? static_cast<QWidget *>(window.colorDialog()) : window.motionDialog();
}

// What a discarded dialog could leave behind: widgets of its own, windows,
// and objects hung on the main window.
struct Census {
    qsizetype widgets;
    qsizetype topLevels;
    qsizetype ownerChildren;
};

Census census(const MainWindow &window)
{
    return {QApplication::allWidgets().size(), QApplication::topLevelWidgets().size(), window.children().size()};
}

// The offscreen platform says on every showing that it cannot raise a window
// or fix its size; a thousand times over that would bury the test's output.
QtMessageHandler forward = nullptr;

void dropPlatformNotes(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("This plugin does not support ")))
        return;
    forward(type, context, message);
}

} // namespace

Q_DECLARE_METATYPE(Dialog)

void DialogCyclesTest::initTestCase()
{
    ui::useProgramLook();
    ui::installAccessibilityFactory();
    forward = qInstallMessageHandler(dropPlatformNotes);
}

void DialogCyclesTest::closeBoxLeavesNothingBehind_data()
{
    QTest::addColumn<Dialog>("which");
    QTest::newRow("colour") << Dialog::Colour;
    QTest::newRow("motion") << Dialog::Motion;
}

void DialogCyclesTest::closeBoxLeavesNothingBehind()
{
    QFETCH(Dialog, which);
    constexpr int cycles = 1000;

    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const Census before = census(window);

    for (int cycle = 0; cycle < cycles; ++cycle) {
        QPointer<QWidget> dialog = openDialog(window, which);
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QVERIFY(!window.isEnabled());

        QVERIFY(dialog->close());
        QVERIFY(!existing(window, which));
        QVERIFY(window.isEnabled());
        test::flushDeletes();
        QVERIFY2(!dialog, qPrintable(QStringLiteral("cycle %1: the closed dialog was not deleted").arg(cycle)));
        if (cycle == 0 || cycle == cycles - 1) {
            const Census after = census(window);
            QCOMPARE(after.widgets, before.widgets);
            QCOMPARE(after.topLevels, before.topLevels);
            QCOMPARE(after.ownerChildren, before.ownerChildren);
        }
    }
}

QTEST_MAIN(DialogCyclesTest)
#include "dialog_cycles_test.moc"
