// The body as one string with a line feed for every line break, and where
// each line starts, so that a body of millions of lines is one allocation
// and an edit costs a move of the text and of one array.
#pragma once

#include <QString>

#include <vector>

namespace zorvik::ui {

class BodyText {
public:
    // What replace() changed, in lines of the text before and after it.
    struct Change {
        qsizetype firstLine;    // the line holding `from`
        qsizetype linesRemoved; // line breaks taken out
        qsizetype linesAdded;   // line breaks put in
    };

    // CR LF, a lone CR, U+2028 and U+2029 become one line feed each, as a
    // text box reads them; everything else stays as it is.
    static void normalizeBreaks(QString &text);

    const QString &text() const { return chars; }
    qsizetype size() const { return chars.size(); }
    qsizetype lineCount() const { return qsizetype(starts.size()); }
    qsizetype lineStart(qsizetype line) const { return starts[std::size_t(line)]; }
    // Up to, not including, the line feed.
    qsizetype lineEnd(qsizetype line) const;
    // After the line feed, or at the end of the last line.
    qsizetype lineEndWithBreak(qsizetype line) const;
    qsizetype lineLength(qsizetype line) const { return lineEnd(line) - lineStart(line); }
    qsizetype lineOf(qsizetype position) const;
    QStringView lineView(qsizetype line) const;

    // Replaces [from, to) with `inserted`, whose breaks must be normalized.
    Change replace(qsizetype from, qsizetype to, const QString &inserted);

private:
    QString chars;
    std::vector<qsizetype> starts{0};
};

} // namespace zorvik::ui
