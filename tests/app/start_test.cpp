/*
 * Checks how the Qt platform is chosen from four environment values. The table calls
 * choosePlatform with plain strings, while the last test sets the real variables and calls
 * preparePlatform, which may write QT_QPA_PLATFORM. An explicit platform wins, and X11 is
 * preferred in a Wayland session that also offers a display.
 */
#include "app/start.h"

#include <QTest>

using zorvik::ui::choosePlatform;
using zorvik::ui::PlatformChoice;

class start_test : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void choosesThePlatformFromTheEnvironment_data()
    {
        QTest::addColumn<QString>("qpa");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("wayland");
        QTest::addColumn<QString>("session");
        QTest::addColumn<int>("choice");
        // Cast to int so that the column holds a built-in type.
        const auto as_is = int(PlatformChoice::AsIs), x11 = int(PlatformChoice::UseX11),
                   none = int(PlatformChoice::NoDisplay);
        QTest::newRow("plain X11") << "" << ":0" << "" << "x11" << as_is;
        QTest::newRow("Wayland with X11 compatibility") << "" << ":0" << "wayland-0" << "wayland" << x11;
        QTest::newRow("Wayland session named only by its type") << "" << ":1" << "" << "wayland" << x11;
        QTest::newRow("Wayland without X11") << "" << "" << "wayland-0" << "wayland" << as_is;
        QTest::newRow("the user's choice wins") << "wayland" << ":0" << "wayland-0" << "wayland" << as_is;
        QTest::newRow("offscreen needs no display") << "offscreen" << "" << "" << "" << as_is;
        QTest::newRow("no display at all") << "" << "" << "" << "" << none;
        // Differs from the "Wayland without X11" row only in the missing socket name, which is
        // what turns the result into no display.
        QTest::newRow("a session type alone is no display") << "" << "" << "" << "wayland" << none;
    }

    void choosesThePlatformFromTheEnvironment()
    {
        QFETCH(QString, qpa);
        QFETCH(QString, display);
        QFETCH(QString, wayland);
        QFETCH(QString, session);
        QFETCH(int, choice);
        const auto utf8 = [](const QString &s) { return s.toStdString(); };
        QCOMPARE(int(choosePlatform(utf8(qpa), utf8(display), utf8(wayland), utf8(session))), choice);
    }

    void preparingAWaylandSessionWithX11SwitchesToXcb()
    {
        // A value inherited from the shell would count as the user's choice and hide the switch to
        // xcb.
        qunsetenv("QT_QPA_PLATFORM");
        qputenv("DISPLAY", ":0");
        qputenv("WAYLAND_DISPLAY", "wayland-0");
        qputenv("XDG_SESSION_TYPE", "wayland");
        QVERIFY(zorvik::ui::preparePlatform());
        QCOMPARE(qgetenv("QT_QPA_PLATFORM"), QByteArray("xcb"));

        // The user's own choice stays.
        qputenv("QT_QPA_PLATFORM", "wayland");
        QVERIFY(zorvik::ui::preparePlatform());
        QCOMPARE(qgetenv("QT_QPA_PLATFORM"), QByteArray("wayland"));

        qunsetenv("QT_QPA_PLATFORM");
        qunsetenv("DISPLAY");
        qunsetenv("WAYLAND_DISPLAY");
        qunsetenv("XDG_SESSION_TYPE");
        QVERIFY(!zorvik::ui::preparePlatform());
        // A failed preparation must leave the variable unset.
        QVERIFY(qgetenv("QT_QPA_PLATFORM").isEmpty());
    }
};

// Creates no application object, so the test itself needs no display.
QTEST_APPLESS_MAIN(start_test)
#include "start_test.moc"
