// The clipboard served by the program's own code, in plain xcb on a
// connection of its own: the running program and its keeper serve a text
// alike, whole or in pieces, to any number of readers at once.
#pragma once

#include <QByteArray>

#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace zorvik::ui::x11 {

class ClipboardOwner {
public:
    using Clock = std::chrono::steady_clock;

    // Works on `connection`, which it reads alone from then on; it needs the
    // atoms and a window of its own, asked for in two round trips.
    explicit ClipboardOwner(xcb_connection_t *connection);
    ~ClipboardOwner();
    ClipboardOwner(const ClipboardOwner &) = delete;
    ClipboardOwner &operator=(const ClipboardOwner &) = delete;

    struct Atoms;

    xcb_connection_t *connection() const { return x; }
    xcb_window_t window() const { return own; }
    // As far as the events read so far tell.
    bool owns() const { return owning; }
    xcb_timestamp_t takenAt() const { return stamp; }
    // What it serves while it owns the clipboard.
    const QByteArray &text() const { return served; }
    // Lets go of the text, to reuse its memory: until the next take() or
    // fill() the owner refuses every request.
    QByteArray releaseText();
    // Readers still taking a text piece by piece, this one's or an older one's.
    bool busy() const { return !transfers.empty(); }

    // The server's time now, from a change of a property of its window; 0 when
    // the server did not answer.
    xcb_timestamp_t serverTime();

    enum class Take {
        taken,   // the clipboard was this owner's, if only until a newer owner came
        gone,    // `from` no longer owned it
        refused, // the server kept a newer owner
    };
    // Serves `text` on the clipboard from `time` on (0: the server's time now).
    // With `from`, only while `from` owns it, asked with the server grabbed for
    // that one round trip, so that no copy made meanwhile is replaced by
    // `text`. At `from`'s own time, a copy another program stamped later wins
    // over `text` even when it asks after this.
    Take take(QByteArray text, xcb_timestamp_t time, xcb_window_t from = XCB_NONE);
    // The same in two steps: the clipboard taken before the text is there, so
    // that the last owner lets go at once while the text is written; a
    // request that comes meanwhile waits for fill().
    Take claim(xcb_timestamp_t time, xcb_window_t from = XCB_NONE);
    void fill(QByteArray text);

    // Handles every event that has come; false once the connection is gone.
    bool handlePending();
    // When the reader the longest without progress is given up; none without
    // readers.
    std::optional<Clock::time_point> deadline() const;
    void dropStalledReaders(Clock::time_point now);

    // Asks a clipboard manager, where one runs, to save the clipboard now, as a
    // program does before it exits; false where none runs.
    bool askManagerToSave();
    // Once the manager has answered: whether it saved the clipboard.
    std::optional<bool> managerSaved() const { return saved; }

private:
    struct Transfer {
        xcb_window_t requestor;
        xcb_atom_t property;
        xcb_atom_t type;
        QByteArray text;
        bool latin1;
        qsizetype offset;
        Clock::time_point deadline;
        bool done;
    };

    void handle(const xcb_generic_event_t *event);
    void answer(const xcb_selection_request_event_t &request);
    bool serveTarget(xcb_window_t requestor, xcb_atom_t target, xcb_atom_t property);
    xcb_atom_t answerMultiple(xcb_window_t requestor, xcb_atom_t property);
    void sendText(xcb_window_t requestor, xcb_atom_t property, xcb_atom_t type, bool latin1);
    void sendNextPiece(Transfer &transfer);
    void endTransfersTo(xcb_window_t requestor);
    void forgetFinished();
    void watchRequestor(xcb_window_t requestor, bool watch);
    qsizetype latin1Size();
    void lose();

    xcb_connection_t *x;
    std::unique_ptr<Atoms> atoms;
    xcb_window_t own = XCB_NONE;
    std::uint8_t selectionEvent = 0; // XFixes' SelectionNotify; 0 without XFixes
    qsizetype whole = 0, piece = 0;
    QByteArray served;
    std::optional<qsizetype> servedLatin1;
    xcb_timestamp_t stamp = XCB_CURRENT_TIME;
    bool owning = false;
    bool holding = false;
    std::vector<xcb_selection_request_event_t> held;
    unsigned ownSets = 0; // this window's takes the server has reported
    std::vector<Transfer> transfers;
    std::vector<char> scratch;
    bool asked = false;
    std::optional<bool> saved;
};

// The pairs of atoms of a MULTIPLE request as the reader left them in
// `property` of `requestor`, and the type it gave them; none where the list is
// not 32-bit items, empty, of an odd length or longer than 1024 pairs.
struct MultiplePairs {
    std::vector<xcb_atom_t> atoms;
    xcb_atom_t type;
};
std::optional<MultiplePairs> multiplePairs(xcb_connection_t *x, xcb_window_t requestor, xcb_atom_t property);

// Answers a selection request, with the property that holds the answer or
// None for a refusal.
void notifyRequestor(xcb_connection_t *x, const xcb_selection_request_event_t &request, xcb_atom_t property);

// Waits, using no CPU, until the descriptor of a connection or `wake` (-1:
// none) has something to read, or `deadline` (a reader's) has come; false
// where the wait itself failed.
bool waitForWork(int connection, int wake, std::optional<ClipboardOwner::Clock::time_point> deadline);

} // namespace zorvik::ui::x11
