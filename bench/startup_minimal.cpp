// The peer for the start-up benchmark: a window with the same kinds of
// widgets as the main window (push buttons, check boxes, two editable combo
// boxes, a text box, Japanese captions), in Qt's own look, built plainly.
#include "startup_harness.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>

int main(int argc, char *argv[])
{
    return zorvik::bench::showWindow(argc, argv, [] {
        auto window = std::make_unique<QWidget>();
        window->setWindowTitle(QStringLiteral("Zorvik"));
        window->resize(360, 47);
        const auto place = [](QWidget *w, int x, int y, int width, int height) { w->setGeometry(x, y, width, height); };
        place(new QPushButton(QStringLiteral("色"), window.get()), 2, 2, 22, 22);
        int x = 27;
        for (const char *caption : {"B", "I", "U"}) {
            place(new QCheckBox(QString::fromUtf8(caption), window.get()), x, 2, 22, 22);
            x += 25;
        }
        auto *faces = new QComboBox(window.get());
        faces->setEditable(true);
        faces->addItems({QStringLiteral("DejaVu Sans"), QStringLiteral("IPAPGothic")});
        faces->setEditText(QStringLiteral("テキストの種類"));
        place(faces, 105, 4, 137, 20);
        auto *sizes = new QComboBox(window.get());
        sizes->setEditable(true);
        sizes->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
        sizes->setEditText(QStringLiteral("ｻｲｽﾞ"));
        place(sizes, 245, 4, 51, 20);
        place(new QPushButton(QStringLiteral("タグ作成"), window.get()), 302, 3, 57, 22);
        place(new QPlainTextEdit(window.get()), 3, 26, 165, 20);
        place(new QPushButton(QStringLiteral("ﾏｰｷｰ?ﾌﾞﾘﾝｸ?"), window.get()), 170, 25, 80, 22);
        place(new QCheckBox(QStringLiteral("改行"), window.get()), 254, 23, 57, 25);
        place(new QPushButton(QStringLiteral("リセット"), window.get()), 302, 25, 57, 22);
        return window;
    });
}
