// The preview: what it draws for a tag, how its blink and marquee move by a
// clock the test drives, and how the main window opens it and keeps it
// following every change.
#include "core/animation.h"
#include "core/browser_breaks.h"
#include "core/color.h"
#include "core/motion.h"
#include "core/preview.h"
#include "core/tag.h"
#include "textbox/body_edit.h"
#include "windows/main_window.h"
#include "windows/preview_canvas.h"
#include "windows/preview_window.h"

#include "window_test_support.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRegion>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <functional>
#include <optional>

namespace zorvik::ui {
namespace {

using test::TestClock;

// Every field but the body stands at its neutral value, so a test changes just the field it is
// about. The body is taken as markup, not as literal text: a <BR> or <blink> in it works as a tag.
TagInputs plainInputs(const char *body)
{
    return {std::string(face_placeholder),
            std::string(size_placeholder),
            Check::off,
            Check::off,
            Check::off,
            Check::off,
            body};
}

struct Shown {
    QImage image;
    QPoint continuation;
};

// The preview alone, of a fixed size, showing the tag of `inputs` and `state`.
class Fixture {
public:
    // The preview gets the test's clock, so blink and marquee move when a test advances it and not
    // with real time.
    Fixture() : window(&clock)
    {
        window.resize(420, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    // May be called again on the same window. Many tests show one tag after another this way to
    // compare their drawings.
    void show(const TagInputs &inputs, const TagState &state = {})
    {
        test::showTag(window, tag_frame(inputs, state), QString::fromStdString(inputs.body));
    }
    // The page as drawn, without the focus ring round its edge.
    QImage image() const
    {
        // The drawing is taken whole, then a white fill is clipped to a ring three pixels wide. On
        // a page of 100 by 50 the inner 94 by 44 pixels stay as drawn. Without this the ring's
        // pixels could pass for ink and stretch every ink box to the page's edge.
        QImage page = window.canvas()->grab().toImage();
        QPainter painter(&page);
        const QRect inside = page.rect().adjusted(3, 3, -3, -3);
        painter.setClipRegion(QRegion(page.rect()).subtracted(inside));
        painter.fillRect(page.rect(), Qt::white);
        return page;
    }

    // Declared before the window, and so built before it and destroyed after it: the window holds
    // a pointer to this clock.
    TestClock clock;
    PreviewWindow window;
};

using InkTest = std::function<bool(QColor)>;
// Black ink on the white page; the paler pixels of smoothed edges count as page.
bool dark(QColor c) { return c.lightness() < 128; }
// Black, white and grey have equal channels and fail. Red blended with the white page passes while
// enough red is left: a quarter of red gives 255,191,191, a difference of 64, while a fifth gives
// 255,204,204, a difference of 51, and fails.
bool reddish(QColor c) { return c.red() - c.green() > 60 && c.red() - c.blue() > 60; }

// The smallest rectangle holding every pixel that `ink` accepts; empty when none.
QRect inkBox(const QImage &image, const InkTest &ink)
{
    // Starts as a null rectangle. Uniting that with the first accepted pixel gives just the pixel,
    // so the origin is not drawn into the box.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (ink(image.pixelColor(x, y)))
                box |= QRect(x, y, 1, 1);
    return box;
}

// Counts accepted pixels in `within`, or in the whole image when it is null. The area is not
// clipped to the image, so a caller must pass one that lies inside it.
int inkCount(const QImage &image, const InkTest &ink, const QRect &within = {})
{
    const QRect area = within.isNull() ? image.rect() : within;
    int count = 0;
    // The bounds are inclusive because QRect::bottom() is top + height - 1. An area one pixel high
    // has top equal to bottom and is still scanned once.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += ink(image.pixelColor(x, y)) ? 1 : 0;
    return count;
}

// Takes exact matches only, so the blended pixels at the edges of glyphs do not count.
int colourCount(const QImage &image, const QColor &colour)
{
    return inkCount(image, [&](QColor c) { return c.rgb() == colour.rgb(); });
}

} // namespace

// The first group of tests drives a preview alone through Fixture; the later ones mostly open it
// from a MainWindow. Each test function builds its own windows, so none depends on what another
// left behind. Qt Test pairs a function with the one of the same name ending in _data and runs it
// once for each row.
class PreviewTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this once before the test functions, so the look and the accessibility factory
    // are in place before any window is built.
    void initTestCase()
    {
        useProgramLook();
        installAccessibilityFactory();
    }

    void glyphsTakeTheTagsColour_data();
    void glyphsTakeTheTagsColour();
    void sizesGrowFromOneToSevenAndRelativeSizesCountFromThree();
    void boldItalicAndUnderlineChangeTheGlyphs();
    void aLineBreakPutsWhatFollowsOnTheNextLine();
    void whatFollowsGoesOnTheNextLineWhereNoCharacterFits_data();
    void whatFollowsGoesOnTheNextLineWhereNoCharacterFits();
    void blinkShowsAndHidesTheTextOnceASecond();
    void marqueeMovesByItsBehaviourAndDirection_data();
    void marqueeMovesByItsBehaviourAndDirection();
    void textAndHtmlAreThereForScreenReaders();
    void aLongBodyIsReadOnlyAsFarAsItShows();
    void aLongBodyInPiecesShowsAsTheWholeBodyWould();
    void aLongBodyScrollsToItsEnd();
    void htmlBreaksOnlyWhereABrowserWouldAndCopiesExactly();

    void opensByShortcutAndMenuBesideTheWindowKeepingTheFocus();
    void followsEveryChangeAsTheTagWouldBe();
    void escapeAndCtrlPInThePreviewCloseItAndTheKeysGoBack();
};

// An empty code stands for a tag without a colour; its text is expected in black.
void PreviewTest::glyphsTakeTheTagsColour_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QColor>("expected");
    QTest::newRow("none: black") << QString() << QColor(Qt::black);
    QTest::newRow("swatch 11 FF0000") << QStringLiteral("FF0000") << QColor(0xFF, 0, 0);
    QTest::newRow("mixed 1D486C") << QStringLiteral("1D486C") << QColor(0x1D, 0x48, 0x6C);
    QTest::newRow("swatch 20 FF8000") << QStringLiteral("FF8000") << QColor(0xFF, 0x80, 0);
}

void PreviewTest::glyphsTakeTheTagsColour()
{
    QFETCH(QString, code);
    QFETCH(QColor, expected);
    Fixture f;
    TagState state;
    // With no code the colour stays unset, which is a different case from setting it to black.
    if (!code.isEmpty())
        state.color = color_fragment(code.toStdString());
    f.show(plainInputs("■■ ■■"), state);
    // The squares' insides are the colour itself, not blended with the page.
    QVERIFY2(colourCount(f.image(), expected) > 100, qPrintable(expected.name()));
}

// Measures the height of a drawn full square, which grows with the font size, and uses the heights
// of sizes 1 to 7 as the scale for checking relative and unreadable sizes.
void PreviewTest::sizesGrowFromOneToSevenAndRelativeSizesCountFromThree()
{
    Fixture f;
    const auto heightOf = [&](const char *size) {
        TagInputs inputs = plainInputs("■");
        inputs.size = size;
        f.show(inputs);
        return inkBox(f.image(), dark).height();
    };
    // Starting from zero also makes size 1 fail if nothing is drawn at all, since an empty ink box
    // has height 0.
    int previous = 0;
    QList<int> heights;
    for (const char *size : {"1", "2", "3", "4", "5", "6", "7"}) {
        const int height = heightOf(size);
        QVERIFY2(height > previous, size);
        heights << height;
        previous = height;
    }
    // 1 and 7 are about 10 and 48 pixels where 3 is 16.
    QVERIFY(std::abs(heights[6] * 16 - heights[2] * 48) <= heights[2] * 48 / 8);
    // The ratio is cross-multiplied to stay in whole numbers. If size 3 is 16 pixels high, the
    // target is 160 and the slack 32, so size 1 may be 8 to 12 pixels. The slack is wider than for
    // size 7 because one pixel of rounding weighs more in a small glyph.
    QVERIFY(std::abs(heights[0] * 16 - heights[2] * 10) <= heights[2] * 10 / 5);
    // Relative sizes count from 3 and are held within 1 to 7: +1 gives 4 (index 3), -2 gives 1
    // (index 0), and +9 would give 12 but stops at 7 (index 6).
    QCOMPARE(heightOf("+1"), heights[3]);
    QCOMPARE(heightOf("-2"), heights[0]);
    QCOMPARE(heightOf("+9"), heights[6]);
    QCOMPARE(heightOf("ｻｲｽﾞ"), heights[2]);   // no SIZE
    QCOMPARE(heightOf("大きく"), heights[2]); // read as no size
}

void PreviewTest::boldItalicAndUnderlineChangeTheGlyphs()
{
    Fixture f;
    // All three styles are set on each call, so no drawing inherits a style from the one before.
    const auto draw = [&](Check bold, Check italic, Check underline) {
        TagInputs inputs = plainInputs("HHHH");
        inputs.bold = bold;
        inputs.italic = italic;
        inputs.underline = underline;
        f.show(inputs);
        return f.image();
    };
    const QImage plain = draw(Check::off, Check::off, Check::off);
    const QRect plainBox = inkBox(plain, dark);
    QVERIFY(!plainBox.isEmpty());

    // Bold: more ink.
    const QImage bold = draw(Check::on, Check::off, Check::off);
    // Multiplying before dividing keeps the whole-number limit exact enough: 100 dark pixels in
    // plain text ask for more than 125 in bold.
    QVERIFY(inkCount(bold, dark) > inkCount(plain, dark) * 5 / 4);

    // Italic: the top of the letters leans right of their foot.
    const auto lean = [](const QImage &image) {
        // The slant is the left edge of the ink near the top minus the left edge near the foot.
        // Upright letters give about 0 and letters leaning right give a positive number.
        const QRect box = inkBox(image, dark);
        // Finds the first dark pixel of a row, or the box's right edge when the row has none.
        const auto leftmost = [&](int y) {
            for (int x = box.left(); x <= box.right(); ++x)
                if (dark(image.pixelColor(x, y)))
                    return x;
            return box.right();
        };
        return leftmost(box.top() + 1) - leftmost(box.bottom() - 1);
    };
    // Compared with the plain text's own value and not with zero, so a small unevenness in the
    // upright glyphs does not count as a slant.
    QVERIFY(lean(draw(Check::off, Check::on, Check::off)) >= lean(plain) + 2);

    // Underline: a line through the lowest row, under the whole text.
    const QImage underlined = draw(Check::off, Check::off, Check::on);
    const QRect box = inkBox(underlined, dark);
    QVERIFY(box.bottom() > plainBox.bottom());
    // The area is the bottom row alone, one pixel high. Four fifths of it must be dark: 40 pixels
    // of a row 50 wide. The feet of the letters alone would leave gaps.
    QVERIFY(inkCount(underlined, dark, QRect(box.left(), box.bottom(), box.width(), 1)) >= box.width() * 4 / 5);

    // Greyed counts as off.
    QCOMPARE(draw(Check::greyed, Check::greyed, Check::greyed), plain);
}

// Compares the ink of the text with continuation(), the point where the page would go on after the
// tag. On the same line that point is right of the ink and no lower than its top; after a break it
// is at the left margin and below the ink.
void PreviewTest::aLineBreakPutsWhatFollowsOnTheNextLine()
{
    Fixture f;
    TagInputs inputs = plainInputs("ab");
    f.show(inputs);
    const QRect text = inkBox(f.image(), dark);
    const QPoint sameLine = f.window.canvas()->continuation();
    // One pixel of overlap is tolerated between the last ink and the point that follows it.
    QVERIFY(sameLine.x() > text.right() - 1);
    QVERIFY(sameLine.y() <= text.top());

    inputs.line_break = Check::on;
    f.show(inputs);
    const QPoint nextLine = f.window.canvas()->continuation();
    QCOMPARE(nextLine.x(), PreviewCanvas::margin);
    QVERIFY(nextLine.y() > text.bottom());

    // Line feeds in the body are blanks to a browser: one line.
    f.show(plainInputs("a\n\nb"));
    QCOMPARE(f.window.canvas()->plainText(), QStringLiteral("a b"));
    // A <BR> typed into the body breaks the line.
    f.show(plainInputs("a<BR>b"));
    QCOMPARE(f.window.canvas()->plainText(), QStringLiteral("a\nb"));
}

// The rows with 8 and 40 pixels of room bracket the limit: the next character does not fit in the
// first and fits in the second, wherever exactly the limit lies between them.
void PreviewTest::whatFollowsGoesOnTheNextLineWhereNoCharacterFits_data()
{
    QTest::addColumn<QString>("width");
    QTest::addColumn<int>("room"); // pixels left after the text, -1 for a marquee
    QTest::addColumn<bool>("nextLine");
    QTest::newRow("a marquee of the full width") << QString() << -1 << true;
    QTest::newRow("a marquee of half the width") << QStringLiteral("50") << -1 << false;
    QTest::newRow("a line of size 7 filling the width") << QString() << 8 << true;
    QTest::newRow("a line of size 7 with room for more") << QString() << 40 << false;
}

void PreviewTest::whatFollowsGoesOnTheNextLineWhereNoCharacterFits()
{
    QFETCH(QString, width);
    QFETCH(int, room);
    QFETCH(bool, nextLine);
    Fixture f;
    TagInputs inputs = plainInputs("ああああああ");
    TagState state;
    // A negative room picks the marquee rows, where the width column decides. The other rows leave
    // the motion unset and fit the window to the text instead.
    if (room < 0) {
        set_motion({false, true, "", "", "", width.toStdString()}, state.motion);
    } else {
        // As wide as the text and the room after it.
        inputs.size = "7";
        // The text is first laid out in a window wide enough to hold it on one line, so that the
        // continuation point gives its true width.
        f.window.resize(1000, 300);
        f.show(inputs);
        const int text = f.window.canvas()->continuation().x() - PreviewCanvas::margin;
        // The page keeps a margin on both sides, so this leaves exactly `room` pixels between the
        // text's end and the right margin.
        f.window.resize(2 * PreviewCanvas::margin + text + room, 300);
    }
    f.show(inputs, state);
    PreviewCanvas *canvas = f.window.canvas();
    // A marquee is judged by its box, as its text moves and may be out of sight; still text is
    // judged by its ink.
    const QRect text = room < 0 ? canvas->marqueeBox(0) : inkBox(f.image(), dark);
    const QPoint follows = canvas->continuation();
    if (nextLine) {
        QCOMPARE(follows.x(), PreviewCanvas::margin);
        QVERIFY(follows.y() > text.bottom());
    } else {
        QVERIFY(follows.x() >= text.right());
        QVERIFY(follows.y() <= text.top());
    }
}

// Steps the clock to both sides of each change, so that a blink that switches too early or never
// comes back is caught.
void PreviewTest::blinkShowsAndHidesTheTextOnceASecond()
{
    Fixture f;
    TagState state;
    state.color = color_fragment("FF0000");
    set_motion({true, false, "", "", "", ""}, state.motion);
    f.show(plainInputs("■■"), state);
    QVERIFY(f.clock.running);
    QVERIFY(inkCount(f.image(), reddish) > 0);
    // Blinking as the tag means, with a word that today's browsers do not.
    QVERIFY(f.window.blinkNote()->isVisible());
    QVERIFY(f.window.blinkNote()->text().contains(QStringLiteral("点滅せず")));
    // Half a period on, the text must be gone.
    f.clock.advance(blink_period_ms / 2);
    QCOMPARE(inkCount(f.image(), reddish), 0);
    // One millisecond short of the full period the text must still be hidden; the single
    // millisecond below completes the period and brings it back.
    f.clock.advance(blink_period_ms / 2 - 1);
    QCOMPARE(inkCount(f.image(), reddish), 0);
    f.clock.advance(1);
    QVERIFY(inkCount(f.image(), reddish) > 0);

    // Without an effect nothing needs the clock, and there is nothing to say.
    f.show(plainInputs("■■"), TagState{state.color, {}});
    // The clock has to stop when the effect goes, or the preview would keep being woken for a
    // still page.
    QVERIFY(!f.clock.running);
    QVERIFY(!f.window.blinkNote()->isVisible());
    // BLINK typed into the body blinks as well.
    f.show(plainInputs("<blink>■</blink>"));
    QVERIFY(f.window.blinkNote()->isVisible());
}

void PreviewTest::marqueeMovesByItsBehaviourAndDirection_data()
{
    QTest::addColumn<QString>("direction");
    QTest::addColumn<QString>("behaviour");
    QTest::addColumn<QString>("width");
    // Three directions by four behaviours make twelve rows at half width, the empty strings
    // standing for fields left blank. One more row takes the full width.
    for (const char *direction : {"", "←", "→"})
        for (const char *behaviour : {"", "連続", "止まる", "往復"})
            QTest::newRow(
                qPrintable(QStringLiteral("%1 %2").arg(QString::fromUtf8(direction), QString::fromUtf8(behaviour))))
                << QString::fromUtf8(direction) << QString::fromUtf8(behaviour) << QStringLiteral("50");
    QTest::newRow("full width") << QString() << QString() << QString();
}

// Works out where the text should stand from the settings read back out of the tag, then looks for
// red ink there at a series of moments.
void PreviewTest::marqueeMovesByItsBehaviourAndDirection()
{
    QFETCH(QString, direction);
    QFETCH(QString, behaviour);
    QFETCH(QString, width);
    Fixture f;
    TagState state;
    state.color = color_fragment("FF0000");
    set_motion({false, true, direction.toStdString(), behaviour.toStdString(), "", width.toStdString()}, state.motion);
    TagInputs inputs = plainInputs("■■■");
    f.show(inputs, state);
    const PreviewPage page = read_page(make_tag(inputs, state));
    QCOMPARE(page.marquees.size(), std::size_t(1));
    const MarqueeSettings &marquee = page.marquees[0];
    QCOMPARE(marquee.amount, 6);

    // The same text standing still shows how far its ink starts from its
    // left edge.
    f.show(inputs, TagState{state.color, {}});
    const int bearing = inkBox(f.image(), reddish).left() - PreviewCanvas::margin;
    // The still text above replaced the marquee, so it is shown afresh. The clock has not moved
    // yet and still reads 1000, which is why the loop below counts its steps from there.
    f.show(inputs, state);
    PreviewCanvas *canvas = f.window.canvas();
    const QRect box = canvas->marqueeBox(0);
    // The page between its two margins; a width of 50 is half of this.
    const int available = canvas->width() - 2 * PreviewCanvas::margin;
    QCOMPARE(box.left(), PreviewCanvas::margin);
    QCOMPARE(box.width(), width.isEmpty() ? available : available / 2);
    const int content = canvas->marqueeContentWidth(0);
    QVERIFY(content > 0);

    // Step by step the ink stands where the offset puts the text, and only
    // inside the box.
    int seen = 0;
    // Close together at first and then far apart, so that both single steps and the later course,
    // with its stops, turns or new rounds, are sampled.
    for (long long steps : {0LL, 1LL, 2LL, 5LL, 10LL, 20LL, 30LL, 45LL, 60LL, 100LL, 150LL}) {
        // The time is set outright and advance(0) then only sends the tick, so each pass is at an
        // absolute moment: 5 steps is 1000 + 5 * marquee_step_ms, whatever the pass before was.
        f.clock.time = 1000 + steps * marquee_step_ms;
        f.clock.advance(0);
        QCOMPARE(marquee_steps(f.clock.time - 1000), steps);
        // The offset places the text's left edge within the box; the bearing then moves from that
        // edge to the first ink.
        const long long left = box.left() + marquee_offset(marquee, box.width(), content, steps) + bearing;
        const QRect ink = inkBox(f.image(), reddish);
        const QString where =
            QStringLiteral("after %1 steps: ink at %2, text at %3").arg(steps).arg(ink.left()).arg(left);
        // The position is compared only while the ink lies wholly in the box, since clipped ink
        // would start at the box's edge and not at the text. The ink's width is taken as the
        // content less a bearing on each side: with a content of 48 and a bearing of 1 it is 46.
        if (left >= box.left() && left + content - 2 * bearing <= box.right()) {
            // One pixel either way allows for smoothing and rounding of the glyph's edge.
            QVERIFY2(std::abs(ink.left() - left) <= 1, qPrintable(where));
            ++seen;
        }
        if (!ink.isEmpty())
            QVERIFY2(ink.left() >= box.left() && ink.right() <= box.right(), qPrintable(where));
    }
    // Keeps the test from passing emptily: if the text were never wholly in view, no position
    // would have been compared.
    QVERIFY(seen >= 3);
}

// The description holds the words as read, with tags dropped and &amp; turned into &, and without
// a trailing line feed for the tag's line break. The HTML pane holds the tag's source.
void PreviewTest::textAndHtmlAreThereForScreenReaders()
{
    Fixture f;
    TagInputs inputs = plainInputs("こんにちは &amp; <B>世界</B>");
    inputs.line_break = Check::on;
    f.show(inputs);
    PreviewCanvas *canvas = f.window.canvas();
    QCOMPARE(canvas->accessibleDescription(), QStringLiteral("こんにちは & 世界"));
    QVERIFY(!canvas->accessibleName().isEmpty());
    auto *html = test::child<QPlainTextEdit>(&f.window, "previewHtml");
    // The pane reads as the tag; the joiners that keep its lines whole are
    // neither seen nor spoken.
    QCOMPARE(html->toPlainText().remove(QChar(0x200D)), QString::fromStdString(make_tag(inputs, {})));
    // Unlike the pane's own text, htmlText() needs no joiners removed before it is compared.
    QCOMPARE(f.window.htmlText(), QString::fromStdString(make_tag(inputs, {})));
    QVERIFY(html->textInteractionFlags() & Qt::TextSelectableByMouse);
    QVERIFY(html->textInteractionFlags() & Qt::TextSelectableByKeyboard);
    QCOMPARE(f.window.windowTitle(), QStringLiteral("プレビュー"));
}

void PreviewTest::aLongBodyIsReadOnlyAsFarAsItShows()
{
    Fixture f;
    const QString body = QString(3 * PreviewWindow::bodyShown, QLatin1Char('x'));
    TagInputs inputs = plainInputs("");
    inputs.bold = Check::on;
    test::showTag(f.window, tag_frame(inputs, {}), body);
    const QString html = f.window.htmlText();
    // The 100 characters above the cut leave space for the tags and the note about what was left
    // out.
    QVERIFY(html.size() < PreviewWindow::bodyShown + 100);
    QVERIFY(html.startsWith(QStringLiteral("<FONT><B>xxx")));
    QVERIFY(html.endsWith(QStringLiteral("</B></FONT>")));
    // A body of three times the limit is cut after the first third, so the number named as left
    // out is twice the limit, written with the locale's digit grouping.
    QVERIFY(html.contains(QLocale().toString(2 * PreviewWindow::bodyShown)));
    // The text is drawn bold, and the closing tags after the cut are read.
    QVERIFY(inkCount(f.image(), dark) > 0);
}

// The main window hands the preview only the body's start; what it shows is
// what the whole body would show, a pair of surrogates at the cut included.
void PreviewTest::aLongBodyInPiecesShowsAsTheWholeBodyWould()
{
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto *body = test::child<BodyEdit>(&window, "bodyEdit");
    // The emoji is two UTF-16 units. With bodyShown - 1 letters before it, its first half is the
    // last unit inside the limit and its second half the first one outside, so a plain cut would
    // split it.
    const QString pasted = QString(PreviewWindow::bodyShown - 1, QLatin1Char('x')) + QStringLiteral("😀")
                           + QString(2 * PreviewWindow::bodyShown, QLatin1Char('y'));
    body->setPlainText(pasted);
    body->setFocus();
    // The z goes in at the very end, far beyond the part shown. It can reach the preview only
    // through the body's length, so this checks that the length is kept up to date.
    QTest::keyClick(body, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(body, QStringLiteral("z"));
    window.togglePreview();
    PreviewWindow *preview = window.previewWindow();
    QVERIFY(preview);

    // The reference is a preview given the same text directly, and both must show the same HTML.
    Fixture f;
    test::showTag(f.window, tag_frame(plainInputs(""), {}), QString(pasted + QStringLiteral("z")));
    QCOMPARE(preview->htmlText(), f.window.htmlText());
    QVERIFY(!preview->htmlText().contains(QStringLiteral("😀")));
}

void PreviewTest::aLongBodyScrollsToItsEnd()
{
    Fixture f;
    QString body;
    // Forty numbered lines, each ended by <BR>, and then the square: 41 lines with 40 line feeds
    // between them.
    for (int line = 1; line <= 40; ++line)
        body += QStringLiteral("%1<BR>").arg(line);
    body += QStringLiteral("■");
    test::showTag(f.window, tag_frame(plainInputs(""), {}), body);
    PreviewCanvas *canvas = f.window.canvas();
    auto *page = test::child<QScrollArea>(&f.window, "previewPage");
    QVERIFY(canvas->height() > page->viewport()->height());
    // The drawing is as wide as the view, so the page scrolls only up and down.
    QCOMPARE(canvas->width(), page->viewport()->width());
    // The last line is drawn, below the part in view, and the keys of the
    // focused drawing bring it into view.
    QCOMPARE(canvas->plainText().count(QLatin1Char('\n')), 40);
    const QRect last =
        inkBox(f.image(), dark).intersected(QRect(0, canvas->height() / 2, canvas->width(), canvas->height()));
    QVERIFY(last.top() > page->viewport()->height());
    QScrollBar *bar = page->verticalScrollBar();
    QCOMPARE(bar->value(), 0);
    canvas->setFocus();
    // More key presses than are needed are harmless, as the scroll bar stops at its maximum.
    QTest::keyClick(canvas, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(canvas, Qt::Key_PageDown);
    QTest::keyClick(canvas, Qt::Key_PageDown);
    QTest::keyClick(canvas, Qt::Key_PageDown);
    QCOMPARE(bar->value(), bar->maximum());
    // Mapped to the view, the end of the text moves up by the distance scrolled. Being above the
    // view's lower edge shows that the scrolling reached the end of the content.
    QVERIFY(canvas->mapTo(page->viewport(), canvas->continuation()).y() < page->viewport()->height());
}

void PreviewTest::htmlBreaksOnlyWhereABrowserWouldAndCopiesExactly()
{
    Fixture f;
    // Narrow, but wide enough for the longest stretch a browser keeps whole,
    // "</MARQUEE></U></I></B></FONT><BR>".
    f.window.resize(300, 300);
    // Mixes a no-break space, ASCII punctuation and Japanese, so that the rows can end at several
    // kinds of character.
    TagInputs inputs = plainInputs("\u00A0a/b!c|d}e こんにちは、世界。");
    inputs.face = "ＭＳ ゴシック";
    inputs.size = "+2";
    inputs.bold = inputs.italic = inputs.underline = inputs.line_break = Check::on;
    TagState state;
    state.color = color_fragment("FF0000");
    set_motion({false, true, "→", "往復", "5", "50"}, state.motion);
    f.show(inputs, state);
    const QString tag = QString::fromStdString(make_tag(inputs, state));
    auto *html = test::child<QPlainTextEdit>(&f.window, "previewHtml");

    // Where the pane's rows start in the tag: a browser breaks between two
    // ASCII characters only where its rule lets it, never inside "</FONT>".
    QTextLayout *layout = html->document()->firstBlock().layout();
    // The whole tag is one block of text, and its rows are the layout's wrapped lines. Positions
    // in `shown` count the joiners too, so they are not positions in `tag`.
    const QString shown = html->document()->firstBlock().text();
    QVERIFY(layout->lineCount() >= 4);
    // Row 0 starts at the beginning of the text and has no character before it, so the check
    // begins with row 1.
    for (int row = 1; row < layout->lineCount(); ++row) {
        const int at = layout->lineAt(row).textStart();
        // A joiner can stand just before the row's start. The character that the browser's rule is
        // about is then the one before it.
        QChar before = shown.at(at - 1);
        if (before == QChar(0x200D))
            before = shown.at(at - 2);
        const QChar after = shown.at(at);
        // Visible ASCII only. Breaks next to a blank or a Japanese character are outside this
        // check.
        const auto ascii = [](QChar c) { return c.unicode() > 0x20 && c.unicode() < 0x7F; };
        const QString where = shown.mid(at - 8, 8) + QStringLiteral(" | ") + shown.mid(at, 8);
        if (ascii(before) && ascii(after)) {
            QVERIFY2(browser_breaks_between(char(before.unicode()), char(after.unicode())), qPrintable(where));
        }
    }

    // What is selected and copied is the tag itself.
    html->selectAll();
    html->copy();
    QCOMPARE(test::clipboardText(), tag);
    QTextCursor cursor(html->document());
    // Looks for FONT><BR> first and then back to the nearest <, so the start of the closing tag is
    // found even if a joiner stands between the two.
    cursor.setPosition(int(shown.lastIndexOf(QLatin1Char('<'), shown.indexOf(QStringLiteral("FONT><BR>")))));
    cursor.setPosition(int(shown.size()), QTextCursor::KeepAnchor);
    html->setTextCursor(cursor);
    html->copy();
    QCOMPARE(test::clipboardText(), QStringLiteral("</FONT><BR>"));
}

void PreviewTest::opensByShortcutAndMenuBesideTheWindowKeepingTheFocus()
{
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // The preview does not exist until it is first asked for.
    QVERIFY(!window.previewWindow());
    auto *body = test::child<BodyEdit>(&window, "bodyEdit");
    body->setFocus();

    // The key is sent to the body field, so the shortcut must work while the user is typing.
    QTest::keyClick(body, Qt::Key_P, Qt::ControlModifier);
    PreviewWindow *preview = window.previewWindow();
    QVERIFY(preview && preview->isVisible());
    QVERIFY(preview->testAttribute(Qt::WA_ShowWithoutActivating));
    QVERIFY(window.isEnabled());
    QCOMPARE(QApplication::focusWidget(), body);
    QVERIFY(preview->geometry().left() >= window.geometry().right());

    // The same action is in the window's menu, and it closes the preview.
    auto *action = test::child<QAction>(&window, "previewAction");
    QVERIFY(window.actions().contains(action));
    QCOMPARE(window.contextMenuPolicy(), Qt::CustomContextMenu);
    QVERIFY(test::child<QMenu>(&window, "contextMenu")->actions().contains(action));
    QVERIFY(action->isChecked());
    action->trigger();
    QVERIFY(!preview->isVisible());
    QVERIFY(!action->isChecked());
    // The same pointer is used again: closing hides the window and opening shows it once more,
    // without building a new one.
    QTest::keyClick(body, Qt::Key_P, Qt::ControlModifier);
    QVERIFY(preview->isVisible());
}

// Makes one change after another in the controls and, after each, compares the preview's HTML with
// the tag the main window makes at that moment. Nothing is reset in between, so the later tags
// carry the earlier settings as well.
void PreviewTest::followsEveryChangeAsTheTagWouldBe()
{
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.togglePreview();
    PreviewWindow *preview = window.previewWindow();
    QVERIFY(preview);
    const auto expectTag = [&](const char *what) {
        // What the make-tag button would copy now.
        window.makeTag();
        // `what` names the control just changed, so a failure tells which one the preview did not
        // follow.
        QVERIFY2(preview->htmlText() == window.lastTag(), what);
    };
    auto *body = test::child<BodyEdit>(&window, "bodyEdit");
    body->setFocus();
    QTest::keyClicks(body, QStringLiteral("abc"));
    expectTag("body");
    QCOMPARE(preview->canvas()->plainText(), QStringLiteral("abc"));
    test::child<QComboBox>(&window, "faceBox")->setEditText(QStringLiteral("Serif"));
    expectTag("face");
    test::child<QComboBox>(&window, "sizeBox")->setEditText(QStringLiteral("+2"));
    expectTag("size");
    for (const char *name : {"boldButton", "italicButton", "underlineButton", "lineBreakBox"}) {
        test::child<QCheckBox>(&window, name)->click();
        expectTag(name);
    }
    window.useColor(QStringLiteral("0AFFFF"));
    expectTag("colour");
    window.applyMotion({false, true, "→", "往復", "4", "30"});
    expectTag("marquee");
    window.clearColor();
    expectTag("no colour");
    // Clears the settings but must leave the preview open, as the last check confirms.
    window.reset();
    expectTag("reset");
    QVERIFY(preview->isVisible());
}

// Once the user has clicked into the preview, its own keys close it, and the
// keys go back to the main window.
void PreviewTest::escapeAndCtrlPInThePreviewCloseItAndTheKeysGoBack()
{
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // The second round opens a preview that was closed by its own key in the first, so reopening
    // is covered too.
    for (const QKeyCombination key : {QKeyCombination(Qt::Key_Escape), Qt::CTRL | Qt::Key_P}) {
        window.togglePreview();
        PreviewWindow *preview = window.previewWindow();
        QVERIFY(preview->isVisible());
        // It opened taking no input, and takes it once on the screen.
        QTRY_VERIFY(!(preview->windowHandle()->flags() & Qt::WindowDoesNotAcceptFocus));
        preview->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(preview));
        // Set up before the key is sent, since a spy records only the signals sent after it was
        // made.
        QSignalSpy closed(preview, &PreviewWindow::closedByKey);
        // Sent to the native window and not to a chosen widget, so the key takes the usual way
        // through the focused widget and the shortcuts.
        QTest::keyClick(preview->windowHandle(), key.key(), key.keyboardModifiers());
        QVERIFY(!preview->isVisible());
        QCOMPARE(closed.count(), 1);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // The menu's check mark must follow even though the preview was closed from its own side;
        // otherwise the next Ctrl+P would start from the wrong state.
        QVERIFY(!test::child<QAction>(&window, "previewAction")->isChecked());
    }
}

} // namespace zorvik::ui

// Supplies main() with a QApplication, which widgets need. The class is declared in a source file
// and not in a header, so its generated meta-object code is included after it.
QTEST_MAIN(zorvik::ui::PreviewTest)
#include "preview_test.moc"
