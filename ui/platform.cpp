#include "ui/platform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QCollator>
#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QLineEdit>
#include <QMimeData>
#include <QPalette>
#include <QPointer>
#include <QScreen>
#include <QStyleFactory>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>

namespace zorvik::ui {
namespace {

constexpr char kKnownFrameProperty[] = "zorvik_known_frame";
constexpr char kWatcherName[] = "zorvik_frame_watcher";

QMargins known_frame(const QWidget *window)
{
    return window->property(kKnownFrameProperty).value<QMargins>();
}

// Watches one window until its frame is known after it is shown, then runs
// the pending geometry once more.
class FrameWatcher : public QObject {
public:
    FrameWatcher(QWidget *window, std::function<void()> apply)
        : QObject(window), window_(window), apply_(std::move(apply)), used_(Frame_Margins(window))
    {
        setObjectName(QLatin1String(kWatcherName));
        window->installEventFilter(this);
    }

    void replace(std::function<void()> apply)
    {
        apply_ = std::move(apply);
        used_ = Frame_Margins(window_);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != window_ || !apply_)
            return false;
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Expose:
        case QEvent::WindowActivate:
        case QEvent::ActivationChange:
            break;
        default:
            return false;
        }
        if (!window_->isVisible())
            return false;
        const QMargins now = Frame_Margins(window_);
        if (now != used_) {
            used_ = now;
            auto apply = std::exchange(apply_, nullptr);
            apply();
        }
        return false;
    }

private:
    QWidget *window_;
    std::function<void()> apply_;
    QMargins used_;
};

} // namespace

void Use_Program_Look()
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setFont(Japanese_Font(QStringLiteral("MS UI Gothic"), 9));
}

QFont Japanese_Font(const QString &face, qreal points)
{
    QFont font(face);
    // IPA P Gothic keeps the widths of the Windows gothic faces, so captions
    // fit the controls they were measured for.
    font.setFamilies({face, QStringLiteral("IPAPGothic"), QStringLiteral("VL PGothic"),
                      QStringLiteral("Noto Sans CJK JP"), QStringLiteral("TakaoPGothic"),
                      QStringLiteral("Droid Sans Fallback"), QFont().defaultFamily()});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    return font;
}

void Place(QWidget *control, int left, int top, int width, int height)
{
    control->setGeometry(Px(left), Px(top), Px(width), Px(height));
}

void Describe(QWidget *control, const QString &name, const QString &tooltip)
{
    control->setAccessibleName(name);
    if (!tooltip.isEmpty()) {
        control->setToolTip(tooltip);
        control->setAccessibleDescription(tooltip);
    }
}

QMargins Frame_Margins(const QWidget *window)
{
    // Qt may forget the frame while a window is unmapped; the last one seen on
    // it is the best guess for its next showing.
    if (const QWindow *handle = window->windowHandle()) {
        const QMargins margins = handle->frameMargins();
        if (!margins.isNull()) {
            const_cast<QWidget *>(window)->setProperty(kKnownFrameProperty, QVariant::fromValue(margins));
            return margins;
        }
    }
    return known_frame(window);
}

Outer Outer_Geometry(const QWidget *window)
{
    const QMargins frame = Frame_Margins(window);
    // A hidden window's position is the corner that was asked for, the frame's.
    const QPoint corner = window->isVisible()
        ? window->geometry().topLeft() - QPoint(frame.left(), frame.top())
        : window->pos();
    return {Twips(corner.x()), Twips(corner.y()), Twips(window->width() + frame.left() + frame.right()),
            Twips(window->height() + frame.top() + frame.bottom())};
}

void Move_Outer(QWidget *window, int left, int top)
{
    // QWidget::move places the frame's corner, once Qt knows the frame, and asks
    // the window manager for north-west gravity before that.
    window->move(Px(left), Px(top));
}

void Set_Outer_Width(QWidget *window, int width)
{
    const QMargins frame = Frame_Margins(window);
    window->setFixedWidth(std::max(1, Px(width) - frame.left() - frame.right()));
}

void Apply_With_Frame(QWidget *window, std::function<void()> apply)
{
    apply();
    // FrameWatcher has no meta-object of its own, so it is found by name.
    if (auto *watcher = window->findChild<QObject *>(QLatin1String(kWatcherName), Qt::FindDirectChildrenOnly))
        static_cast<FrameWatcher *>(watcher)->replace(std::move(apply));
    else
        new FrameWatcher(window, std::move(apply));
}

namespace {

xcb_atom_t intern(xcb_connection_t *connection, const char *name)
{
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, std::strlen(name), name);
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

} // namespace

void Prepare_Tool_Window(QWidget *window)
{
    const auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    // The offscreen platform answers as X11 too, but without a connection.
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    const auto id = static_cast<xcb_window_t>(window->winId());

    if (window->windowTitle().isEmpty()) {
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, intern(connection, "_NET_WM_NAME"),
                            intern(connection, "UTF8_STRING"), 8, 0, nullptr);
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, nullptr);
    }

    // A window sets its own state only while unmapped; Qt adds its states to
    // this one when it maps the window.
    if (!window->isVisible()) {
        const xcb_atom_t state = intern(connection, "_NET_WM_STATE");
        const xcb_atom_t skip = intern(connection, "_NET_WM_STATE_SKIP_TASKBAR");
        const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(connection, xcb_get_property(connection, 0, id, state, XCB_ATOM_ATOM, 0, 64),
                                   nullptr),
            &std::free);
        bool present = false;
        if (reply && reply->format == 32) {
            const auto *first = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
            const auto *last = first + reply->value_len;
            present = std::find(first, last, skip) != last;
        }
        if (!present)
            xcb_change_property(connection, XCB_PROP_MODE_APPEND, id, state, XCB_ATOM_ATOM, 32, 1, &skip);
    }
    xcb_flush(connection);
}

int Screen_Height(const QWidget *window)
{
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? Twips(screen->geometry().height()) : 0;
}

QStringList Installed_Font_Families()
{
    QStringList families = QFontDatabase::families();
    QCollator collator{QLocale(QLocale::Japanese, QLocale::Japan)};
    collator.setNumericMode(true);
    std::sort(families.begin(), families.end(), collator);
    return families;
}

QColor Button_Face_Color() { return QApplication::palette().color(QPalette::Active, QPalette::Button); }

QColor To_QColor(ColorValue value)
{
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

void Set_Face_Color(QAbstractButton *button, const QColor &color)
{
    QPalette palette = button->palette();
    palette.setColor(QPalette::Button, color);
    // Keep the caption readable on dark faces.
    palette.setColor(QPalette::ButtonText, color.lightnessF() < 0.5 ? Qt::white : Qt::black);
    button->setPalette(palette);
}

QColor Face_Color(const QAbstractButton *button) { return button->palette().color(QPalette::Button); }

void Put_On_Clipboard(const QString &text)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    auto *data = new QMimeData;
    data->setText(text);
    clipboard->setMimeData(data);
}

void Make_Typed_Combo(QComboBox *combo, const QStringList &items, const QString &text)
{
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);
    combo->lineEdit()->setMaxLength(std::numeric_limits<int>::max()); // no limit on what is typed
    combo->setDuplicatesEnabled(true);
    combo->addItems(items);
    combo->setCurrentIndex(-1);
    combo->setEditText(text);
}

} // namespace zorvik::ui
