// The table each window lays its controls out from, and the fitting of its
// captions to the fonts installed here.
#pragma once

#include <QRect>
#include <QStringList>

#include <initializer_list>

class QLabel;
class QLineEdit;
class QWidget;

namespace zorvik::ui {

// One row of a window's control table: the control (made by the row, with
// the window as its parent) and how it stands.
struct ControlRow {
    QWidget *control;
    const char *objectName;
    QRect twips;              // left, top, width, height; a zero size keeps the size of its text
    const char *caption = ""; // UTF-8; the edit text of an editable combo box
    const char *tooltip = "";
    const char *spokenName = ""; // what a screen reader says; empty for Qt's own
};

// Names, places, captions and describes each control of the table.
void layOut(std::initializer_list<ControlRow> rows);

// The layout was measured for a narrower font than the ones installed here:
// a label whose caption is wider than the part of it that shows (up to the
// next control stacked above it, or the window's designed width) gets its
// font condensed horizontally until its text shows whole, to 60 per cent of
// its width at most.
void fitLabelCaptions(QWidget *window, int clientWidthPx);

// Between a line edit's text area and its text, on either side: Qt's own,
// which it does not publish.
inline constexpr int lineEditTextMargin = 2;

// A line edit that is to show each of `texts` whole, the cursor after it:
// where one is wider than the edit's text area, its font is condensed
// horizontally until all fit, to 60 per cent of its width at most.
void fitEditText(QLineEdit *edit, const QStringList &texts);

// A label whose text starts at the top of its box, so that a text taller than
// the box loses only its bottom.
QLabel *topLabel(QWidget *parent);

} // namespace zorvik::ui
