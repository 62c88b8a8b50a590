// The baseline for the start-up benchmark: the same start with an empty
// window of the main window's size.
#include "bench/startup_harness.h"
#include "ui/Tag_w.h"
#include "ui/platform.h"

int main(int argc, char *argv[])
{
    return zorvik::bench::Run_To_First_Frame(argc, argv, [] {
        auto window = std::make_unique<QWidget>();
        window->setWindowTitle(QStringLiteral("Zorvik"));
        window->resize(zorvik::ui::Px(zorvik::ui::Tag_w::kClientWidth), zorvik::ui::Px(zorvik::ui::Tag_w::kClientHeight));
        return window;
    });
}
