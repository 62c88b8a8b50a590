// The time the preview's blink and marquee follow. The program runs it from a
// timer; a test drives one of its own.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

namespace zorvik::ui {

class AnimationClock : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Milliseconds since some fixed moment; never goes back.
    virtual qint64 now() const = 0;
    // Ticks are wanted only while something moves.
    virtual void setRunning(bool running) = 0;

Q_SIGNALS:
    void ticked();
};

class TimerClock : public AnimationClock {
    Q_OBJECT
public:
    explicit TimerClock(QObject *parent = nullptr);

    qint64 now() const override { return elapsed.elapsed(); }
    void setRunning(bool running) override;

private:
    QElapsedTimer elapsed;
    QTimer timer;
};

} // namespace zorvik::ui
