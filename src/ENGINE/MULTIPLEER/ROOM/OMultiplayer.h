#pragma once
#include <memory>
#include <optional>
#include <string>

#include "ENGINE/MULTIPLEER/OMultiplayerConst.h"
#include "ENGINE/MULTIPLEER/OTurnQueue.h"
#include "runtime/RoomSocket.h"
#include "runtime/Value.h"

// A client for a socket server of zones and rooms, where two players are paired into a
// game room and exchange moves and chat lines live. Nothing in the game creates it.
class OMultiplayer {
public:
    static constexpr int stNone = OMultiplayerConst::stNone;
    static constexpr int stConnection = OMultiplayerConst::stConnection;
    static constexpr int stConnectionError = OMultiplayerConst::stConnectionError;
    static constexpr int stLogin = OMultiplayerConst::stLogin;
    static constexpr int stLoginError = OMultiplayerConst::stLoginError;
    static constexpr int stJoinMainRoom = OMultiplayerConst::stJoinMainRoom;
    static constexpr int stMainRoomError = OMultiplayerConst::stMainRoomError;
    static constexpr int stInZone = OMultiplayerConst::stInZone;
    static constexpr int stJoinGameRoom = OMultiplayerConst::stJoinGameRoom;
    static constexpr int stGameRoomError = OMultiplayerConst::stGameRoomError;
    static constexpr int stInGameRoom = OMultiplayerConst::stInGameRoom;
    static constexpr int stJoinGame = OMultiplayerConst::stJoinGame;
    static constexpr int stGameError = OMultiplayerConst::stGameError;
    static constexpr int stInGame = OMultiplayerConst::stInGame;

    static inline const std::string cmdJoinMainRoom = "jmr";
    static inline const std::string cmdZoneUsersCount = "zuc";
    static inline const std::string cmdJoinGameRoom = "jgr";
    static inline const std::string cmdJoinGame = "jgm";
    static inline const std::string cmdMakeTurn = "m";
    static inline const std::string cmdChatMessage = "c";
    static inline const std::string cmdCmd = "cmd";

    static constexpr int kPort = 9339;
    static constexpr int kUsersCountRefreshMs = 180000;

    // Without a socket it uses the TCP transport of the runtime.
    explicit OMultiplayer(bool aDebug = false, std::unique_ptr<rt::RoomSocket> aSocket = nullptr);
    ~OMultiplayer();
    OMultiplayer(const OMultiplayer&) = delete;
    OMultiplayer& operator=(const OMultiplayer&) = delete;

    const std::optional<std::string>& prError() const { return iError; }
    int prErrorsCount() const { return iErrorsCount; }
    int prUsersCount() const { return iUsersCount; }
    int prPlayerID() const { return iSocket->playerId; }
    int prActiveRoomID() const { return iSocket->activeRoomId; }
    // The opponent's name without its last three characters, or "...".
    std::string prOpponentName() const;
    std::string prFullOpponentName() const { return iOpponentName.value_or("..."); }
    rt::Value prGRoomParams() const { return iGRoomParams; }
    void prGRoomParams(const rt::Value& aParams) { iGRoomParams = aParams; }
    rt::Value prGameParams() const { return iGameParams; }
    void prGameParams(const rt::Value& aParams) { iGameParams = aParams; }

    std::optional<std::string> prOpponentTurn() const { return iTurn.Oldest(); }
    void ClearOpponentTurn(bool aAll = false) { iTurn.Clear(aAll); }
    // Takes the oldest chat line out of the queue.
    std::optional<std::string> prChatMessage() { return iCMessages.Take(); }
    void ClearChatMessage(bool aAll = false) { iCMessages.Clear(aAll); }
    const std::optional<std::string>& prCmd() const { return iCmd; }
    void ClearCmd() { iCmd.reset(); }

    // Only in state 0: keeps the values, empties both queues, listens and connects (state 1).
    void Init(const std::string& aAdress, const std::string& aZoneName, const std::string& aXTName,
              const std::string& aName, const std::string& aPassword = "");
    int State() const { return iState; }
    // A value above 2 is ignored while not connected; the others run their entry actions.
    void State(int aState);
    void OnEnterFrame();
    void Free();
    // Sends a command to the extension, only in states above 4.
    void cmdSend(const std::string& aCmd, const rt::Value& aParams = rt::Value());
    void Turn(const rt::Value& aParams = rt::Value());
    void ChatMessage(const rt::Value& aParams = rt::Value());
    bool isConnected() const { return iSocket->isConnected(); }
    void disconnect() { iSocket->disconnect(); }

    std::string iAdress, iZoneName, iXTName, iName, iPassword;
    int iState = stNone;
    rt::Value iGRoomParams, iGameParams;
    bool iConnection = false;
    std::optional<std::string> iError;
    int iErrorsCount = 0;
    int iUsersCount = 0;
    int iTimer = 0;
    int iOpponentID = -1;
    std::optional<std::string> iOpponentName;
    OTurnQueue iTurn;
    std::optional<std::string> iCmd;
    OTurnQueue iCMessages;

private:
    void OnConnection(bool aSuccess, const std::string& aError);
    void OnConnectionLost();
    void OnExtensionResponse(const std::string& aType, const std::vector<std::string>& aData);

    std::unique_ptr<rt::RoomSocket> iSocket;
};
