// Writes the program's icon as a PNG at build time, from the same drawing the
// window uses, so that the installed icon never drifts from it.
#include "windows/icon.h"

#include <QGuiApplication>
#include <QPixmap>

#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fputs("usage: icon_png SIZE FILE\n", stderr);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int size = std::atoi(argv[1]);
    const QPixmap pixmap = zorvik::ui::programIconPixmap(size);
    return pixmap.save(QString::fromLocal8Bit(argv[2]), "PNG") ? 0 : 1;
}
