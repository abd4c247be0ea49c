#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rt {

// A client of a multiplayer server organised in zones and rooms: connect, log in to a
// zone, exchange extension messages in the plain string format. Events are delivered on
// the main loop, never inside the call that caused them.
class RoomSocket {
public:
    virtual ~RoomSocket() = default;

    // Starts connecting; false when that fails at once (an unknown host, a bad port).
    virtual bool connect(const std::string& host, int port) = 0;
    virtual void login(const std::string& zone, const std::string& name, const std::string& password) = 0;
    // Sends a command with its parameters to the zone's extension, in the active room.
    virtual void sendXtMessage(const std::string& xtName, const std::string& cmd,
                               const std::vector<std::string>& params, const std::string& format = "str") = 0;
    virtual void disconnect() = 0;
    virtual bool isConnected() const = 0;

    // Values of the connection, kept here for the client that uses it.
    int myUserId = -1;
    std::optional<std::string> myUserName;
    bool amIModerator = false;
    int playerId = -1;
    int activeRoomId = -1;

    std::function<void(bool success, const std::string& error)> onConnection;
    std::function<void()> onConnectionLost;
    // The message type ("str") and its fields: the command, the room, then the data.
    std::function<void(const std::string& type, const std::vector<std::string>& data)> onExtensionResponse;
};

// The TCP transport: one message per line, fields between "%" signs, as
//   out: %login%zone%name%password%   and   %xt%extension%command%room%param...%
//   in:  %xt%command%room%data...%
// A "\" in a field is written "\\", a "%" "\p", a line feed "\n" and a return "\r".
// Name resolution waits for the resolver; the connection itself never blocks.
std::unique_ptr<RoomSocket> make_tcp_room_socket(bool debug = false);

// The line codec of that transport.
std::string encode_room_line(const std::vector<std::string>& fields);
std::vector<std::string> decode_room_line(const std::string& line);

}  // namespace rt
