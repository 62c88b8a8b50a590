#include "desktop/x11_clipboard_owner.h"

#include "desktop/x11_connection.h"

#include <xcb/xfixes.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <poll.h>

namespace zorvik::ui::x11 {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// A reader that takes no piece for this long has gone without a word (or
// never deletes what it was given): it is given up, and what it held with it.
constexpr auto readerPatience = seconds(30);
// Limits to what one client can make the owner hold: pairs in one MULTIPLE
// request, readers taking pieces at once, and the piece of a text converted
// for STRING, which needs a buffer of its own.
constexpr std::uint32_t pairLimit = 1024;
constexpr std::size_t transferLimit = 16384;
constexpr qsizetype latin1PieceLimit = qsizetype(1) << 20;
// A reader takes a text of a few megabytes fastest in one property, and a
// larger one in pieces of about 1 MiB (measured from 64 KiB to 16 MiB, xclip
// reading): a larger piece costs the server and the reader copies that
// smaller ones overlap.
constexpr qsizetype wholeLimit = qsizetype(4) << 20;
constexpr qsizetype pieceLimit = qsizetype(1) << 20;
// A server that does not answer a change of a property in this time is not
// waited for.
constexpr auto serverPatience = seconds(30);

template <class Reply>
ReplyPtr<Reply> owned(Reply *reply)
{
    return ReplyPtr<Reply>(reply, &std::free);
}

// The next event of a connection read here alone, or null once `deadline`
// has passed without one.
xcb_generic_event_t *nextEvent(xcb_connection_t *connection, ClipboardOwner::Clock::time_point deadline)
{
    for (;;) {
        if (xcb_generic_event_t *event = xcb_poll_for_event(connection))
            return event;
        if (xcb_connection_has_error(connection) || ClipboardOwner::Clock::now() >= deadline
            || !waitForWork(xcb_get_file_descriptor(connection), -1, deadline))
            return nullptr;
    }
}

// How STRING carries a UTF-8 text: Latin-1, and '?' for each UTF-16 unit of a
// character beyond it, as Qt serves it.
// Whole characters only; `out` null counts. Bytes that are not UTF-8 are one
// '?' each.
struct Latin1Step {
    qsizetype read = 0, written = 0;
};
Latin1Step toLatin1(const unsigned char *in, qsizetype size, char *out, qsizetype room)
{
    Latin1Step step;
    const auto put = [&](char c) {
        if (out)
            out[step.written] = c;
        ++step.written;
    };
    const auto continues = [&](qsizetype from, int count) {
        if (size - from < count)
            return false;
        for (int k = 0; k < count; ++k) {
            if ((in[from + k] & 0xC0) != 0x80)
                return false;
        }
        return true;
    };
    while (step.read < size && step.written < room) {
        const unsigned char lead = in[step.read];
        int tail = 0;
        if (lead >= 0xC2 && lead <= 0xDF)
            tail = 1;
        else if (lead >= 0xE0 && lead <= 0xEF)
            tail = 2;
        else if (lead >= 0xF0 && lead <= 0xF4)
            tail = 3;
        if (lead < 0x80) {
            put(char(lead));
        } else if (tail == 0 || !continues(step.read + 1, tail)) {
            put('?');
            tail = 0;
        } else if (tail == 1) {
            const unsigned code = ((lead & 0x1Fu) << 6) | (in[step.read + 1] & 0x3Fu);
            put(code <= 0xFF ? char(code) : '?');
        } else if (tail == 2) {
            put('?');
        } else {
            // Beyond the basic plane: a pair of UTF-16 units, two marks.
            if (room - step.written < 2)
                break;
            put('?');
            put('?');
        }
        step.read += 1 + tail;
    }
    return step;
}

} // namespace

struct ClipboardOwner::Atoms {
    xcb_atom_t clipboard, targets, multiple, timestamp, incr, utf8, text, plainUtf8, plain, manager, saveTargets,
        property;
};

namespace {

constexpr std::pair<xcb_atom_t ClipboardOwner::Atoms::*, const char *> atomNames[] = {
    {&ClipboardOwner::Atoms::clipboard, "CLIPBOARD"},
    {&ClipboardOwner::Atoms::targets, "TARGETS"},
    {&ClipboardOwner::Atoms::multiple, "MULTIPLE"},
    {&ClipboardOwner::Atoms::timestamp, "TIMESTAMP"},
    {&ClipboardOwner::Atoms::incr, "INCR"},
    {&ClipboardOwner::Atoms::utf8, "UTF8_STRING"},
    {&ClipboardOwner::Atoms::text, "TEXT"},
    {&ClipboardOwner::Atoms::plainUtf8, "text/plain;charset=utf-8"},
    {&ClipboardOwner::Atoms::plain, "text/plain"},
    {&ClipboardOwner::Atoms::manager, "CLIPBOARD_MANAGER"},
    {&ClipboardOwner::Atoms::saveTargets, "SAVE_TARGETS"},
    {&ClipboardOwner::Atoms::property, "ZORVIK_CLIPBOARD"},
};

} // namespace

ClipboardOwner::ClipboardOwner(xcb_connection_t *connection) : x(connection), atoms(std::make_unique<Atoms>())
{
    if (xcb_connection_has_error(x))
        return;
    // Every question goes out before the first answer is read.
    xcb_prefetch_extension_data(x, &xcb_xfixes_id);
    xcb_prefetch_maximum_request_length(x);
    std::array<xcb_intern_atom_cookie_t, std::size(atomNames)> cookies;
    for (std::size_t i = 0; i < cookies.size(); ++i)
        cookies[i] = xcb_intern_atom(x, 0, std::uint16_t(std::strlen(atomNames[i].second)), atomNames[i].second);
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
    own = xcb_generate_id(x);
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(x, XCB_COPY_FROM_PARENT, own, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    bool named = true;
    for (std::size_t i = 0; i < cookies.size(); ++i) {
        const auto reply = owned(xcb_intern_atom_reply(x, cookies[i], nullptr));
        (*atoms).*atomNames[i].first = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        named = named && reply;
    }
    // The header of a property change, with the longer length field of a
    // big request, is 7 units.
    const qsizetype longest = (qsizetype(xcb_get_maximum_request_length(x)) - 7) * 4;
    whole = std::min(wholeLimit, longest);
    piece = std::min(pieceLimit, longest);
    const xcb_query_extension_reply_t *fixes = xcb_get_extension_data(x, &xcb_xfixes_id);
    if (fixes && fixes->present) {
        const auto version = owned(xcb_xfixes_query_version_reply(x, xcb_xfixes_query_version(x, 1, 0), nullptr));
        if (version && version->major_version >= 1) {
            selectionEvent = std::uint8_t(fixes->first_event + XCB_XFIXES_SELECTION_NOTIFY);
            xcb_xfixes_select_selection_input(x, own, atoms->clipboard,
                                              XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER
                                                  | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY
                                                  | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
        }
    }
    if (!named)
        own = XCB_NONE;
    xcb_flush(x);
}

ClipboardOwner::~ClipboardOwner()
{
    if (own != XCB_NONE && !xcb_connection_has_error(x)) {
        xcb_destroy_window(x, own);
        xcb_flush(x);
    }
}

QByteArray ClipboardOwner::releaseText()
{
    servedLatin1.reset();
    return std::exchange(served, QByteArray());
}

xcb_timestamp_t ClipboardOwner::serverTime()
{
    if (own == XCB_NONE)
        return XCB_CURRENT_TIME;
    xcb_change_property(x, XCB_PROP_MODE_APPEND, own, atoms->property, XCB_ATOM_STRING, 8, 0, nullptr);
    xcb_flush(x);
    const Clock::time_point deadline = Clock::now() + serverPatience;
    while (const ReplyPtr<xcb_generic_event_t> event{nextEvent(x, deadline), &std::free}) {
        const auto *change = reinterpret_cast<const xcb_property_notify_event_t *>(event.get());
        if ((event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY && change->window == own
            && change->atom == atoms->property)
            return change->time;
        handle(event.get());
    }
    return XCB_CURRENT_TIME;
}

ClipboardOwner::Take ClipboardOwner::take(QByteArray text, xcb_timestamp_t time, xcb_window_t from)
{
    const Take taken = claim(time, from);
    fill(std::move(text));
    return taken;
}

ClipboardOwner::Take ClipboardOwner::claim(xcb_timestamp_t time, xcb_window_t from)
{
    served = QByteArray();
    servedLatin1.reset();
    holding = true;
    if (own == XCB_NONE || xcb_connection_has_error(x))
        return Take::refused;
    if (time == XCB_CURRENT_TIME)
        time = serverTime();
    stamp = time;
    if (from != XCB_NONE) {
        xcb_grab_server(x);
        if (selectionOwner(x, atoms->clipboard) != from) {
            xcb_ungrab_server(x);
            xcb_flush(x);
            owning = false;
            return Take::gone;
        }
    }
    const unsigned before = ownSets;
    xcb_set_selection_owner(x, own, atoms->clipboard, time);
    if (from != XCB_NONE)
        xcb_ungrab_server(x);
    // Every event that the change caused comes before this answer.
    const xcb_window_t now = selectionOwner(x, atoms->clipboard);
    owning = false;
    handlePending();
    if (!selectionEvent)
        owning = now == own;
    return (selectionEvent ? ownSets != before : owning) ? Take::taken : Take::refused;
}

void ClipboardOwner::fill(QByteArray text)
{
    served = std::move(text);
    servedLatin1.reset();
    holding = false;
    for (const xcb_selection_request_event_t &request : std::exchange(held, {}))
        answer(request);
}

bool ClipboardOwner::handlePending()
{
    while (xcb_generic_event_t *event = xcb_poll_for_event(x)) {
        handle(event);
        std::free(event);
    }
    return !xcb_connection_has_error(x);
}

std::optional<ClipboardOwner::Clock::time_point> ClipboardOwner::deadline() const
{
    if (transfers.empty())
        return std::nullopt;
    return std::min_element(transfers.begin(), transfers.end(),
                            [](const Transfer &a, const Transfer &b) { return a.deadline < b.deadline; })
        ->deadline;
}

void ClipboardOwner::dropStalledReaders(Clock::time_point now)
{
    for (Transfer &transfer : transfers) {
        if (transfer.deadline <= now)
            transfer.done = true;
    }
    forgetFinished();
}

bool ClipboardOwner::askManagerToSave()
{
    if (own == XCB_NONE || selectionOwner(x, atoms->manager) == XCB_NONE)
        return false;
    // Without a list of targets in the property the manager saves them all.
    xcb_delete_property(x, own, atoms->property);
    xcb_convert_selection(x, own, atoms->manager, atoms->saveTargets, atoms->property, stamp);
    xcb_flush(x);
    saved.reset();
    asked = true;
    return true;
}

void ClipboardOwner::handle(const xcb_generic_event_t *event)
{
    const std::uint8_t type = event->response_type & 0x7F;
    // Any client can send any event; the top bit marks one that a client sent.
    const bool sent = event->response_type & 0x80;
    if (type == 0) {
        // A reader whose window has gone.
        const auto *error = reinterpret_cast<const xcb_generic_error_t *>(event);
        if (error->error_code == XCB_WINDOW)
            endTransfersTo(error->resource_id);
    } else if (type == XCB_SELECTION_REQUEST && holding) {
        held.push_back(*reinterpret_cast<const xcb_selection_request_event_t *>(event));
    } else if (type == XCB_SELECTION_REQUEST) {
        answer(*reinterpret_cast<const xcb_selection_request_event_t *>(event));
    } else if (type == XCB_SELECTION_CLEAR && !sent) {
        const auto *clear = reinterpret_cast<const xcb_selection_clear_event_t *>(event);
        if (clear->owner == own && clear->selection == atoms->clipboard)
            lose();
    } else if (type == XCB_PROPERTY_NOTIFY) {
        const auto *change = reinterpret_cast<const xcb_property_notify_event_t *>(event);
        if (change->state != XCB_PROPERTY_DELETE)
            return;
        for (Transfer &transfer : transfers) {
            if (!transfer.done && transfer.requestor == change->window && transfer.property == change->atom)
                sendNextPiece(transfer);
        }
        forgetFinished();
    } else if (type == XCB_DESTROY_NOTIFY) {
        endTransfersTo(reinterpret_cast<const xcb_destroy_notify_event_t *>(event)->window);
    } else if (type == XCB_SELECTION_NOTIFY) {
        const auto *notify = reinterpret_cast<const xcb_selection_notify_event_t *>(event);
        if (asked && notify->requestor == own && notify->selection == atoms->manager
            && notify->target == atoms->saveTargets)
            saved = notify->property != XCB_ATOM_NONE;
    } else if (selectionEvent && type == selectionEvent) {
        // Whatever the time it was stamped with: the server has another owner.
        const auto *notify = reinterpret_cast<const xcb_xfixes_selection_notify_event_t *>(event);
        if (notify->selection != atoms->clipboard)
            return;
        if (notify->subtype == XCB_XFIXES_SELECTION_EVENT_SET_SELECTION_OWNER && notify->owner == own) {
            ++ownSets;
            owning = true;
        } else if (notify->owner != own) {
            lose();
        }
    }
}

void ClipboardOwner::answer(const xcb_selection_request_event_t &request)
{
    if (request.requestor == XCB_NONE)
        return;
    xcb_atom_t answered = XCB_ATOM_NONE;
    // A request stamped before the clipboard became this owner's asks for
    // what another owner had.
    const bool current = request.time == XCB_CURRENT_TIME || request.time >= stamp;
    if (owning && !served.isNull() && current && request.owner == own && request.selection == atoms->clipboard) {
        // A reader of the oldest kind names no property: the target is its name.
        const xcb_atom_t property = request.property != XCB_ATOM_NONE ? request.property : request.target;
        if (request.target == atoms->multiple)
            answered = request.property != XCB_ATOM_NONE ? answerMultiple(request.requestor, property)
                                                         : xcb_atom_t(XCB_ATOM_NONE);
        else if (serveTarget(request.requestor, request.target, property))
            answered = property;
    }
    notifyRequestor(x, request, answered);
}

bool ClipboardOwner::serveTarget(xcb_window_t requestor, xcb_atom_t target, xcb_atom_t property)
{
    if (target == atoms->targets) {
        const xcb_atom_t offered[] = {atoms->targets,   atoms->multiple, atoms->timestamp, atoms->utf8,
                                      atoms->plainUtf8, atoms->plain,    XCB_ATOM_STRING,  atoms->text};
        xcb_change_property(x, XCB_PROP_MODE_REPLACE, requestor, property, XCB_ATOM_ATOM, 32,
                            std::uint32_t(std::size(offered)), offered);
    } else if (target == atoms->timestamp) {
        xcb_change_property(x, XCB_PROP_MODE_REPLACE, requestor, property, XCB_ATOM_INTEGER, 32, 1, &stamp);
    } else if (target == atoms->utf8 || target == atoms->plainUtf8 || target == atoms->plain) {
        sendText(requestor, property, target, false);
    } else if (target == XCB_ATOM_STRING || target == atoms->text) {
        sendText(requestor, property, XCB_ATOM_STRING, true);
    } else {
        return false;
    }
    return true;
}

// Each pair is answered as a request of its own; a pair that cannot be is
// marked with None in the list, which goes back to the reader.
xcb_atom_t ClipboardOwner::answerMultiple(xcb_window_t requestor, xcb_atom_t property)
{
    std::optional<MultiplePairs> list = multiplePairs(x, requestor, property);
    if (!list)
        return XCB_ATOM_NONE;
    std::vector<xcb_atom_t> &pairs = list->atoms;
    bool marked = false;
    for (std::size_t i = 0; i < pairs.size(); i += 2) {
        const xcb_atom_t target = pairs[i], into = pairs[i + 1];
        const bool answered = into != XCB_ATOM_NONE && into != property && target != atoms->multiple
                              && serveTarget(requestor, target, into);
        if (!answered) {
            pairs[i + 1] = XCB_ATOM_NONE;
            marked = true;
        }
    }
    if (marked)
        xcb_change_property(x, XCB_PROP_MODE_REPLACE, requestor, property, list->type, 32, std::uint32_t(pairs.size()),
                            pairs.data());
    return property;
}

// In one property where it fits; otherwise the reader is told the size and
// given a piece each time it has deleted the last.
void ClipboardOwner::sendText(xcb_window_t requestor, xcb_atom_t property, xcb_atom_t type, bool latin1)
{
    const qsizetype size = latin1 ? latin1Size() : served.size();
    const qsizetype limit = latin1 ? std::min(piece, latin1PieceLimit) : whole;
    // A reader that asks again into the same property has given up the last.
    for (Transfer &transfer : transfers) {
        if (transfer.requestor == requestor && transfer.property == property)
            transfer.done = true;
    }
    forgetFinished();
    if (size <= limit) {
        const char *bytes = served.constData();
        if (latin1) {
            scratch.resize(std::size_t(size));
            toLatin1(reinterpret_cast<const unsigned char *>(served.constData()), served.size(), scratch.data(), size);
            bytes = scratch.data();
        }
        xcb_change_property(x, XCB_PROP_MODE_REPLACE, requestor, property, type, 8, std::uint32_t(size), bytes);
        return;
    }
    if (transfers.size() >= transferLimit) {
        xcb_change_property(x, XCB_PROP_MODE_REPLACE, requestor, property, type, 8, 0, nullptr);
        return;
    }
    watchRequestor(requestor, true);
    const auto hint = std::uint32_t(std::min<qsizetype>(size, std::numeric_limits<std::uint32_t>::max()));
    xcb_change_property(x, XCB_PROP_MODE_REPLACE, requestor, property, atoms->incr, 32, 1, &hint);
    transfers.push_back({requestor, property, type, served, latin1, 0, Clock::now() + readerPatience, false});
}

void ClipboardOwner::sendNextPiece(Transfer &transfer)
{
    const qsizetype left = transfer.text.size() - transfer.offset;
    const auto *from = transfer.text.constData() + transfer.offset;
    qsizetype length = std::min(piece, left);
    if (transfer.latin1 && left > 0) {
        scratch.resize(std::size_t(std::min(piece, latin1PieceLimit)));
        const Latin1Step step =
            toLatin1(reinterpret_cast<const unsigned char *>(from), left, scratch.data(), qsizetype(scratch.size()));
        from = scratch.data();
        length = step.written;
        transfer.offset += step.read;
    } else {
        transfer.offset += length;
    }
    // The empty piece after the last ends the transfer.
    xcb_change_property(x, XCB_PROP_MODE_REPLACE, transfer.requestor, transfer.property, transfer.type, 8,
                        std::uint32_t(length), from);
    xcb_flush(x);
    transfer.done = left == 0;
    transfer.deadline = Clock::now() + readerPatience;
}

void ClipboardOwner::endTransfersTo(xcb_window_t requestor)
{
    std::erase_if(transfers, [requestor](const Transfer &transfer) { return transfer.requestor == requestor; });
}

void ClipboardOwner::forgetFinished()
{
    for (const Transfer &transfer : transfers) {
        if (!transfer.done)
            continue;
        const xcb_window_t requestor = transfer.requestor;
        const bool more = std::any_of(transfers.begin(), transfers.end(), [requestor](const Transfer &other) {
            return other.requestor == requestor && !other.done;
        });
        if (!more)
            watchRequestor(requestor, false);
    }
    std::erase_if(transfers, [](const Transfer &transfer) { return transfer.done; });
    if (transfers.empty())
        std::vector<char>().swap(scratch);
}

// The owner learns of a reader's deletions, and of its window going.
void ClipboardOwner::watchRequestor(xcb_window_t requestor, bool watch)
{
    const std::uint32_t events = watch ? XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY : 0;
    xcb_change_window_attributes(x, requestor, XCB_CW_EVENT_MASK, &events);
}

qsizetype ClipboardOwner::latin1Size()
{
    if (!servedLatin1)
        servedLatin1 = toLatin1(reinterpret_cast<const unsigned char *>(served.constData()), served.size(), nullptr,
                                std::numeric_limits<qsizetype>::max())
                           .written;
    return *servedLatin1;
}

void ClipboardOwner::lose() { owning = false; }

std::optional<MultiplePairs> multiplePairs(xcb_connection_t *x, xcb_window_t requestor, xcb_atom_t property)
{
    if (property == XCB_ATOM_NONE)
        return std::nullopt;
    const auto list = owned(xcb_get_property_reply(
        x, xcb_get_property(x, 0, requestor, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 2 * pairLimit), nullptr));
    if (!list || list->type == XCB_ATOM_NONE || list->format != 32 || list->bytes_after != 0)
        return std::nullopt;
    const std::uint32_t count = list->value_len;
    if (count == 0 || count % 2 != 0)
        return std::nullopt;
    const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(list.get()));
    return MultiplePairs{{atoms, atoms + count}, list->type};
}

void notifyRequestor(xcb_connection_t *x, const xcb_selection_request_event_t &request, xcb_atom_t property)
{
    xcb_selection_notify_event_t notify = {};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request.time;
    notify.requestor = request.requestor;
    notify.selection = request.selection;
    notify.target = request.target;
    notify.property = property;
    // An event goes out in 32 bytes.
    char bytes[32] = {};
    std::memcpy(bytes, &notify, sizeof notify);
    xcb_send_event(x, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, bytes);
    xcb_flush(x);
}

bool waitForWork(int connection, int wake, std::optional<ClipboardOwner::Clock::time_point> deadline)
{
    pollfd entries[] = {{connection, POLLIN, 0}, {wake, POLLIN, 0}};
    int timeout = -1;
    if (deadline) {
        const auto left = std::chrono::ceil<milliseconds>(*deadline - ClipboardOwner::Clock::now()).count();
        timeout = int(std::clamp<decltype(left)>(left, 0, 60000));
    }
    return ::poll(entries, wake >= 0 ? 2 : 1, timeout) >= 0 || errno == EINTR;
}

} // namespace zorvik::ui::x11
