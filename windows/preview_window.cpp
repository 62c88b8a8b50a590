/*
 * Puts a drawing of the tag above its HTML text and fills both from the same frame and body. The
 * short showTag only cuts the body and hands over to the long one, which has the page read for the
 * canvas and then writes the text. showEvent and hideEvent report visibility by shownChanged,
 * whatever caused the change.
 */
#include "windows/preview_window.h"

#include "core/preview.h"
#include "desktop/fonts.h"
#include "windows/animation_clock.h"
#include "windows/preview_canvas.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace zorvik::ui {
namespace {

constexpr int htmlRows = 4;

QString fromUtf8(const std::string &text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

} // namespace

// A clock made here is a child of the window and goes with it; a given one is only borrowed.
PreviewWindow::PreviewWindow(AnimationClock *givenClock, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , clock(givenClock ? givenClock : new TimerClock(this))
{
    setWindowTitle(QStringLiteral("プレビュー"));
    setAccessibleName(QStringLiteral("プレビュー"));
    // Opening it leaves the focus where the user is typing.
    setAttribute(Qt::WA_ShowWithoutActivating);

    drawing = new PreviewCanvas(clock, this);
    drawing->setObjectName(QStringLiteral("previewCanvas"));
    drawing->setAccessibleName(QStringLiteral("ブラウザでの見え方"));

    html = new QPlainTextEdit(this);
    html->setObjectName(QStringLiteral("previewHtml"));
    html->setAccessibleName(QStringLiteral("HTML"));
    html->setReadOnly(true);
    // Comes after setReadOnly, which sets these flags itself; selecting by keyboard would
    // otherwise be lost.
    html->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    html->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    html->setFont(japaneseFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));
    html->setFixedHeight(html->fontMetrics().lineSpacing() * htmlRows + 2 * html->frameWidth()
                         + int(html->document()->documentMargin() * 2));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(drawing, 1);
    layout->addWidget(html);
    resize(drawing->sizeHint().width(), drawing->sizeHint().height() + html->height());
}

PreviewWindow::~PreviewWindow() = default;

void PreviewWindow::showTag(const TagFrame &frame, QStringView body)
{
    showTag(frame, body.first(std::min(body.size(), bodyShown + 1)), body.size());
}

void PreviewWindow::showTag(const TagFrame &frame, QStringView bodyStart, qsizetype bodySize)
{
    qsizetype shown = std::min(bodyStart.size(), bodyShown);
    // A cut must not split a surrogate pair. If the 2000th unit of a longer body is a high
    // surrogate, 1999 units are kept, and the whole pair counts among those left out.
    if (shown < bodySize && shown > 0 && bodyStart[shown - 1].isHighSurrogate())
        --shown;
    const QStringView start = bodyStart.first(shown);
    const QByteArray startUtf8 = start.toUtf8();
    const std::string_view startBytes(startUtf8.constData(), std::size_t(startUtf8.size()));
    if (shown == bodySize) {
        std::string tag = frame.before;
        tag.append(startBytes).append(frame.after);
        drawing->setPage(read_page(tag));
    } else {
        drawing->setPage(read_page(frame.before + std::string(startBytes), frame.after));
    }

    QString text = fromUtf8(frame.before);
    text += start;
    // The note stands only in this text, not in the drawing. Of 5000 units, 2000 are shown and
    // 3000 counted as left out.
    if (shown < bodySize)
        text += QStringLiteral("…（あと %L1 文字）…").arg(bodySize - shown);
    text += fromUtf8(frame.after);
    // Setting the text again would drop the user's selection and scroll position, so an unchanged
    // text is left alone.
    if (text != html->toPlainText())
        html->setPlainText(text);
}

QString PreviewWindow::htmlText() const { return html->toPlainText(); }

void PreviewWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    Q_EMIT shownChanged(true);
}

void PreviewWindow::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    Q_EMIT shownChanged(false);
}

} // namespace zorvik::ui
