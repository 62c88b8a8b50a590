#include "desktop/x11_paste.h"

#include "desktop/x11_connection.h"

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <xcb/xcb.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <new>
#include <thread>

namespace zorvik::ui {
namespace {

using x11::atom;
using x11::ConnectionPtr;
using x11::madeHere;
using x11::ReplyPtr;
using x11::selectionOwner;

// The longest a paste reserves for the size an incremental transfer
// announces: the owner may say anything.
constexpr qsizetype incrementalHintLimit = qsizetype(256) << 20;

using PropertyReply = ReplyPtr<xcb_get_property_reply_t>;

QByteArrayView valueOf(const xcb_get_property_reply_t &reply)
{
    auto &readable = const_cast<xcb_get_property_reply_t &>(reply);
    return {static_cast<const char *>(xcb_get_property_value(&readable)), xcb_get_property_value_length(&readable)};
}

// The pieces of an incremental transfer, read on a thread of their own, each
// while the next one comes over the connection: reading a piece, which
// fills fresh memory, takes longer than its transfer.
class PieceReader {
public:
    explicit PieceReader(qsizetype announced) : worker([this] { run(); })
    {
        const std::lock_guard<std::mutex> lock(mutex);
        reader.reserve(announced);
    }

    ~PieceReader()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
            queue.clear();
        }
        wake.notify_all();
        if (worker.joinable())
            worker.join();
    }

    // Takes a piece to read, waiting while a few are still to be read; false
    // once memory ran out.
    bool add(PropertyReply piece)
    {
        std::unique_lock<std::mutex> lock(mutex);
        room.wait(lock, [this] { return queue.size() < queued || failed; });
        if (failed)
            return false;
        queue.push_back(std::move(piece));
        wake.notify_one();
        return true;
    }

    // All that was added, read; nullopt where memory ran out.
    std::optional<PastedText> finish()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            ending = true;
        }
        wake.notify_all();
        worker.join();
        if (failed)
            return std::nullopt;
        return reader.finish();
    }

private:
    static constexpr std::size_t queued = 4;

    void run()
    {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return stopping || ending || !queue.empty(); });
            if (stopping || (queue.empty() && ending))
                return;
            PropertyReply piece = std::move(queue.front());
            queue.pop_front();
            room.notify_one();
            lock.unlock();
            bool read = true;
            try {
                reader.add(valueOf(*piece));
            } catch (const std::bad_alloc &) {
                read = false;
            }
            piece.reset();
            lock.lock();
            if (!read) {
                failed = true;
                room.notify_all();
                return;
            }
        }
    }

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable room;
    std::deque<PropertyReply> queue;
    PastedTextReader reader;
    bool stopping = false;
    bool ending = false;
    bool failed = false;
    std::thread worker;
};

// One paste, fetched on a connection of its own: the other program's pieces
// come to this connection alone, and are read as they come, each while the
// owner puts the next one up. The event loop runs in between, so the window
// answers its close box and signals however long the owner takes.
class SelectionFetch final : public QObject {
public:
    SelectionFetch(ConnectionPtr connection, xcb_window_t requestor, QObject *context, SelectionTextDone done)
        : QObject(context), own(std::move(connection)), requestor(requestor), property(atom(own.get(), "ZORVIK_PASTE")),
          incr(atom(own.get(), "INCR")), notifier(xcb_get_file_descriptor(own.get()), QSocketNotifier::Read),
          done(std::move(done))
    {
        connect(&notifier, &QSocketNotifier::activated, this, &SelectionFetch::readEvents);
        // The owner has this long for each step, however long the whole takes;
        // other events, which anyone may cause, give it no more time.
        patience.setSingleShot(true);
        patience.setInterval(pastePatienceMs);
        connect(&patience, &QTimer::timeout, this, [this] { stop(PastedText::Stop::noProgress); });
        patience.start();
    }

    // Events read along with a reply wait in the connection, unseen by the
    // notifier, so all that have come are read each time.
    void readEvents()
    {
        while (!finished) {
            const ReplyPtr<xcb_generic_event_t> event(xcb_poll_for_event(own.get()), &std::free);
            if (!event) {
                if (xcb_connection_has_error(own.get()))
                    finish(PastedText{});
                return;
            }
            try {
                handle(*event);
            } catch (const std::bad_alloc &) {
                stop(PastedText::Stop::tooLarge);
            }
        }
    }

private:
    void handle(const xcb_generic_event_t &event)
    {
        const int type = event.response_type & 0x7f;
        if (type == XCB_SELECTION_NOTIFY && !incremental) {
            if (reinterpret_cast<const xcb_selection_notify_event_t &>(event).property == XCB_ATOM_NONE) {
                finish(std::nullopt);
                return;
            }
            const PropertyReply reply = take();
            if (!reply)
                return;
            const QByteArrayView value = valueOf(*reply);
            if (reply->type != incr) {
                if (value.size() > pasteSizeLimit) {
                    stop(PastedText::Stop::tooLarge);
                    return;
                }
                finishReading(pastedFromUtf8(value));
                return;
            }
            quint32 hint = 0;
            if (value.size() >= qsizetype(sizeof hint))
                std::memcpy(&hint, value.data(), sizeof hint);
            // What it announces is the least it will send.
            if (qsizetype(hint) > pasteSizeLimit) {
                stop(PastedText::Stop::tooLarge);
                return;
            }
            pieces = std::make_unique<PieceReader>(std::min(qsizetype(hint), incrementalHintLimit));
            incremental = true;
            patience.start();
        } else if (type == XCB_PROPERTY_NOTIFY && incremental) {
            const auto &change = reinterpret_cast<const xcb_property_notify_event_t &>(event);
            if (change.atom != property || change.state != XCB_PROPERTY_NEW_VALUE)
                return;
            PropertyReply reply = take();
            if (!reply)
                return;
            const qsizetype length = valueOf(*reply).size();
            if (length == 0) {
                if (std::optional<PastedText> read = pieces->finish())
                    finishReading(std::move(*read));
                else
                    stop(PastedText::Stop::tooLarge);
                return;
            }
            received += length;
            if (received > pasteSizeLimit || !pieces->add(std::move(reply))) {
                stop(PastedText::Stop::tooLarge);
                return;
            }
            patience.start();
        }
    }

    // The whole property, deleted as it is read: deleting asks an owner that
    // sends in pieces for the next one, which it puts up while this one is
    // read. A little more than a paste may hold is asked for, and a larger
    // property is never copied here. Null once the fetch has ended, for that
    // or a broken connection.
    PropertyReply take()
    {
        constexpr auto units = std::uint32_t(pasteSizeLimit / 4 + 1);
        PropertyReply reply(xcb_get_property_reply(own.get(),
                                                   xcb_get_property(own.get(), 1, requestor, property,
                                                                    XCB_GET_PROPERTY_TYPE_ANY, 0, units),
                                                   nullptr),
                            &std::free);
        if (!reply) {
            finish(PastedText{});
        } else if (reply->bytes_after > 0) {
            reply.reset();
            stop(PastedText::Stop::tooLarge);
        }
        return reply;
    }

    void finishReading(PastedText pasted)
    {
        // One NUL at the end ends a C string in some programs' offers, as Qt
        // reads them too.
        if (pasted.text.endsWith(QChar(0)))
            pasted.text.chop(1);
        finish(std::move(pasted));
    }

    void stop(PastedText::Stop why)
    {
        PastedText stopped;
        stopped.stopped = why;
        finish(std::move(stopped));
    }

    // `done` may end the fetch's owner, and with it the fetch: it goes only
    // once the event loop has it back.
    void finish(std::optional<PastedText> result)
    {
        finished = true;
        notifier.setEnabled(false);
        patience.stop();
        pieces.reset();
        deleteLater();
        const SelectionTextDone tell = std::move(done);
        tell(std::move(result));
    }

    // Before the notifier, which watches its descriptor to the end.
    const ConnectionPtr own;
    const xcb_window_t requestor;
    const xcb_atom_t property;
    const xcb_atom_t incr;
    QSocketNotifier notifier;
    QTimer patience;
    std::unique_ptr<PieceReader> pieces;
    qsizetype received = 0;
    SelectionTextDone done;
    bool incremental = false;
    bool finished = false;
};

} // namespace

QObject *fetchSelectionText(bool primary, QObject *context, SelectionTextDone done)
{
    xcb_connection_t *qt = x11::connection();
    const char *name = primary ? "PRIMARY" : "CLIPBOARD";
    const xcb_window_t owner = qt ? selectionOwner(qt, name) : xcb_window_t(XCB_NONE);
    if (owner == XCB_NONE || madeHere(qt, owner))
        return nullptr;
    ConnectionPtr connection(xcb_connect(nullptr, nullptr), &xcb_disconnect);
    xcb_connection_t *own = connection.get();
    if (xcb_connection_has_error(own) || selectionOwner(own, name) != owner)
        return nullptr;
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(own)).data;
    const xcb_window_t requestor = xcb_generate_id(own);
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(own, XCB_COPY_FROM_PARENT, requestor, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    auto *fetch = new SelectionFetch(std::move(connection), requestor, context, std::move(done));
    xcb_convert_selection(own, requestor, atom(own, name), atom(own, "UTF8_STRING"), atom(own, "ZORVIK_PASTE"),
                          XCB_CURRENT_TIME);
    xcb_flush(own);
    return fetch;
}

} // namespace zorvik::ui
