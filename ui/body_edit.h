// The body text box: a plain text edit that takes pastes of many megabytes
// without stalling longer than reading them, and hands the body out the way
// the tag needs it.
#pragma once

#include <QByteArray>
#include <QPlainTextEdit>

#include <string_view>

namespace zorvik::ui {

class BodyEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    // An insert of at least this many characters is not kept for undo: undo
    // would hold a command per line, and the history before it is dropped.
    static constexpr qsizetype undoLimit = qsizetype(1) << 20;

    explicit BodyEdit(QWidget *parent = nullptr);

    // The body as typed, with the box's own line breaks (Enter gives U+2029,
    // Shift+Enter U+2028) as line feeds; no-break spaces stay.
    QString body() const;

    // `before` + the body in UTF-8 + `after`, converted once into the array
    // it is returned in.
    QByteArray bodyUtf8Between(std::string_view before, std::string_view after) const;

    // Inserts `text` at the cursor as plain text, replacing the selection,
    // the way a paste does.
    void insertPlainText(const QString &text);

protected:
    void insertFromMimeData(const QMimeData *source) override;
};

} // namespace zorvik::ui
