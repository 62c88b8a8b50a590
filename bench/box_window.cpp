// One text box alone in a window that it fills, so that resizing the window
// resizes the box: the program's body box, or beside it a stock
// QPlainTextEdit or, where QScintilla is installed, a QsciScintilla that
// wraps words, in the program's look and the body's font, at the body box's
// size. bench/boxes drives it from outside; on stdin it answers what the box
// holds, so that each step can check it did what it names.
// Usage: box_window zorvik|plain|scintilla, or box_window --kinds to list the
// kinds this build has.
//
// "state P" prints one JSON line: the length, cursor and anchor, the few
// characters around the cursor, the positions at the viewport's top left and
// bottom right, the length of the row that holds P (the top one if P < 0),
// the box's size, and the scroll bar's slider and the viewport in root
// coordinates.
#include "desktop/fonts.h"
#include "desktop/program_look.h"
#include "desktop/twips.h"
#include "textbox/body_edit.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSocketNotifier>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionSlider>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QVBoxLayout>

#ifdef ZORVIK_QSCINTILLA
// Its headers name Qt's keywords, which the project's own code does not.
#define signals Q_SIGNALS
#define slots Q_SLOTS
#include <Qsci/qsciscintilla.h>
#undef signals
#undef slots
#endif

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

using zorvik::ui::BodyEdit;

// What the bench asks of either box.
struct Box {
    virtual ~Box() = default;
    virtual QAbstractScrollArea *widget() = 0;
    // Without a copy of the whole text, which would cost more than the steps.
    virtual qsizetype length() = 0;
    virtual QString mid(qsizetype from, qsizetype count) = 0;
    virtual qsizetype cursor() = 0;
    virtual qsizetype anchor() = 0;
    virtual qsizetype positionAt(QPoint viewportPoint) = 0;
    virtual qsizetype rowLength(qsizetype position) = 0;
};

struct OurBox : Box {
    BodyEdit *edit = new BodyEdit;
    QAbstractScrollArea *widget() override { return edit; }
    qsizetype length() override { return edit->text().size(); }
    QString mid(qsizetype from, qsizetype count) override { return edit->text().mid(from, count); }
    qsizetype cursor() override { return edit->cursorPosition(); }
    qsizetype anchor() override { return edit->anchorPosition(); }
    qsizetype positionAt(QPoint point) override { return edit->positionAt(point); }
    qsizetype rowLength(qsizetype position) override
    {
        const auto [from, to] = edit->rowBounds(position);
        return to - from;
    }
};

struct PlainBox : Box {
    QPlainTextEdit *edit = new QPlainTextEdit;
    PlainBox()
    {
        // As the body box: a vertical bar always, wrapped rows, no horizontal bar.
        edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    QAbstractScrollArea *widget() override { return edit; }
    qsizetype length() override { return edit->document()->characterCount() - 1; }
    QString mid(qsizetype from, qsizetype count) override
    {
        QString text;
        for (qsizetype i = from; i < from + count; ++i) {
            const QChar c = edit->document()->characterAt(int(i));
            // The document's own separators, as toPlainText() gives them.
            text += c == QChar::ParagraphSeparator ? QChar(u'\n') : c;
        }
        return text;
    }
    qsizetype cursor() override { return edit->textCursor().position(); }
    qsizetype anchor() override { return edit->textCursor().anchor(); }
    qsizetype positionAt(QPoint point) override { return edit->cursorForPosition(point).position(); }
    qsizetype rowLength(qsizetype position) override
    {
        const QTextBlock block = edit->document()->findBlock(int(position));
        const QTextLayout *layout = block.layout();
        if (!layout || layout->lineCount() == 0)
            return -1;
        const QTextLine line = layout->lineForTextPosition(int(position - block.position()));
        return line.isValid() ? line.textLength() : -1;
    }
};

#ifdef ZORVIK_QSCINTILLA
// Scintilla counts bytes of UTF-8; the bench counts UTF-16 units, as Qt does.
struct ScintillaBox : Box {
    QsciScintilla *edit = new QsciScintilla;
    ScintillaBox()
    {
        edit->setUtf8(true);
        edit->setWrapMode(QsciScintilla::WrapWord);
        for (int margin = 0; margin < 3; ++margin)
            edit->setMarginWidth(margin, 0);
        edit->SendScintilla(QsciScintillaBase::SCI_SETHSCROLLBAR, 0UL);
        // No blink: every drawing the probe sees is an answer to its input.
        edit->SendScintilla(QsciScintillaBase::SCI_SETCARETPERIOD, 0UL);
    }
    QAbstractScrollArea *widget() override { return edit; }
    qsizetype length() override { return units(edit->SendScintilla(QsciScintillaBase::SCI_GETLENGTH)); }
    QString mid(qsizetype from, qsizetype count) override
    {
        return edit->text(int(bytes(from)), int(bytes(from + count)));
    }
    qsizetype units(long bytes) const { return edit->SendScintilla(QsciScintillaBase::SCI_COUNTCODEUNITS, 0UL, bytes); }
    long bytes(qsizetype units) const
    {
        return edit->SendScintilla(QsciScintillaBase::SCI_POSITIONRELATIVECODEUNITS, 0UL, long(units));
    }
    qsizetype cursor() override { return units(edit->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS)); }
    qsizetype anchor() override { return units(edit->SendScintilla(QsciScintillaBase::SCI_GETANCHOR)); }
    long byteAt(int x, int y) const
    {
        return edit->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMPOINT, static_cast<unsigned long>(x), long(y));
    }
    qsizetype positionAt(QPoint point) override { return units(byteAt(point.x(), point.y())); }
    qsizetype rowLength(qsizetype position) override
    {
        const int y = int(edit->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, bytes(position)));
        const long from = byteAt(0, y);
        const long to = byteAt(edit->viewport()->width() - 1, y);
        return edit->SendScintilla(QsciScintillaBase::SCI_COUNTCODEUNITS, static_cast<unsigned long>(from), to);
    }
};
#endif

QJsonArray rootRect(QWidget *widget, QRect rect)
{
    const QPoint topLeft = widget->mapToGlobal(rect.topLeft());
    return {topLeft.x(), topLeft.y(), rect.width(), rect.height()};
}

QByteArray state(Box &box, qsizetype position)
{
    QAbstractScrollArea *area = box.widget();
    QWidget *viewport = area->viewport();
    const qsizetype length = box.length();
    const qsizetype cursor = box.cursor();
    const qsizetype top = box.positionAt(QPoint(0, 0));
    const qsizetype bottom = box.positionAt(QPoint(viewport->width() - 1, viewport->height() - 1));

    QScrollBar *bar = area->verticalScrollBar();
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.subControls = QStyle::SC_All;
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    if (bar->orientation() == Qt::Horizontal)
        option.state |= QStyle::State_Horizontal;
    const QRect slider = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);

    const QJsonObject object{
        {QStringLiteral("length"), double(length)},
        {QStringLiteral("cursor"), double(cursor)},
        {QStringLiteral("anchor"), double(box.anchor())},
        {QStringLiteral("before"), box.mid(std::max<qsizetype>(0, cursor - 3), std::min<qsizetype>(cursor, 3))},
        {QStringLiteral("after"), box.mid(cursor, std::min<qsizetype>(length - cursor, 3))},
        {QStringLiteral("top"), double(top)},
        {QStringLiteral("bottom"), double(bottom)},
        {QStringLiteral("row"), double(box.rowLength(position < 0 ? top : position))},
        {QStringLiteral("size"), QJsonArray{area->width(), area->height()}},
        {QStringLiteral("scroll"), QJsonArray{bar->value(), bar->maximum()}},
        {QStringLiteral("slider"), rootRect(bar, slider)},
        {QStringLiteral("bar"), rootRect(bar, bar->rect())},
        {QStringLiteral("viewport"), rootRect(viewport, viewport->rect())},
    };
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

// Answers "state P" lines on stdin.
class Commands : public QObject {
public:
    explicit Commands(Box &box) : box(box)
    {
        connect(&notifier, &QSocketNotifier::activated, this, &Commands::readCommands);
    }

private:
    void readCommands()
    {
        char buffer[256];
        const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) {
            notifier.setEnabled(false);
            return;
        }
        pending.append(buffer, got);
        for (qsizetype end; (end = pending.indexOf('\n')) >= 0;) {
            const QList<QByteArray> words = pending.left(end).split(' ');
            pending.remove(0, end + 1);
            if (words.value(0) == "state") {
                const QByteArray line = state(box, words.size() > 1 ? words[1].toLongLong() : -1);
                std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
                std::fflush(stdout);
            }
        }
    }

    Box &box;
    QSocketNotifier notifier{STDIN_FILENO, QSocketNotifier::Read};
    QByteArray pending;
};

} // namespace

int main(int argc, char *argv[])
{
#ifdef ZORVIK_QSCINTILLA
    const QStringList kinds = {QStringLiteral("zorvik"), QStringLiteral("plain"), QStringLiteral("scintilla")};
#else
    const QStringList kinds = {QStringLiteral("zorvik"), QStringLiteral("plain")};
#endif
    if (argc > 1 && std::strcmp(argv[1], "--kinds") == 0) {
        std::puts(qPrintable(kinds.join(QLatin1Char(' '))));
        return 0;
    }
    QApplication app(argc, argv);
    const QString kind = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (!kinds.contains(kind)) {
        std::fprintf(stderr, "usage: box_window %s\n", qPrintable(kinds.join(QLatin1Char('|'))));
        return 2;
    }
    zorvik::ui::useProgramLook();
    // No blink: every drawing the probe sees is an answer to its input.
    QGuiApplication::styleHints()->setCursorFlashTime(0);

    std::unique_ptr<Box> box;
    if (kind == QLatin1String("zorvik"))
        box = std::make_unique<OurBox>();
#ifdef ZORVIK_QSCINTILLA
    else if (kind == QLatin1String("scintilla"))
        box = std::make_unique<ScintillaBox>();
#endif
    else
        box = std::make_unique<PlainBox>();
    QAbstractScrollArea *area = box->widget();
    // The font the program's window gives its body box.
    area->setFont(zorvik::ui::japaneseFont(QStringLiteral("ＭＳ Ｐゴシック"), 9.75));

    QWidget window;
    // "Zorvik box", "Plain box", "Scintilla box"
    window.setWindowTitle(kind.left(1).toUpper() + kind.mid(1) + QStringLiteral(" box"));
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(area);
    window.setMinimumSize(1, 1);
    window.resize(zorvik::ui::px(2475), zorvik::ui::px(300)); // the body box in the program's window
    window.show();
    area->setFocus();

    Commands commands(*box);
    return app.exec();
}
