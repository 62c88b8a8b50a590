/*
 * Builds the tool window that shows a tag as a drawn page with its HTML text below. The
 * constructor lays out the scrolled canvas, a note and the text pane; showTag then fills both
 * views from the same cut of the body, so they agree on where a long body stops. The clock is
 * shared with the canvas, and show and hide events are passed on as shownChanged.
 */
#include "windows/preview_window.h"

#include "core/preview.h"
#include "desktop/fonts.h"
#include "desktop/window_geometry.h"
#include "windows/accessibility.h"
#include "windows/animation_clock.h"
#include "windows/html_pane.h"
#include "windows/preview_canvas.h"

#include <QLabel>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

namespace zorvik::ui {
namespace {

constexpr int htmlRows = 4;

QString fromUtf8(const std::string &text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

} // namespace

// With a null givenClock the window makes its own TimerClock as its child; a given one is stored
// without being reparented.
PreviewWindow::PreviewWindow(AnimationClock *givenClock, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      clock(givenClock ? givenClock : new TimerClock(this))
{
    setWindowTitle(QStringLiteral("プレビュー"));
    setAccessibleName(QStringLiteral("プレビュー"));
    setAccessibleRole(this, QAccessible::Window);
    // Opening it leaves the focus where the user is typing.
    setAttribute(Qt::WA_ShowWithoutActivating);

    // A long body's drawing scrolls; the drawing itself keeps the focus the
    // Tab key gives, and the scroll area takes the keys it leaves.
    page = new QScrollArea(this);
    page->setObjectName(QStringLiteral("previewPage"));
    page->setWidgetResizable(true);
    page->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    page->setFrameShape(QFrame::NoFrame);
    page->setFocusPolicy(Qt::NoFocus);
    drawing = new PreviewCanvas(clock);
    drawing->setObjectName(QStringLiteral("previewCanvas"));
    drawing->setAccessibleName(QStringLiteral("ブラウザでの見え方"));
    // The scroll area takes ownership here, which is why the canvas was created without a parent.
    page->setWidget(drawing);

    note = new QLabel(QStringLiteral("※今のブラウザーではブリンクは点滅せず、そのまま表示されます"), this);
    note->setObjectName(QStringLiteral("previewBlinkNote"));
    note->setWordWrap(true);
    note->setFont(japaneseFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));
    note->setContentsMargins(PreviewCanvas::margin, 2, PreviewCanvas::margin, 2);
    note->hide();

    html = new HtmlPane(this);
    html->setObjectName(QStringLiteral("previewHtml"));
    html->setAccessibleName(QStringLiteral("HTML"));
    html->setFont(japaneseFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));
    // Needs the font set above, as the height is measured from it: a line spacing of 12, a frame
    // of 1 and a margin of 4 give 48 + 2 + 8 = 58.
    html->setFixedHeight(html->fontMetrics().lineSpacing() * htmlRows + 2 * html->frameWidth()
                         + int(html->document()->documentMargin() * 2));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(page, 1);
    layout->addWidget(note);
    layout->addWidget(html);
    resize(drawing->sizeHint().width(), drawing->sizeHint().height() + html->height());

    for (const QKeySequence &key : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_P)}) {
        auto *shortcut = new QShortcut(key, this);
        // Closing hides the window first, so shownChanged(false) goes out before closedByKey. The
        // title bar's close button gives no closedByKey.
        connect(shortcut, &QShortcut::activated, this, [this] {
            close();
            Q_EMIT closedByKey();
        });
    }
}

PreviewWindow::~PreviewWindow() = default;

void PreviewWindow::showTag(const TagFrame &frame, QStringView bodyStart, qsizetype bodySize)
{
    qsizetype shown = std::min(bodyStart.size(), bodyShown);
    // A cut between the two halves of a surrogate pair would leave a broken character, so the
    // first half is dropped too and counts among the characters left out.
    if (shown < bodySize && shown > 0 && bodyStart[shown - 1].isHighSurrogate())
        --shown;
    const QStringView start = bodyStart.first(shown);
    const QByteArray startUtf8 = start.toUtf8();
    // Only a view into startUtf8, which must stay alive until the page is read.
    const std::string_view startBytes(startUtf8.constData(), std::size_t(startUtf8.size()));
    if (shown == bodySize) {
        std::string tag = frame.before;
        tag.append(startBytes).append(frame.after);
        drawing->setPage(read_page(tag));
    } else {
        drawing->setPage(read_page(frame.before + std::string(startBytes), frame.after));
    }

    // The scroll area fits the drawing to a page that grew or shrank once
    // the event loop comes round; it is fitted at once, so that what it shows
    // is laid out for the size it has.
    const int width = page->viewport()->width();
    // At least as high as the viewport: with 180 there, a page of 40 gets 180 and one of 500 gets
    // 500 and scrolls.
    drawing->resize(width, std::max(page->viewport()->height(), drawing->heightForWidth(width)));
    // Must follow setPage, since blinks() looks at the pieces laid out last.
    note->setVisible(drawing->blinks());

    QString text = fromUtf8(frame.before);
    text += start;
    // The count is in UTF-16 units, with the locale's digit grouping: 25000 less 20000 shown may
    // read 5,000.
    if (shown < bodySize)
        text += QStringLiteral("…（あと %L1 文字）…").arg(bodySize - shown);
    text += fromUtf8(frame.after);
    html->setHtml(text);
}

QString PreviewWindow::htmlText() const { return html->html(); }

void PreviewWindow::setVisible(bool visible)
{
    // Tested before the base call, which ends the hidden state; showing a window already shown
    // skips this.
    if (visible && isHidden())
        takeNoFocusUntilExposed(this);
    QWidget::setVisible(visible);
}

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
