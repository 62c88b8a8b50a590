// The program's own start-up, up to the main window's first frame.
// With --families it prints, after the frame's figures, how many font
// families the face list got.
#include "bench/startup_harness.h"
#include "windows/main_window.h"

#include <QComboBox>

#include <cstring>

int main(int argc, char *argv[])
{
    const bool families = argc > 1 && std::strcmp(argv[1], "--families") == 0;
    int count = 0;
    const int status = zorvik::bench::runToFirstFrame(argc, argv, zorvik::bench::Look::Program, [&] {
        auto window = std::make_unique<zorvik::ui::MainWindow>();
        count = window->findChild<QComboBox *>(QStringLiteral("faceBox"))->count();
        return window;
    });
    if (families)
        std::printf("%d\n", count);
    return status;
}
