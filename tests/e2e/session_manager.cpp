// A session manager of the smallest kind, for the scenarios. It listens on
// sockets of its own and prints the address for SESSION_MANAGER, then, for the
// one client that registers, each step on a line of its own: "registered"
// once the client has answered the save that a new client is sent; on "logout"
// from standard input, the save a logout asks for (shutdown, any interaction),
// "saved" when the client is done, a Die, and "closed" once the client's
// connection has ended, each with the milliseconds since the logout began.
// Gives up after 60 s.
#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

SmsConn client = nullptr;
IceConn clientConnection = nullptr;
bool firstSaveDone = false, saved = false, closed = false;
Clock::time_point logoutAt;

long sinceLogout()
{
    return long(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - logoutAt).count());
}

Status registerClient(SmsConn connection, SmPointer, char *previousId)
{
    std::free(previousId);
    char *id = SmsGenerateClientID(connection);
    SmsRegisterClientReply(connection, id);
    std::free(id);
    // As the protocol has it for a client new to the session.
    SmsSaveYourself(connection, SmSaveLocal, False, SmInteractStyleNone, False);
    return 1;
}

void interactRequest(SmsConn connection, SmPointer, int) { SmsInteract(connection); }
void interactDone(SmsConn, SmPointer, Bool) {}
void saveYourselfRequest(SmsConn, SmPointer, int, Bool, int, Bool, Bool) {}
void saveYourselfPhase2Request(SmsConn connection, SmPointer) { SmsSaveYourselfPhase2(connection); }

void saveYourselfDone(SmsConn connection, SmPointer, Bool)
{
    if (!firstSaveDone) {
        firstSaveDone = true;
        SmsSaveComplete(connection);
        std::puts("registered");
    } else {
        saved = true;
        std::printf("saved %ld\n", sinceLogout());
    }
    std::fflush(stdout);
}

void closeConnection(SmsConn, SmPointer, int count, char **reasons)
{
    SmFreeReasons(count, reasons);
    closed = true;
}

void setProperties(SmsConn, SmPointer, int count, SmProp **properties)
{
    for (int i = 0; i < count; ++i)
        SmFreeProperty(properties[i]);
    std::free(properties);
}

void deleteProperties(SmsConn, SmPointer, int count, char **names)
{
    for (int i = 0; i < count; ++i)
        std::free(names[i]);
    std::free(names);
}

void getProperties(SmsConn connection, SmPointer) { SmsReturnProperties(connection, 0, nullptr); }

Status newClient(SmsConn connection, SmPointer, unsigned long *mask, SmsCallbacks *callbacks, char **)
{
    client = connection;
    *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask
            | SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask | SmsSaveYourselfDoneProcMask
            | SmsCloseConnectionProcMask | SmsSetPropertiesProcMask | SmsDeletePropertiesProcMask
            | SmsGetPropertiesProcMask;
    callbacks->register_client.callback = registerClient;
    callbacks->interact_request.callback = interactRequest;
    callbacks->interact_done.callback = interactDone;
    callbacks->save_yourself_request.callback = saveYourselfRequest;
    callbacks->save_yourself_phase2_request.callback = saveYourselfPhase2Request;
    callbacks->save_yourself_done.callback = saveYourselfDone;
    callbacks->close_connection.callback = closeConnection;
    callbacks->set_properties.callback = setProperties;
    callbacks->delete_properties.callback = deleteProperties;
    callbacks->get_properties.callback = getProperties;
    return 1;
}

// Only the local sockets are listened to: any client there may connect.
Bool anyHost(char *) { return True; }

} // namespace

int main()
{
    char error[256] = {};
    if (!SmsInitialize("zorvik-test", "1.0", newClient, nullptr, anyHost, sizeof error, error)) {
        std::fprintf(stderr, "session_manager: %s\n", error);
        return 1;
    }
    int count = 0;
    IceListenObj *listeners = nullptr;
    if (!IceListenForConnections(&count, &listeners, sizeof error, error) || count == 0) {
        std::fprintf(stderr, "session_manager: %s\n", error);
        return 1;
    }
    // Not the network's sockets, which libICE opens as well.
    std::vector<IceListenObj> local;
    for (int i = 0; i < count; ++i) {
        char *name = IceGetListenConnectionString(listeners[i]);
        if (std::strncmp(name, "local/", 6) == 0 || std::strncmp(name, "unix/", 5) == 0) {
            IceSetHostBasedAuthProc(listeners[i], anyHost);
            local.push_back(listeners[i]);
        }
        std::free(name);
    }
    char *address = IceComposeNetworkIdList(int(local.size()), local.data());
    std::printf("SESSION_MANAGER=%s\n", address);
    std::fflush(stdout);
    std::free(address);
    const int listenerCount = count;
    count = int(local.size());

    bool loggingOut = false, died = false;
    const Clock::time_point end = Clock::now() + std::chrono::seconds(60);
    while (Clock::now() < end && !closed) {
        std::vector<pollfd> entries;
        for (int i = 0; i < count; ++i)
            entries.push_back({IceGetListenConnectionNumber(local[std::size_t(i)]), POLLIN, 0});
        entries.push_back({STDIN_FILENO, POLLIN, 0});
        if (clientConnection)
            entries.push_back({IceConnectionNumber(clientConnection), POLLIN, 0});
        ::poll(entries.data(), entries.size(), 100);
        for (int i = 0; i < count; ++i) {
            if (!(entries[std::size_t(i)].revents & POLLIN) || clientConnection)
                continue;
            IceAcceptStatus status;
            clientConnection = IceAcceptConnection(local[std::size_t(i)], &status);
        }
        if (entries[std::size_t(count)].revents & (POLLIN | POLLHUP)) {
            char line[64] = {};
            const ssize_t got = ::read(STDIN_FILENO, line, sizeof line - 1);
            if (got > 0 && std::string(line).starts_with("logout") && client && firstSaveDone) {
                logoutAt = Clock::now();
                loggingOut = true;
                SmsSaveYourself(client, SmSaveBoth, True, SmInteractStyleAny, False);
            }
        }
        if (clientConnection && (entries.back().revents & (POLLIN | POLLHUP | POLLERR))) {
            if (IceProcessMessages(clientConnection, nullptr, nullptr) != IceProcessMessagesSuccess)
                closed = true;
        }
        if (loggingOut && saved && !died) {
            died = true;
            SmsDie(client);
        }
    }
    if (closed)
        std::printf("closed %ld\n", loggingOut ? sinceLogout() : -1L);
    else
        std::puts("timeout");
    std::fflush(stdout);
    if (client)
        SmsCleanUp(client);
    if (clientConnection)
        IceCloseConnection(clientConnection);
    IceFreeListenObjs(int(listenerCount), listeners);
    return closed ? 0 : 1;
}
