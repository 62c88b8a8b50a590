// The paste's reading of another program's UTF-8, held against Qt's reading
// of the same bytes whole (its leading U+FEFF kept, as the paste keeps it)
// followed by the text box's rule for line breaks.
#include "desktop/pasted_text.h"

#include <QStringDecoder>

#include <gtest/gtest.h>

#include <random>
#include <string_view>
#include <vector>

namespace zorvik::ui {
namespace {

QString readByQt(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless);
    QString text = decoder(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (QChar &c : text) {
        if (c == QLatin1Char('\r') || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = QLatin1Char('\n');
    }
    return text;
}

std::vector<std::size_t> lineStartsOf(const QString &text)
{
    std::vector<std::size_t> starts;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\n'))
            starts.push_back(std::size_t(i + 1));
    }
    return starts;
}

// Texts made of the bytes where readings part: the starts of well-formed
// sequences and of broken ones, every line break, a byte order mark; read
// whole and in pieces cut anywhere.
TEST(PastedText, ReadsBytesAsQtReadsThemWithOneKindOfLineBreak)
{
    const std::string_view parts[] = {"a",
                                      "\r",
                                      "\n",
                                      "\xE2\x80\xA8",
                                      "\xE2\x80\xA9",
                                      "\xEF\xBB\xBF",
                                      "\xE6\x97\xA5",
                                      "\xF0\x9F\x98\x80",
                                      "\xE6\x97",
                                      "\xF0\x9F",
                                      "\xC0",
                                      "\xED\xA0\x80",
                                      "\xFF",
                                      "\x80",
                                      "\xC3",
                                      "\xF4\x90\x80\x80",
                                      std::string_view("\0", 1),
                                      "01234567"};
    std::mt19937 random(2024);
    for (int round = 0; round < 2000; ++round) {
        QByteArray bytes;
        for (int i = int(random() % 12); i > 0; --i) {
            const std::string_view part = parts[random() % std::size(parts)];
            bytes.append(part.data(), qsizetype(part.size()));
        }
        const QString expected = readByQt(bytes);
        const PastedText whole = pastedFromUtf8(bytes);
        ASSERT_EQ(whole.text, expected) << bytes.toHex().constData();
        ASSERT_EQ(whole.lineStarts, lineStartsOf(expected)) << bytes.toHex().constData();

        PastedTextReader reader;
        reader.reserve(4);
        for (qsizetype at = 0; at < bytes.size();) {
            const qsizetype length = std::min<qsizetype>(1 + qsizetype(random() % 5), bytes.size() - at);
            reader.add(QByteArrayView(bytes).sliced(at, length));
            at += length;
        }
        EXPECT_EQ(reader.bytesRead(), bytes.size());
        const PastedText pieces = reader.finish();
        ASSERT_EQ(pieces.text, expected) << bytes.toHex().constData();
        ASSERT_EQ(pieces.lineStarts, whole.lineStarts) << bytes.toHex().constData();
    }
}

} // namespace
} // namespace zorvik::ui
