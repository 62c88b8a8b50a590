#include "windows/control_table.h"

#include "desktop/twips.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

namespace zorvik::ui {

void layOut(std::initializer_list<ControlRow> rows)
{
    for (const ControlRow &row : rows) {
        QWidget *control = row.control;
        control->setObjectName(QLatin1String(row.objectName));
        const QString caption = QString::fromUtf8(row.caption);
        if (auto *button = qobject_cast<QAbstractButton *>(control))
            button->setText(caption);
        else if (auto *label = qobject_cast<QLabel *>(control))
            label->setText(caption);
        else if (auto *combo = qobject_cast<QComboBox *>(control))
            combo->setEditText(caption);
        else if (auto *edit = qobject_cast<QLineEdit *>(control))
            edit->setText(caption);
        if (row.twips.isEmpty()) {
            control->move(px(row.twips.x()), px(row.twips.y()));
            control->adjustSize();
        } else {
            control->setGeometry(px(row.twips));
        }
        if (*row.spokenName) {
            control->setAccessibleName(QString::fromUtf8(row.spokenName));
            // The text of an editable combo box holds the focus, and is
            // spoken by the box's name too.
            if (auto *combo = qobject_cast<QComboBox *>(control); combo && combo->lineEdit())
                combo->lineEdit()->setAccessibleName(control->accessibleName());
        }
        if (*row.tooltip) {
            control->setToolTip(QString::fromUtf8(row.tooltip));
            control->setAccessibleDescription(control->toolTip());
        }
    }
}

namespace {

// From the label's left edge to the first sibling stacked above it that
// covers the line of its text, or to the edge of the window.
int visibleCaptionWidth(const QLabel *label, int clientWidthPx)
{
    const QWidget *parent = label->parentWidget();
    const QRect own = label->geometry();
    const int lineBottom = own.top() + label->fontMetrics().height();
    int right = std::min(own.right() + 1, clientWidthPx);
    bool above = false;
    for (const QObject *object : parent->children()) {
        if (object == label) {
            above = true;
            continue;
        }
        const auto *sibling = qobject_cast<const QWidget *>(object);
        if (!above || !sibling || sibling->isHidden())
            continue;
        const QRect other = sibling->geometry();
        if (other.left() > own.left() && other.left() < right && other.top() < lineBottom
            && other.bottom() >= own.top())
            right = other.left();
    }
    return right - own.left();
}

// Condenses the control's font horizontally, to 60 per cent of its width at
// most, until what `needed` measures in it fits `width`.
template <typename Needed>
void condenseToFit(QWidget *control, int width, Needed needed)
{
    constexpr int narrowest = 60; // percent of the normal width
    QFont font = control->font();
    int stretch = font.stretch() == QFont::AnyStretch ? 100 : font.stretch();
    while (needed(font) > width && stretch > narrowest)
        font.setStretch(--stretch);
    if (font != control->font())
        control->setFont(font);
}

} // namespace

void fitLabelCaptions(QWidget *window, int clientWidthPx)
{
    for (QLabel *label : window->findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
        // The ink may reach past the advance; a pixel of air keeps it off the edge.
        condenseToFit(label, visibleCaptionWidth(label, clientWidthPx), [label](const QFont &font) {
            const QFontMetrics metrics(font);
            return std::max(metrics.horizontalAdvance(label->text()),
                            metrics.tightBoundingRect(label->text()).right() + 2);
        });
    }
}

namespace {

// The width a line edit draws its text in, as QLineEdit lays it out: the
// style's contents, less the text margins and Qt's own two pixels a side.
int editTextWidth(const QLineEdit *edit)
{
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->rect();
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    option.state |= QStyle::State_Sunken;
    const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    return contents.marginsRemoved(edit->textMargins()).width() - 2 * lineEditTextMargin;
}

} // namespace

void fitEditText(QLineEdit *edit, const QStringList &texts)
{
    // The cursor after the text, and a pixel of air for the ink.
    condenseToFit(edit, editTextWidth(edit) - 2, [&texts](const QFont &font) {
        const QFontMetrics metrics(font);
        int widest = 0;
        for (const QString &text : texts)
            widest = std::max(widest, metrics.horizontalAdvance(text));
        return widest;
    });
}

QLabel *topLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

} // namespace zorvik::ui
