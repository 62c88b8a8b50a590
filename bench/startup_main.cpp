// The program's own start-up, up to the main window's first frame.
// With --families it prints how many font families the face list got.
#include "bench/startup_harness.h"
#include "ui/Tag_w.h"

#include <QComboBox>

#include <cstring>

int main(int argc, char *argv[])
{
    const bool families = argc > 1 && std::strcmp(argv[1], "--families") == 0;
    int count = 0;
    const int status = zorvik::bench::Run_To_First_Frame(argc, argv, [&] {
        auto window = std::make_unique<zorvik::ui::Tag_w>();
        count = window->Cbx1->count();
        return window;
    });
    if (families)
        std::printf("%d\n", count);
    return status;
}
