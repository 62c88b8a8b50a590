#include "windows/animation_clock.h"

#include "core/animation.h"

namespace zorvik::ui {

TimerClock::TimerClock(QObject *parent) : AnimationClock(parent)
{
    elapsed.start();
    // Twice in every marquee step, so that no step is shown late by a whole one.
    timer.setInterval(marquee_step_ms / 2);
    connect(&timer, &QTimer::timeout, this, &AnimationClock::ticked);
}

void TimerClock::setRunning(bool running)
{
    if (running && !timer.isActive())
        timer.start();
    else if (!running)
        timer.stop();
}

} // namespace zorvik::ui
