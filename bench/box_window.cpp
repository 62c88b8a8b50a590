// One text box alone in a window that it fills, so that resizing the window
// resizes the box: the program's body box, or a stock QPlainTextEdit beside
// it, in the program's look and the body's font, at the body box's size.
// bench/boxes drives it from outside; on stdin it answers what the box
// holds, so that each step can check it did what it names.
// Usage: box_window zorvik|plain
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
#include <QTextLayout>
#include <QVBoxLayout>

#include <unistd.h>

#include <cstdio>
#include <memory>

namespace {

using zorvik::ui::BodyEdit;

// What the bench asks of either box.
struct Box {
    virtual ~Box() = default;
    virtual QAbstractScrollArea *widget() = 0;
    virtual QString text() = 0;
    virtual qsizetype cursor() = 0;
    virtual qsizetype anchor() = 0;
    virtual qsizetype positionAt(QPoint viewportPoint) = 0;
    virtual qsizetype rowLength(qsizetype position) = 0;
};

struct OurBox : Box {
    BodyEdit *edit = new BodyEdit;
    QAbstractScrollArea *widget() override { return edit; }
    QString text() override { return edit->body(); }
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
    QString text() override { return edit->toPlainText(); }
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

QJsonArray rootRect(QWidget *widget, QRect rect)
{
    const QPoint topLeft = widget->mapToGlobal(rect.topLeft());
    return {topLeft.x(), topLeft.y(), rect.width(), rect.height()};
}

QByteArray state(Box &box, qsizetype position)
{
    QAbstractScrollArea *area = box.widget();
    QWidget *viewport = area->viewport();
    const QString text = box.text();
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
        {QStringLiteral("length"), double(text.size())},
        {QStringLiteral("cursor"), double(cursor)},
        {QStringLiteral("anchor"), double(box.anchor())},
        {QStringLiteral("before"), text.mid(std::max<qsizetype>(0, cursor - 3), std::min<qsizetype>(cursor, 3))},
        {QStringLiteral("after"), text.mid(cursor, 3)},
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
    QApplication app(argc, argv);
    const QString kind = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (kind != QLatin1String("zorvik") && kind != QLatin1String("plain")) {
        std::fputs("usage: box_window zorvik|plain\n", stderr);
        return 2;
    }
    zorvik::ui::useProgramLook();
    // No blink: every drawing the probe sees is an answer to its input.
    QGuiApplication::styleHints()->setCursorFlashTime(0);

    std::unique_ptr<Box> box;
    if (kind == QLatin1String("zorvik"))
        box = std::make_unique<OurBox>();
    else
        box = std::make_unique<PlainBox>();
    QAbstractScrollArea *area = box->widget();
    // The font the program's window gives its body box.
    area->setFont(zorvik::ui::japaneseFont(QStringLiteral("ＭＳ Ｐゴシック"), 9.75));

    QWidget window;
    window.setWindowTitle(kind == QLatin1String("zorvik") ? QStringLiteral("Zorvik box") : QStringLiteral("Plain box"));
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
