// The body as pieces of text that never change, with a line feed for every
// line break, and where each line starts. A paste is held as the string it
// came in, a key adds to a buffer of typed text, and neither moves the rest
// of the body; a stretch of the body is copied as its pieces, so undo and
// the primary selection keep any amount of text without a copy of it.
#pragma once

#include <QString>
#include <QStringView>

#include <cstddef>
#include <memory>
#include <span>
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

    // Characters a piece points into; what a piece points at never changes.
    using Buffer = std::shared_ptr<const QString>;
    struct Piece {
        Buffer buffer;
        qsizetype start;
        qsizetype length;
        QStringView view() const { return QStringView(*buffer).sliced(start, length); }
    };

    // A stretch of text as the pieces that hold it.
    class Span {
    public:
        Span() = default;
        // Holds `text` itself, shared.
        explicit Span(const QString &text);
        qsizetype size() const { return length; }
        bool isEmpty() const { return length == 0; }
        const std::vector<Piece> &pieces() const { return parts; }
        QString toString() const;
        void append(const Span &other);
        void prepend(const Span &other);

    private:
        friend class BodyText;
        void add(const Piece &piece);
        std::vector<Piece> parts;
        qsizetype length = 0;
    };

    // CR LF, a lone CR, U+2028 and U+2029 become one line feed each, as a
    // text box reads them; everything else stays as it is.
    static void normalizeBreaks(QString &text);

    qsizetype size() const { return length; }
    // The whole body; where it is one piece, that piece's string, shared.
    QString toString() const;
    QString mid(qsizetype from, qsizetype count) const;
    QChar at(qsizetype position) const;
    Span span(qsizetype from, qsizetype to) const;
    const std::vector<Piece> &pieces() const { return parts; }

    qsizetype lineCount() const { return qsizetype(starts.size()); }
    qsizetype lineStart(qsizetype line) const { return starts.at(std::size_t(line)); }
    // Up to, not including, the line feed.
    qsizetype lineEnd(qsizetype line) const;
    // After the line feed, or at the end of the last line.
    qsizetype lineEndWithBreak(qsizetype line) const;
    qsizetype lineLength(qsizetype line) const { return lineEnd(line) - lineStart(line); }
    qsizetype lineOf(qsizetype position) const;
    QString lineText(qsizetype line) const { return mid(lineStart(line), lineLength(line)); }

    // Text to insert: a short text goes into the buffer of typed text, a
    // long one is held as it is.
    Span insertion(const QString &text);
    // Replaces [from, to) with `inserted`, whose breaks must be normalized.
    Change replace(qsizetype from, qsizetype to, const Span &inserted);
    // The same where it is known where the lines of `inserted` after its
    // first start (just after each line feed, counted in `inserted`), as a
    // paste finds them on its way in: the text is not looked through again.
    Change replace(qsizetype from, qsizetype to, const Span &inserted, std::span<const std::size_t> lineStarts);
    Change replace(qsizetype from, qsizetype to, const QString &inserted)
    {
        return replace(from, to, insertion(inserted));
    }

private:
    // Where lines start, shifted by an edit only as far as the next edit
    // elsewhere needs: starts from `stepFrom` on lack `step`, so a key moves
    // no start but those between it and the key before.
    class LineStarts {
    public:
        std::size_t size() const { return stored.size(); }
        qsizetype at(std::size_t line) const { return stored[line] + (line >= stepFrom ? step : 0); }
        std::size_t upperBound(qsizetype position) const;
        // The starts after `line` up to `last` give way to `added`, each
        // counted from `offset`; those after them move by `delta`.
        void replace(std::size_t line, std::size_t last, std::span<const std::size_t> added, qsizetype offset,
                     qsizetype delta);

    private:
        void moveStepTo(std::size_t line);
        std::vector<qsizetype> stored{0};
        std::size_t stepFrom = 1;
        qsizetype step = 0;
    };

    std::size_t pieceAt(qsizetype position) const;
    void recountPieces(std::size_t from);

    std::vector<Piece> parts;
    std::vector<qsizetype> partStarts; // of each piece in the body
    qsizetype length = 0;
    LineStarts starts;
    std::shared_ptr<QString> typed; // appended to only
};

} // namespace zorvik::ui
