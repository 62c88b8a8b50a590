// The floor for the start-up benchmark: the same start with an empty window
// of the main window's size, in Qt's own look.
#include "desktop/twips.h"
#include "startup_harness.h"
#include "windows/main_window.h"

int main(int argc, char *argv[])
{
    return zorvik::bench::showWindow(argc, argv, [] {
        auto window = std::make_unique<QWidget>();
        window->setWindowTitle(QStringLiteral("Zorvik"));
        using zorvik::ui::MainWindow;
        window->resize(zorvik::ui::px(MainWindow::clientWidth), zorvik::ui::px(MainWindow::clientHeight));
        return window;
    });
}
