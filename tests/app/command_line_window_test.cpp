// The command line against the window: the same choices made through the
// window's controls and dialogs give, byte for byte, the tag --print writes.
#include "window_test_support.h"

#include "app/command_line.h"
#include "textbox/body_edit.h"
#include "windows/color_dialog.h"
#include "windows/main_window.h"
#include "windows/motion_dialog.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <string>
#include <vector>

using namespace zorvik;
using namespace zorvik::ui;

// One data-driven test: each row added by the _data slot is a command line, and the slot of the
// same name runs once for each row, with a new MainWindow every time.
class CommandLineWindowTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this once, before the first row, so both settings are in place by the time a
    // window is built.
    void initTestCase()
    {
        ui::useProgramLook();
        ui::installAccessibilityFactory();
    }

    void printGivesTheWindowsTag_data();
    void printGivesTheWindowsTag();
};

namespace {

// The length is passed along with the pointer, because a string_view need not end in a zero byte.
QString qt(std::string_view utf8) { return QString::fromUtf8(utf8.data(), qsizetype(utf8.size())); }

// Finds the widget by its object name and sends it a left press and release, so its own click
// handling runs instead of a setter being called.
void click(const QWidget *window, const char *name)
{
    QTest::mouseClick(test::child<QWidget>(window, name), Qt::LeftButton);
}

// Makes the choices one command line names, the way a user would: the face
// and size typed, the toggles clicked, a swatch or the mixer in the colour
// dialog, the motion dialog filled in and confirmed, the body pasted.
void chooseInWindow(MainWindow &window, const QStringList &args)
{
    // Colour and motion choices are only collected in the loop. Each dialog is then opened at most
    // once, after the window's own controls are set.
    QString body, swatch, color;
    // Kept strictly in pairs, since the loop below steps by two. Options without a value get an
    // empty one: "--marquee --speed 7" becomes {"--marquee", "", "--speed", "7"}.
    QStringList motion; // option, value, option, value...
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        // Steps i past the value, so the loop does not read it as an option or as the body. An
        // option that takes a value must therefore have one after it in the row.
        const auto value = [&] { return args[++i]; };
        if (arg == QLatin1String("--face"))
            test::child<QComboBox>(&window, "faceBox")->setEditText(value());
        else if (arg == QLatin1String("--size"))
            test::child<QComboBox>(&window, "sizeBox")->setEditText(value());
        else if (arg == QLatin1String("--bold"))
            click(&window, "boldButton");
        else if (arg == QLatin1String("--italic"))
            click(&window, "italicButton");
        else if (arg == QLatin1String("--underline"))
            click(&window, "underlineButton");
        else if (arg == QLatin1String("--line-break"))
            click(&window, "lineBreakBox");
        else if (arg == QLatin1String("--swatch"))
            swatch = value();
        else if (arg == QLatin1String("--color"))
            color = value();
        else if (arg == QLatin1String("--blink") || arg == QLatin1String("--marquee"))
            motion << arg << QString();
        else if (arg.startsWith(QLatin1String("--")) && arg != QLatin1String("--print"))
            motion << arg << value();
        else if (arg != QLatin1String("--print"))
            body = arg;
    }

    // The colour dialog is opened only when a colour was asked for. If a row gave both kinds, the
    // swatch would be used and the mixer left alone.
    if (!swatch.isEmpty() || !color.isEmpty()) {
        // The dialog is driven by the lines that follow, so this call has to return while the
        // dialog is still open.
        window.chooseColor();
        ColorDialog *dialog = window.colorDialog();
        if (!swatch.isEmpty()) {
            // Swatch buttons are named by palette index, so "31" clicks "swatch31". The temporary
            // behind qPrintable lives until the end of the statement, which covers the call.
            click(dialog, qPrintable(QStringLiteral("swatch") + swatch));
            click(dialog, "okButton");
        } else {
            click(dialog, "makeColorButton");
            const char *sliders[] = {"redSlider", "greenSlider", "blueSlider"};
            // Each slider takes two hexadecimal digits, in red, green, blue order: "12AB9F" sets
            // 18, 171 and 159.
            for (int c = 0; c < 3; ++c)
                test::child<QScrollBar>(dialog, sliders[c])->setValue(color.mid(2 * c, 2).toInt(nullptr, 16));
            click(dialog, "useMixedButton");
        }
    }
    if (!motion.isEmpty()) {
        window.chooseMotion();
        MotionDialog *dialog = window.motionDialog();
        // Settings are applied in the order of the command line, so the rows put --marquee ahead
        // of its direction, behaviour, speed and width.
        for (qsizetype i = 0; i < motion.size(); i += 2) {
            const QString &option = motion[i], &value = motion[i + 1];
            if (option == QLatin1String("--blink"))
                click(dialog, "blinkOption");
            else if (option == QLatin1String("--marquee"))
                click(dialog, "marqueeOption");
            else if (option == QLatin1String("--direction"))
                test::child<QComboBox>(dialog, "directionBox")->setEditText(value);
            else if (option == QLatin1String("--behaviour"))
                test::child<QComboBox>(dialog, "behaviourBox")->setEditText(value);
            else if (option == QLatin1String("--speed"))
                test::child<QLineEdit>(dialog, "speedEdit")->setText(value);
            else if (option == QLatin1String("--width"))
                test::child<QLineEdit>(dialog, "widthEdit")->setText(value);
        }
        // Clicked once, after the last setting is filled in, so the dialog is confirmed with the
        // whole set.
        click(dialog, "okButton");
    }

    // The body goes through the clipboard and paste(), not through a text setter, so the box's
    // handling of pasted line breaks and odd characters is part of the comparison.
    QGuiApplication::clipboard()->setText(body);
    auto *bodyEdit = test::child<ui::BodyEdit>(&window, "bodyEdit");
    bodyEdit->setFocus();
    // With everything selected, the paste replaces what the box holds instead of adding to it.
    bodyEdit->selectAll();
    bodyEdit->paste();
}

} // namespace

void CommandLineWindowTest::printGivesTheWindowsTag_data()
{
    QTest::addColumn<QStringList>("args");
    // Puts --print in front of each row, so the list is a complete command line. chooseInWindow
    // passes over that option.
    const auto row = [](const char *name, std::initializer_list<const char *> args) {
        QStringList list{QStringLiteral("--print")};
        for (const char *arg : args)
            list << QString::fromUtf8(arg);
        QTest::newRow(name) << list;
    };
    row("body alone", {"本文"});
    row("face of one word", {"--face", "Arial", "本文"});
    row("face of two words", {"--face", "ＭＳ ゴシック", "本文"});
    // The quotation marks belong to the value itself, as if they had survived the shell. Both
    // sides have to treat them alike.
    row("face quoted by the user", {"--face", "\"Arial Black\"", "本文"});
    row("face holding the tag's end", {"--face", "a>b", "本文"});
    row("size", {"--size", "4", "本文"});
    row("bold", {"--bold", "本文"});
    row("italic", {"--italic", "本文"});
    row("underline", {"--underline", "本文"});
    row("line break", {"--line-break", "本文"});
    row("first swatch", {"--swatch", "0", "本文"});
    row("last swatch", {"--swatch", "31", "本文"});
    row("mixed colour", {"--color", "12AB9F", "本文"});
    row("blink", {"--blink", "本文"});
    row("marquee alone", {"--marquee", "本文"});
    row("marquee with every setting",
        {"--marquee", "--direction", "→", "--behaviour", "連続", "--speed", "7", "--width", "30%", "本文"});
    // Neither text is meant to be an item of its box. setEditText still puts it in the edit field,
    // so the window gets the same unknown words as the command line.
    row("marquee with texts that match no item", {"--marquee", "--direction", "up", "--behaviour", "x", "本文"});
    row("everything", {"--face", "Noto Serif", "--size", "2", "--bold", "--italic", "--underline", "--line-break",
                       "--swatch", "13", "--marquee", "--direction", "←", "--width", "120", "本文"});
    // Pasted line breaks, which the text box turns into one kind.
    row("CR LF", {"一行目\r\n二行目\r\n"});
    row("lone CR", {"a\rb\r"});
    row("line and paragraph separators", {"a\u2028b\u2029c"});
    // Qt's text documents use U+FDD0 and U+FDD1 internally as frame marks, so here they arrive as
    // ordinary pasted text.
    row("noncharacters and a vertical tab", {"a\ufdd0b\ufdd1c\vd"});
    // The emoji takes two UTF-16 units in the window's QString and four bytes in the printed
    // UTF-8, so it also checks the conversion between them.
    row("no-break space and emoji", {"a\u00a0😀"});
}

void CommandLineWindowTest::printGivesTheWindowsTag()
{
    QFETCH(QStringList, args);

    // Owns the bytes that the views below point into, so it must outlive them. The views are made
    // only after the last push_back, because a growing vector moves its strings and would leave
    // earlier views dangling.
    std::vector<std::string> utf8;
    for (const QString &arg : args)
        utf8.push_back(arg.toStdString());
    const std::vector<std::string_view> views(utf8.begin(), utf8.end());
    const command_line::Parsed parsed = command_line::parse(views);
    // A row the parser rejects fails here with its message, before a tag is made from a half-read
    // request.
    QCOMPARE(qt(parsed.error), QString());
    const std::string printed = make_tag(parsed.request.inputs, parsed.request.state);

    MainWindow window;
    window.show();
    // The clicks and the focus change need a window that is really on the screen, so nothing is
    // sent before it is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    chooseInWindow(window, args);
    click(&window, "makeTagButton");

    // Compared as QString first, because QCOMPARE then shows both texts when they differ.
    QCOMPARE(window.lastTag(), qt(printed));
    // The bytes are compared as well: qt() turns malformed UTF-8 into replacement characters, so
    // two QStrings could be equal although the printed bytes are not.
    QVERIFY(window.lastTag().toStdString() == printed);
}

// Creates the QApplication that widgets need before it runs the slots. The moc file is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(CommandLineWindowTest)
#include "command_line_window_test.moc"
