#include "windows/html_pane.h"

#include "core/browser_breaks.h"

#include <QMimeData>
#include <QTextBoundaryFinder>
#include <QTextCursor>

#include <algorithm>

namespace zorvik::ui {
namespace {

// A zero-width joiner forbids a line break on either side of it without
// being seen, and the cursor passes over it with the character before.
constexpr char16_t joiner = u'\u200D';

bool printableAscii(QChar c) { return c.unicode() > 0x20 && c.unicode() < 0x7F; }

} // namespace

HtmlPane::HtmlPane(QWidget *parent) : QPlainTextEdit(parent)
{
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
}

void HtmlPane::setHtml(const QString &text)
{
    if (text == shown)
        return;
    shown = text;
    // Qt breaks where Unicode allows a break, after the '/' of "</FONT>"
    // among others; a browser breaks between two ASCII characters far less
    // often. A break Qt would make and a browser would not gets a joiner.
    QString document;
    document.reserve(text.size() + text.size() / 8);
    joiners.clear();
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    qsizetype from = 0;
    for (qsizetype at = breaks.toNextBoundary(); at > 0 && at < text.size(); at = breaks.toNextBoundary()) {
        const QChar before = text.at(at - 1), after = text.at(at);
        if (!printableAscii(before) || !printableAscii(after)
            || browser_breaks_between(char(before.unicode()), char(after.unicode())))
            continue;
        document += QStringView(text).sliced(from, at - from);
        joiners.push_back(int(document.size()));
        document += QChar(joiner);
        from = at;
    }
    document += QStringView(text).sliced(from);
    setPlainText(document);
}

QMimeData *HtmlPane::createMimeDataFromSelection() const
{
    // The document's positions less the joiners before them.
    const auto textPosition = [this](int position) {
        return position - int(std::lower_bound(joiners.begin(), joiners.end(), position) - joiners.begin());
    };
    const QTextCursor cursor = textCursor();
    const int start = textPosition(cursor.selectionStart()), end = textPosition(cursor.selectionEnd());
    auto *data = new QMimeData;
    data->setText(shown.mid(start, end - start));
    return data;
}

} // namespace zorvik::ui
