// The preview's HTML text: read-only, selectable and copied exactly, its
// lines broken where a browser would break them, so not inside a tag's name;
// only a run with no such break that is wider than the pane is broken
// anywhere, where it meets the edge.
#pragma once

#include <QPlainTextEdit>
#include <QString>

#include <vector>

namespace zorvik::ui {

class HtmlPane : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit HtmlPane(QWidget *parent = nullptr);

    void setHtml(const QString &text);
    // The text as given, without what keeps lines whole.
    QString html() const { return shown; }

protected:
    QMimeData *createMimeDataFromSelection() const override;

private:
    // Where the document holds a joiner the text lacks, in document positions.
    std::vector<int> joiners;
    QString shown;
};

} // namespace zorvik::ui
