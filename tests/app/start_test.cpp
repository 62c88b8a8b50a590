/*
 * Checks how the program picks a Qt platform from the environment and what it says when none will
 * do. The table tests pass the variables as plain strings to functions that return a decision, so
 * no display is needed for them. The last test goes through preparePlatform(), which reads the
 * process's real environment and may write QT_QPA_PLATFORM back to it.
 */
#include "app/start.h"

#include <QTest>

using zorvik::app::choosePlatform;
using zorvik::app::PlatformChoice;

class start_test : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The values streamed into each row follow the column order: QT_QPA_PLATFORM, DISPLAY,
    // WAYLAND_DISPLAY, XDG_SESSION_TYPE, whether the Wayland plugin is installed, and the expected
    // choice.
    void choosesThePlatformFromTheEnvironment_data()
    {
        QTest::addColumn<QString>("qpa");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("wayland");
        QTest::addColumn<QString>("session");
        QTest::addColumn<bool>("waylandInstalled");
        QTest::addColumn<int>("choice");
        // The choices travel as int, a type Qt Test can already store in a column and print, so
        // the enum needs no registration.
        const auto as_is = int(PlatformChoice::AsIs), x11 = int(PlatformChoice::UseX11),
                   none = int(PlatformChoice::NoDisplay), missing = int(PlatformChoice::WaylandMissing);
        QTest::newRow("plain X11") << ""
                                   << ":0"
                                   << ""
                                   << "x11" << true << as_is;
        // Both displays are there and the user chose nothing: X11 is taken, even though the
        // Wayland plugin is installed.
        QTest::newRow("Wayland with X11 compatibility") << ""
                                                        << ":0"
                                                        << "wayland-0"
                                                        << "wayland" << true << x11;
        // WAYLAND_DISPLAY is empty, yet the session type is enough to count as Wayland as long as
        // DISPLAY offers an X11 server to switch to.
        QTest::newRow("Wayland session named only by its type") << ""
                                                                << ":1"
                                                                << ""
                                                                << "wayland" << true << x11;
        // There is no X11 to switch to and the plugin is installed, so the environment is left for
        // Qt to use as it stands.
        QTest::newRow("Wayland without X11") << ""
                                             << ""
                                             << "wayland-0"
                                             << "wayland" << true << as_is;
        // The same displays as in the second row, but a platform the user named is not replaced by
        // X11 while its plugin is there.
        QTest::newRow("the user's choice wins") << "wayland"
                                                << ":0"
                                                << "wayland-0"
                                                << "wayland" << true << as_is;
        // A platform that draws on no screen must not be turned away for want of a display.
        QTest::newRow("offscreen needs no display") << "offscreen"
                                                    << ""
                                                    << ""
                                                    << "" << false << as_is;
        QTest::newRow("no display at all") << ""
                                           << ""
                                           << ""
                                           << "" << true << none;
        // The session type names no server that could be reached. The answer is the lack of a
        // display, not the lack of the plugin, although the plugin is absent too.
        QTest::newRow("a session type alone is no display") << ""
                                                            << ""
                                                            << ""
                                                            << "wayland" << false << none;
        // Without Qt's Wayland plugin (the package qt6-wayland).
        QTest::newRow("Wayland alone, no plugin") << ""
                                                  << ""
                                                  << "wayland-0"
                                                  << "" << false << missing;
        // Here the user's choice does give way: without the plugin Wayland cannot start, and
        // DISPLAY offers something that can.
        QTest::newRow("Wayland chosen, no plugin, X11 there") << "wayland"
                                                              << ":0"
                                                              << "wayland-0"
                                                              << "wayland" << false << x11;
        // "wayland-egl" is treated as a Wayland choice just like "wayland". With no X11 to fall
        // back on, the missing plugin is what gets reported.
        QTest::newRow("Wayland chosen, no plugin, no X11") << "wayland-egl"
                                                           << ""
                                                           << "wayland-0"
                                                           << "" << false << missing;
        // The missing plugin does not matter once X11 is chosen, even in a Wayland session.
        QTest::newRow("X11 chosen, no Wayland plugin") << "xcb"
                                                       << ":0"
                                                       << "wayland-0"
                                                       << "wayland" << false << as_is;
    }

    void choosesThePlatformFromTheEnvironment()
    {
        QFETCH(QString, qpa);
        QFETCH(QString, display);
        QFETCH(QString, wayland);
        QFETCH(QString, session);
        QFETCH(bool, waylandInstalled);
        QFETCH(int, choice);
        const auto utf8 = [](const QString &s) { return s.toStdString(); };
        QCOMPARE(int(choosePlatform(utf8(qpa), utf8(display), utf8(wayland), utf8(session), waylandInstalled)), choice);
    }

    // A Wayland display given by a bare name is a socket inside XDG_RUNTIME_DIR, so it cannot be
    // found without that folder. `lacks` is true where the folder is needed and not usable.
    void findsAWaylandDisplayWithoutItsRuntimeFolder_data()
    {
        QTest::addColumn<QString>("qpa");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("wayland");
        QTest::addColumn<QString>("runtime");
        QTest::addColumn<bool>("lacks");
        QTest::newRow("Wayland with its folder") << ""
                                                 << ""
                                                 << "wayland-0"
                                                 << "/run/user/1000" << false;
        QTest::newRow("Wayland without its folder") << ""
                                                    << ""
                                                    << "wayland-0"
                                                    << "" << true;
        // The folder must be an absolute path. "run" has no leading slash and counts the same as
        // an empty value.
        QTest::newRow("a folder named relatively is none") << ""
                                                           << ""
                                                           << "wayland-0"
                                                           << "run" << true;
        // An absolute path in WAYLAND_DISPLAY leads to the socket directly, so the empty folder
        // does no harm.
        QTest::newRow("a display named by its path needs none") << ""
                                                                << ""
                                                                << "/run/w/wayland-1"
                                                                << "" << false;
        // Choosing the platform is enough to need the folder, even with WAYLAND_DISPLAY empty and
        // an X11 display present.
        QTest::newRow("Wayland chosen by the user") << "wayland"
                                                    << ":0"
                                                    << ""
                                                    << "" << true;
        // WAYLAND_DISPLAY is still set after the switch to X11, but with "xcb" chosen it no longer
        // counts.
        QTest::newRow("X11 as chosen for a Wayland session") << "xcb"
                                                             << ":0"
                                                             << "wayland-0"
                                                             << "" << false;
        QTest::newRow("X11 alone") << ""
                                   << ":0"
                                   << ""
                                   << "" << false;
    }

    void findsAWaylandDisplayWithoutItsRuntimeFolder()
    {
        QFETCH(QString, qpa);
        QFETCH(QString, display);
        QFETCH(QString, wayland);
        QFETCH(QString, runtime);
        QFETCH(bool, lacks);
        QCOMPARE(zorvik::app::waylandLacksRuntimeDir(qpa.toStdString(), display.toStdString(), wayland.toStdString(),
                                                     runtime.toStdString()),
                 lacks);
    }

    // What stands in the way is named: the package, or QT_QPA_PLATFORM.
    void theMessagesNameWhatToChange()
    {
        using zorvik::app::copyNeedsX11Message;
        // Only the word the user has to act on is looked for, so the rest of the wording can
        // change without breaking the test.
        QVERIFY(zorvik::app::noPlatformMessage(PlatformChoice::WaylandMissing).find("qt6-wayland")
                != std::string::npos);
        QVERIFY(zorvik::app::noPlatformMessage(PlatformChoice::NoDisplay).find("DISPLAY") != std::string::npos);
        QVERIFY(zorvik::app::noPlatformMessage(PlatformChoice::WaylandUnreachable).find("XDG_RUNTIME_DIR")
                != std::string::npos);
        // An X11 display exists, so it is the platform setting that stands in the way and gets
        // named. In the two lines below there is no display, and the message asks for DISPLAY
        // whatever the platform is.
        QVERIFY(copyNeedsX11Message("wayland", ":0").find("QT_QPA_PLATFORM=wayland") != std::string::npos);
        QCOMPARE(copyNeedsX11Message("", ""), std::string("--copy needs an X11 display (DISPLAY)"));
        QCOMPARE(copyNeedsX11Message("wayland", ""), std::string("--copy needs an X11 display (DISPLAY)"));
        // Where Qt finds no Wayland plugin itself (a qt.conf of its own elsewhere).
        QVERIFY(zorvik::app::startFailureMessage("Could not find the Qt platform plugin \"wayland\" in \"\"")
                    .find("qt6-wayland")
                != std::string::npos);
        // An error that is not about the Wayland plugin is passed on unchanged, with no advice
        // added.
        QCOMPARE(zorvik::app::startFailureMessage("could not connect to display :4711"),
                 std::string("could not connect to display :4711"));
    }

    // Works on the test process's own environment in three stages. Each stage sets or removes the
    // variables that the stage before it left behind.
    void preparingAWaylandSessionWithX11SwitchesToXcb()
    {
        // A value inherited from the shell would count as the user's choice and prevent the
        // switch.
        qunsetenv("QT_QPA_PLATFORM");
        qputenv("DISPLAY", ":0");
        qputenv("WAYLAND_DISPLAY", "wayland-0");
        qputenv("XDG_SESSION_TYPE", "wayland");
        QCOMPARE(int(zorvik::app::preparePlatform()), int(PlatformChoice::UseX11));
        // The result is also written to the variable, because that is where Qt looks when the
        // application object is created.
        QCOMPARE(qgetenv("QT_QPA_PLATFORM"), QByteArray("xcb"));

        // The user's own choice stays, where Qt can serve it (the package
        // qt6-wayland is installed here).
        qputenv("QT_QPA_PLATFORM", "wayland");
        // The display is the bare name "wayland-0", which needs an absolute runtime folder to be
        // found.
        qputenv("XDG_RUNTIME_DIR", "/run/user/1000");
        QCOMPARE(int(zorvik::app::preparePlatform()), int(PlatformChoice::AsIs));
        QCOMPARE(qgetenv("QT_QPA_PLATFORM"), QByteArray("wayland"));

        // "wayland" from the stage above would still count as a choice, so it goes together with
        // the displays.
        qunsetenv("QT_QPA_PLATFORM");
        qunsetenv("DISPLAY");
        qunsetenv("WAYLAND_DISPLAY");
        qunsetenv("XDG_SESSION_TYPE");
        QCOMPARE(int(zorvik::app::preparePlatform()), int(PlatformChoice::NoDisplay));
        // With nothing to switch to, no platform is written. qgetenv gives an empty array for a
        // variable that is not set.
        QVERIFY(qgetenv("QT_QPA_PLATFORM").isEmpty());
    }
};

// Runs without an application object, so Qt loads no platform plugin and the test itself starts on
// a machine without a display.
QTEST_APPLESS_MAIN(start_test)
#include "start_test.moc"
