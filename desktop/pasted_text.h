// Text as the text box takes it in from another program: read from UTF-8 as
// it comes, every line break made a line feed by the box's rule, and where
// each line starts found on the way in, so that the box needs neither a copy
// of the text nor a look through it.
#pragma once

#include "core/line_breaks.h"
#include "core/utf8.h"

#include <QByteArrayView>
#include <QString>

#include <cstddef>
#include <vector>

class QMimeData;

namespace zorvik::ui {

struct PastedText {
    // Why a paste brought nothing: it grew past pasteSizeLimit, or its
    // owner sent nothing for pastePatienceMs.
    enum class Stop { none, tooLarge, noProgress };

    QString text;
    // Just after each line feed of `text`.
    std::vector<std::size_t> lineStarts;
    Stop stopped = Stop::none;
};

// A paste stops once the other program has offered more bytes than this,
// far more than any tag's text; the text box shows the figure.
constexpr qsizetype pasteSizeLimit = qsizetype(1) << 30;
// A paste also stops when the other program sends nothing for this long.
constexpr int pastePatienceMs = 5000;

// UTF-8 that comes in pieces, read into one string as each piece comes.
class PastedTextReader {
public:
    // Room for `bytes` to come, as an incremental transfer announces them.
    void reserve(qsizetype bytes);
    void add(QByteArrayView piece);
    qsizetype bytesRead() const { return bytes; }
    PastedText finish();

private:
    zorvik::utf8_reader reader;
    zorvik::pasted_breaks breaks;
    QString text;
    qsizetype length = 0;
    qsizetype bytes = 0;
};

PastedText pastedFromUtf8(QByteArrayView bytes);
// The rule over text that is UTF-16 already.
PastedText pastedFromText(QString text);

// What Qt's clipboard or a drop offers as text, as a paste takes it: from
// another program its UTF-8 bytes, fetched once; from this one its text, a
// leading U+FEFF kept where Qt's reading of the bytes dropped it.
PastedText pastedFromMimeData(const QMimeData *source);

} // namespace zorvik::ui
