#include "ui/platform.h"

#include <QAbstractButton>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QClipboard>
#include <QCollator>
#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QHash>
#include <QLineEdit>
#include <QMimeData>
#include <QPalette>
#include <QRegularExpression>
#include <QScreen>
#include <QStyleFactory>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <optional>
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

// Qt tells apart a family that several foundries make as "Name [Foundry]";
// the user picks a face by its name, which the tag carries. Each name once.
QStringList without_foundries(QStringList families)
{
    static const QRegularExpression foundry(QStringLiteral(R"(\s\[[^\]]*\]$)"));
    for (QString &family : families)
        family.remove(foundry);
    std::sort(families.begin(), families.end());
    families.erase(std::unique(families.begin(), families.end()), families.end());
    return families;
}

// The installed families, read once: fonts do not come and go during a run.
const QStringList &installed_families()
{
    static const QStringList families = without_foundries(QFontDatabase::families());
    return families;
}

xcb_connection_t *x11_connection()
{
    // The offscreen platform answers as X11 too, but without a connection.
    const auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t intern(xcb_connection_t *connection, const char *name)
{
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, std::strlen(name), name);
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// Atoms never change during a connection, so each is asked for once.
xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    static QHash<QByteArray, xcb_atom_t> known;
    const QByteArray key(name);
    auto found = known.constFind(key);
    if (found == known.cend())
        found = known.insert(key, intern(connection, name));
    return *found;
}

xcb_atom_t frame_extents_atom(xcb_connection_t *connection) { return atom(connection, "_NET_FRAME_EXTENTS"); }

// The frame as the window manager states it in _NET_FRAME_EXTENTS: exact as
// soon as it has framed the window, where Qt's own figure may lag behind.
std::optional<QMargins> stated_frame(const QWidget *window)
{
    xcb_connection_t *connection = x11_connection();
    if (!connection || !window->testAttribute(Qt::WA_WState_Created))
        return std::nullopt;
    const auto id = static_cast<xcb_window_t>(window->winId());
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, id, frame_extents_atom(connection),
                                                XCB_ATOM_CARDINAL, 0, 4),
                               nullptr),
        &std::free);
    if (!reply || reply->format != 32 || reply->value_len != 4)
        return std::nullopt;
    const auto *extents = static_cast<const std::uint32_t *>(xcb_get_property_value(reply.get()));
    return QMargins(int(extents[0]), int(extents[2]), int(extents[1]), int(extents[3]));
}

// Runs a window's latest geometry rule again when its frame turns out other
// than the one the rule ran with, until the rule has run with the frame that
// the window manager states. After that the window is the user's to move, and
// a later change of frame (say, on maximizing) leaves it where it is.
class FrameWatcher : public QObject {
public:
    FrameWatcher(QWidget *window, std::function<void()> apply)
        : QObject(window), window_(window)
    {
        setObjectName(QLatin1String(kWatcherName));
        window->installEventFilter(this);
        replace(std::move(apply));
    }

    void replace(std::function<void()> apply)
    {
        used_ = Frame_Margins(window_);
        apply_ = std::move(apply);
        apply_();
        settled_ = false;
        check();
    }

    void check()
    {
        if (settled_ || !window_->isVisible())
            return;
        const QMargins now = Frame_Margins(window_);
        if (now != used_) {
            used_ = now;
            apply_();
        }
        settled_ = stated_frame(window_).has_value();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Expose:
            if (watched == window_)
                check();
            break;
        default:
            break;
        }
        return false;
    }

private:
    QWidget *window_;
    std::function<void()> apply_;
    QMargins used_;
    bool settled_ = false;
};

FrameWatcher *watcher_of(const QWidget *window)
{
    // FrameWatcher has no meta-object of its own, so it is found by name.
    return static_cast<FrameWatcher *>(
        window->findChild<QObject *>(QLatin1String(kWatcherName), Qt::FindDirectChildrenOnly));
}

// The window manager announces a frame by setting _NET_FRAME_EXTENTS, which
// Qt passes on as no event of its own.
class FrameExtentsFilter : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto *notify = reinterpret_cast<const xcb_property_notify_event_t *>(event);
        xcb_connection_t *connection = x11_connection();
        if (!connection || notify->atom != frame_extents_atom(connection))
            return false;
        if (QWidget *window = QWidget::find(notify->window)) {
            if (FrameWatcher *watcher = watcher_of(window))
                watcher->check();
        }
        return false;
    }
};

} // namespace

void Use_Program_Look()
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setFont(Japanese_Font(QStringLiteral("MS UI Gothic"), 9));
}

QStringList Installed_Only(const QStringList &families)
{
    // Qt 6.4 answers a family it does not have by matching fontconfig's whole
    // fallback list against every installed family, once per style: with
    // hundreds of fonts that dominates start-up.
    const QStringList &installed = installed_families();
    QStringList kept;
    for (const QString &family : families) {
        if (installed.contains(family, Qt::CaseInsensitive))
            kept << family;
    }
    return kept;
}

QFont Japanese_Font(const QString &face, qreal points)
{
    QFont font;
    // IPA P Gothic keeps the widths of the common proportional gothic faces,
    // so captions fit the controls they were measured for. Qt falls back to the
    // application's font by itself; QFont::defaultFamily() would cost another
    // full fallback search.
    font.setFamilies(Installed_Only({face, QStringLiteral("IPAPGothic"), QStringLiteral("VL PGothic"),
                                     QStringLiteral("Noto Sans CJK JP"), QStringLiteral("TakaoPGothic"),
                                     QStringLiteral("Droid Sans Fallback")}));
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
    std::optional<QMargins> margins = stated_frame(window);
    if (!margins) {
        if (const QWindow *handle = window->windowHandle())
            margins = handle->frameMargins();
    }
    if (margins && !margins->isNull()) {
        const_cast<QWidget *>(window)->setProperty(kKnownFrameProperty, QVariant::fromValue(*margins));
        return *margins;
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
    const QPoint corner(Px(left), Px(top));
    if (!window->testAttribute(Qt::WA_WState_Created)) {
        // Before the window exists Qt asks the window manager to put the
        // frame's corner here (north-west gravity).
        window->move(corner);
        return;
    }
    const QMargins frame = Frame_Margins(window);
    window->setGeometry(QRect(corner + QPoint(frame.left(), frame.top()), window->size()));
}

void Set_Outer_Width(QWidget *window, int width)
{
    const QMargins frame = Frame_Margins(window);
    window->setFixedWidth(std::max(1, Px(width) - frame.left() - frame.right()));
}

void Apply_With_Frame(QWidget *window, std::function<void()> apply)
{
    static FrameExtentsFilter filter;
    static const bool installed = (qApp->installNativeEventFilter(&filter), true);
    Q_UNUSED(installed);
    if (FrameWatcher *watcher = watcher_of(window))
        watcher->replace(std::move(apply));
    else
        new FrameWatcher(window, std::move(apply));
}

void Prepare_Tool_Window(QWidget *window)
{
    xcb_connection_t *connection = x11_connection();
    if (!connection)
        return;
    const auto id = static_cast<xcb_window_t>(window->winId());

    if (window->windowTitle().isEmpty()) {
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, atom(connection, "_NET_WM_NAME"),
                            atom(connection, "UTF8_STRING"), 8, 0, nullptr);
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, nullptr);
    }

    // A window sets its own state only while unmapped; Qt adds its states to
    // this one when it maps the window.
    if (!window->isVisible()) {
        const xcb_atom_t state = atom(connection, "_NET_WM_STATE");
        const xcb_atom_t skip = atom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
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

QStringList Installed_Font_Families() { return Font_Names_For_Display(installed_families()); }

QStringList Font_Names_For_Display(QStringList families)
{
    families = without_foundries(std::move(families));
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
    // Keep the caption readable on dark faces; a disabled caption stays grey.
    const QColor caption = color.lightnessF() < 0.5 ? Qt::white : Qt::black;
    palette.setColor(QPalette::Active, QPalette::ButtonText, caption);
    palette.setColor(QPalette::Inactive, QPalette::ButtonText, caption);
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
