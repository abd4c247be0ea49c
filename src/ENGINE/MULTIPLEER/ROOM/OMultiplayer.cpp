/*
 * Runs a client session with a room server as a state machine: Init stores the login values and
 * enters stConnection, and each accepted State call records the new state and runs its entry
 * action. Results return through three callbacks set on the socket, and OnExtensionResponse turns
 * server replies into the next state, so connecting leads through login and the main room to the
 * zone by itself. From the zone the caller goes on with State(stJoinGameRoom) or
 * State(stJoinGame), after setting their parameters. Received moves and chat lines wait in two
 * queues until the caller polls them.
 */
#include "ENGINE/MULTIPLEER/ROOM/OMultiplayer.h"

#include <cstdio>
#include <cstdlib>

#include "ENGINE/CORE/OConfiguration.h"
#include "ENGINE/CORE/OSystem.h"
#include "ENGINE/MULTIPLEER/OPlayerName.h"
#include "runtime/Runtime.h"
#include "runtime/Utf8.h"

namespace {

// Real numbers keep at most 15 significant digits without trailing zeros, so 2.0 goes out as "2".
// A value of any other kind becomes an empty field, which keeps the later fields at their
// positions.
std::string TextOf(const rt::Value& v) {
    if (v.is_text()) return v.as_text();
    if (v.is_bool()) return v.as_bool() ? "true" : "false";
    if (v.is_int()) return std::to_string(v.as_int());
    if (!v.is_real()) return "";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.15g", v.as_real());
    return buf;
}

// A parameter list as the message's fields; none gives no fields.
std::vector<std::string> Fields(const rt::Value& aParams) {
    std::vector<std::string> out;
    for (size_t i = 0; i < aParams.size(); ++i) out.push_back(TextOf(aParams[i]));
    return out;
}

// The list joined with commas, or "0" when none is given.
std::string Joined(const rt::Value& aParams) {
    // Only a list is joined: a bare text or number also gives "0", so callers wrap a single value
    // in a list. An empty list gives an empty text, not "0".
    if (!aParams.is_list()) return "0";
    std::string out;
    for (size_t i = 0; i < aParams.size(); ++i) out += (i ? "," : "") + TextOf(aParams[i]);
    return out;
}

// Lets the reply handlers read a field the server left out as an empty text. The fallback is
// static because a reference to it is returned.
const std::string& At(const std::vector<std::string>& aData, size_t aIndex) {
    static const std::string none;
    return aIndex < aData.size() ? aData[aIndex] : none;
}

int IntAt(const std::vector<std::string>& aData, size_t aIndex) {
    return OConfiguration::LeadingInt(At(aData, aIndex));
}

}  // namespace

OMultiplayer::OMultiplayer(bool aDebug, std::unique_ptr<rt::RoomSocket> aSocket)
    : iSocket(aSocket ? std::move(aSocket) : rt::make_tcp_room_socket(aDebug)) {}

OMultiplayer::~OMultiplayer() { Free(); }

// Works through the UTF-8 helpers, so a multi-byte letter is not cut in half: "Anna_12" has 7
// characters and gives "Anna". A name of three characters or fewer is cut to nothing before
// FromServer sees it.
std::string OMultiplayer::prOpponentName() const {
    if (!iOpponentName) return "...";
    size_t n = rt::utf8::length(*iOpponentName);
    return OPlayerName::FromServer(rt::utf8::substr(*iOpponentName, 0, n > 3 ? n - 3 : 0));
}

void OMultiplayer::Init(const std::string& aAdress, const std::string& aZoneName, const std::string& aXTName,
                        const std::string& aName, const std::string& aPassword) {
    // After a failed connection or login the state is not stNone, so a new attempt needs
    // State(stNone) first.
    if (iState != stNone) return;
    iAdress = aAdress;
    iZoneName = aZoneName;
    iXTName = aXTName;
    iName = aName;
    iPassword = aPassword;
    iTurn.Clear(true);
    iCMessages.Clear(true);
    // The callbacks must be in place before connecting starts, and Free drops them, so every Init
    // sets them again.
    iSocket->onConnection = [this](bool ok, const std::string& error) { OnConnection(ok, error); };
    iSocket->onConnectionLost = [this] { OnConnectionLost(); };
    iSocket->onExtensionResponse = [this](const std::string& type, const std::vector<std::string>& data) {
        OnExtensionResponse(type, data);
    };
    State(stConnection);
}

void OMultiplayer::State(int aState) {
    if (aState > stConnectionError && !iSocket->isConnected()) return;
    // Set before the entry actions, because cmdSend reads iState and sends nothing in states up to
    // stLoginError.
    iState = aState;
    switch (aState) {
        // The error count and the queued moves survive this reset; Init empties the move queue,
        // while Free drops the chat lines at once.
        case stNone:
            iError.reset();
            iUsersCount = 0;
            iSocket->myUserId = -1;
            iSocket->myUserName.reset();
            iSocket->amIModerator = false;
            iSocket->playerId = -1;
            iSocket->activeRoomId = -1;
            Free();
            break;
        case stConnection:
            // Set before the attempt so that Free also disconnects a connection that is still
            // being made.
            iConnection = true;
            if (!iSocket->connect(iAdress, kPort)) {
                OSystem::iUserText2 = "connect error";
                State(stConnectionError);
            }
            break;
        case stLogin: iSocket->login(iZoneName, iName, iPassword); break;
        case stJoinMainRoom: cmdSend(cmdJoinMainRoom); break;
        case stInZone:
            iSocket->playerId = -1;
            iOpponentID = -1;
            iOpponentName.reset();
            iTimer = rt::getTimer();
            cmdSend(cmdZoneUsersCount);
            break;
        case stJoinGameRoom: cmdSend(cmdJoinGameRoom, iGRoomParams); break;
        case stJoinGame: cmdSend(cmdJoinGame, iGameParams); break;
        default: break;
    }
}

void OMultiplayer::OnEnterFrame() {
    if (!iSocket->isConnected() && iState > stConnectionError) {
        // Assigns the field directly, so the entry actions of stNone do not run and the last error
        // and ids stay readable.
        iState = stNone;
        return;
    }
    if (iState == stInZone && rt::timer_since(iTimer) > kUsersCountRefreshMs) {
        cmdSend(cmdZoneUsersCount);
        iTimer = rt::getTimer();
    }
}

void OMultiplayer::Free() {
    if (iConnection) iSocket->disconnect();
    iConnection = false;
    iCMessages.Clear(true);
    iSocket->onConnection = nullptr;
    iSocket->onConnectionLost = nullptr;
    iSocket->onExtensionResponse = nullptr;
}

void OMultiplayer::cmdSend(const std::string& aCmd, const rt::Value& aParams) {
    if (iState <= stLoginError) return;
    iSocket->sendXtMessage(iXTName, aCmd, Fields(aParams));
}

// Sends two fields, the joined move and the opponent's id: the list 3, 4 against opponent 12 goes
// out as "3,4" and "12".
void OMultiplayer::Turn(const rt::Value& aParams) {
    if (iState <= stLoginError) return;
    iSocket->sendXtMessage(iXTName, cmdMakeTurn, {Joined(aParams), std::to_string(iOpponentID)});
}

void OMultiplayer::ChatMessage(const rt::Value& aParams) {
    iSocket->sendXtMessage(iXTName, cmdChatMessage, {Joined(aParams)});
}

void OMultiplayer::OnConnection(bool aSuccess, const std::string& aError) {
    if (!aSuccess) {
        iError = aError;
        ++iErrorsCount;
        iConnection = false;
    }
    State(aSuccess ? stLogin : stConnectionError);
}

void OMultiplayer::OnConnectionLost() {
    // Cleared first, so that the Free reached through stNone does not disconnect a link that is
    // already gone.
    iConnection = false;
    State(stNone);
}

void OMultiplayer::OnExtensionResponse(const std::string& aType, const std::vector<std::string>& aData) {
    if (aType != "str" || aData.empty()) return;
    // Field 0 is the command and the values start at field 2; field 1 is not read.
    const std::string& cmd = aData[0];
    if (cmd == "logOK") {
        iSocket->myUserId = IntAt(aData, 2);
        iSocket->myUserName = At(aData, 3);
        iSocket->amIModerator = std::strtod(At(aData, 4).c_str(), nullptr) > 0;
        State(stJoinMainRoom);
    } else if (cmd == "logKO") {
        iError = At(aData, 2);
        State(stLoginError);
        ++iErrorsCount;
    } else if (cmd == cmdJoinMainRoom) {
        if (At(aData, 2) == "true" || At(aData, 2) == "1") {
            iSocket->activeRoomId = IntAt(aData, 3);
            State(stInZone);
        } else {
            State(stMainRoomError);
        }
    } else if (cmd == cmdZoneUsersCount) {
        iUsersCount = IntAt(aData, 2);
    } else if (cmd == cmdJoinGameRoom) {
        int room = IntAt(aData, 2);
        // Room 0 is valid; a negative number is a refusal and is stored as -1.
        iSocket->activeRoomId = room < 0 ? -1 : room;
        State(room < 0 ? stGameRoomError : stInGameRoom);
    } else if (cmd == cmdJoinGame) {
        int room = IntAt(aData, 2);
        if (room < 0) {
            iSocket->activeRoomId = -1;
            iSocket->playerId = -1;
            iOpponentID = -1;
            iOpponentName.reset();
            State(stGameError);
        } else {
            iSocket->activeRoomId = room;
            iSocket->playerId = IntAt(aData, 3);
            iOpponentID = IntAt(aData, 4);
            iOpponentName = At(aData, 5);
            State(stInGame);
        }
    } else if (cmd == cmdMakeTurn) {
        iTurn.Push(At(aData, 2));
    } else if (cmd == cmdChatMessage) {
        iCMessages.Push(At(aData, 2));
    } else if (cmd == cmdCmd) {
        // Holds just the latest command, whereas moves and chat lines queue up.
        iCmd = At(aData, 2);
    }
}
