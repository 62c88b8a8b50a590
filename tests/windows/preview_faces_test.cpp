// The faces the preview draws, found as browsers on this desktop find them,
// under a fontconfig configuration of the test's own (preview_faces.conf):
// the IPA gothic faces and two rules, so that it holds on any machine.
#include "core/tag.h"
#include "windows/preview_canvas.h"
#include "windows/preview_window.h"

#include "window_test_support.h"

#include <QImage>
#include <QTest>

namespace zorvik::ui {
namespace {

// The preview of `face` (the placeholder: none), as drawn. The text tells a
// fixed-width face from a proportional one.
QImage drawn(PreviewWindow &window, const char *face)
{
    TagInputs inputs{
        face, std::string(size_placeholder), Check::off, Check::off, Check::off, Check::off, "iiiiWWWW あいう"};
    test::showTag(window, tag_frame(inputs, {}), QString::fromStdString(inputs.body));
    return window.canvas()->grab().toImage();
}

} // namespace

class PreviewFacesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        useProgramLook();
        installAccessibilityFactory();
        QVERIFY2(qEnvironmentVariable("FONTCONFIG_FILE").endsWith(QStringLiteral("preview_faces.conf")),
                 "run with its own fontconfig configuration");
    }
    void theFaceDrawnIsTheOneABrowserFinds_data();
    void theFaceDrawnIsTheOneABrowserFinds();
};

void PreviewFacesTest::theFaceDrawnIsTheOneABrowserFinds_data()
{
    QTest::addColumn<QByteArray>("face");
    QTest::addColumn<bool>("gothic"); // IPAGothic, or the page's own face
    QTest::newRow("a face by its name") << QByteArray("IPAGothic") << true;
    QTest::newRow("a face by its name in Japanese") << QByteArray("IPAゴシック") << true;
    QTest::newRow("a name an alias rule gives to a face") << QByteArray("Zorvik Alias Face") << true;
    QTest::newRow("a name fontconfig only falls back for") << QByteArray("Nowhere Face") << false;
    QTest::newRow("the first face of the list that is found") << QByteArray("Nowhere Face, Zorvik Alias Face") << true;
    QTest::newRow("a face of the same measures as the name") << QByteArray("ＭＳ ゴシック") << true;
    QTest::newRow("a list holding the tag's end is dropped") << QByteArray("Foo>Bar, IPAGothic") << false;
    QTest::newRow("a list holding a quote is dropped") << QByteArray("Foo\"Bar, IPAGothic") << false;
}

void PreviewFacesTest::theFaceDrawnIsTheOneABrowserFinds()
{
    QFETCH(QByteArray, face);
    QFETCH(bool, gothic);
    test::TestClock clock;
    PreviewWindow window(&clock);
    window.resize(420, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QImage page = drawn(window, face_placeholder.data());
    const QImage fixedWidth = drawn(window, "IPAGothic");
    QVERIFY(fixedWidth != page);
    QCOMPARE(drawn(window, face.constData()), gothic ? fixedWidth : page);
}

} // namespace zorvik::ui

QTEST_MAIN(zorvik::ui::PreviewFacesTest)
#include "preview_faces_test.moc"
