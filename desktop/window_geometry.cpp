#include "desktop/window_geometry.h"

#include "desktop/twips.h"
#include "desktop/x11_frame.h"
#include "desktop/x11_tool_window.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHash>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace zorvik::ui {
namespace {

// Qt may forget the frame while a window is unmapped; the last one seen on
// it is the best guess for its next showing.
QHash<const QWidget *, QMargins> &lastFrames()
{
    static QHash<const QWidget *, QMargins> frames;
    return frames;
}

void remember(const QWidget *window, const QMargins &frame)
{
    QHash<const QWidget *, QMargins> &frames = lastFrames();
    if (!frames.contains(window))
        QObject::connect(window, &QObject::destroyed, [window] { lastFrames().remove(window); });
    frames.insert(window, frame);
}

// The frame in twips, given what the window manager states of it.
QMargins frameFromStated(const QWidget *window, const std::optional<QMargins> &stated)
{
    // The window manager counts the display's pixels, which are Qt's only at
    // a scale of 1.
    std::optional<QMargins> margins;
    if (stated) {
        const qreal ratio = window->devicePixelRatio();
        const auto toTwips = [ratio](int devicePixels) { return qRound(devicePixels * twipsPerPixel / ratio); };
        margins = QMargins(toTwips(stated->left()), toTwips(stated->top()), toTwips(stated->right()),
                           toTwips(stated->bottom()));
    } else if (framesOnlyStated()) {
        margins = QMargins();
    } else if (const QWindow *handle = window->windowHandle()) {
        const QMargins qt = handle->frameMargins();
        margins = QMargins(twips(qt.left()), twips(qt.top()), twips(qt.right()), twips(qt.bottom()));
    }
    if (margins && !margins->isNull()) {
        remember(window, *margins);
        return *margins;
    }
    return lastFrames().value(window);
}

// Runs a window's latest geometry rules (one for each part that sets one)
// again when its frame turns out other than the one they ran with, until
// they have run with the frame that
// the window manager states. After that the window is the user's to move, and
// a later change of frame (say, on maximizing) leaves it where it is.
class FrameWatcher : public QObject {
    Q_OBJECT
public:
    explicit FrameWatcher(QWidget *window) : QObject(window), target(window) { window->installEventFilter(this); }

    void replace(const QObject *owner, std::function<void()> apply)
    {
        usedFrame = frameTwips(target);
        const auto same =
            std::find_if(rules.begin(), rules.end(), [owner](const Rule &rule) { return rule.owner == owner; });
        std::function<void()> &rule = same != rules.end() ? same->apply : rules.emplace_back(Rule{owner, {}}).apply;
        rule = std::move(apply);
        rule();
        settled = false;
        check();
    }

    void check()
    {
        if (settled || !target->isVisible())
            return;
        // One question to the X server for both: the check runs on every
        // move and resize until the frame is stated.
        const std::optional<QMargins> stated = statedFrame(target);
        const QMargins now = frameFromStated(target, stated);
        if (now != usedFrame) {
            usedFrame = now;
            for (const Rule &rule : rules)
                rule.apply();
        }
        settled = stated.has_value();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Expose:
            if (watched == target)
                check();
            break;
        default: break;
        }
        return false;
    }

private:
    struct Rule {
        const QObject *owner; // only told apart, never used
        std::function<void()> apply;
    };

    QWidget *target;
    std::vector<Rule> rules;
    QMargins usedFrame;
    bool settled = false;
};

FrameWatcher *watcherOf(const QWidget *window)
{
    return window->findChild<FrameWatcher *>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace

QMargins frameTwips(const QWidget *window) { return frameFromStated(window, statedFrame(window)); }

OuterGeometry outerGeometry(const QWidget *window)
{
    const QMargins frame = frameTwips(window);
    // A hidden window's position is the corner that was asked for, the frame's.
    if (!window->isVisible())
        return {twips(window->x()), twips(window->y()), twips(window->width()) + frame.left() + frame.right(),
                twips(window->height()) + frame.top() + frame.bottom()};
    const QRect client = window->geometry();
    return {twips(client.x()) - frame.left(), twips(client.y()) - frame.top(),
            twips(client.width()) + frame.left() + frame.right(),
            twips(client.height()) + frame.top() + frame.bottom()};
}

void moveOuter(QWidget *window, int left, int top)
{
    if (!window->testAttribute(Qt::WA_WState_Created)) {
        // Before the window exists Qt asks the window manager to put the
        // frame's corner here (north-west gravity).
        window->move(px(left), px(top));
        return;
    }
    const QMargins frame = frameTwips(window);
    window->setGeometry(QRect(QPoint(px(left + frame.left()), px(top + frame.top())), window->size()));
}

void applyWithFrame(QWidget *window, const QObject *owner, std::function<void()> apply)
{
    static const bool watching = (watchStatedFrames([](QWidget *framed) {
                                      if (FrameWatcher *watcher = watcherOf(framed))
                                          watcher->check();
                                  }),
                                  true);
    Q_UNUSED(watching);
    FrameWatcher *watcher = watcherOf(window);
    if (!watcher)
        watcher = new FrameWatcher(window);
    watcher->replace(owner, std::move(apply));
}

void prepareToolWindow(QWidget *window) { setToolWindowProperties(window); }

namespace {

// Lets a window take input again once it is on the screen.
class FocusAfterExpose : public QObject {
    Q_OBJECT
public:
    explicit FocusAfterExpose(QWindow *handle) : QObject(handle), handle(handle) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == handle && event->type() == QEvent::Expose && handle->isExposed()) {
            handle->removeEventFilter(this);
            handle->setFlags(handle->flags() & ~Qt::WindowDoesNotAcceptFocus);
        }
        return false;
    }

private:
    QWindow *handle;
};

} // namespace

void takeNoFocusUntilExposed(QWidget *window)
{
    window->winId();
    QWindow *handle = window->windowHandle();
    handle->setFlags(handle->flags() | Qt::WindowDoesNotAcceptFocus);
    auto *watcher = handle->findChild<FocusAfterExpose *>(QString(), Qt::FindDirectChildrenOnly);
    if (!watcher)
        watcher = new FocusAfterExpose(handle);
    handle->installEventFilter(watcher);
}

namespace {

const QScreen *screenOf(const QWidget *window)
{
    return window->screen() ? window->screen() : QGuiApplication::primaryScreen();
}

} // namespace

int screenHeight(const QWidget *window)
{
    const QScreen *screen = screenOf(window);
    return screen ? twips(screen->geometry().height()) : 0;
}

OuterGeometry screenArea(const QWidget *window)
{
    const QScreen *screen = screenOf(window);
    if (!screen)
        return {};
    const QRect area = screen->availableGeometry();
    return {twips(area.x()), twips(area.y()), twips(area.width()), twips(area.height())};
}

} // namespace zorvik::ui

#include "window_geometry.moc"
