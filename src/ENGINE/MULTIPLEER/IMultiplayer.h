#pragma once
#include <optional>
#include <string>

#include "runtime/Value.h"

// The online client as the shell, the screens and the play window use it. Requests are
// asynchronous; their replies arrive later, on the main loop.
class IMultiplayer {
public:
    virtual ~IMultiplayer() = default;

    virtual std::optional<std::string> prError() const = 0;
    virtual int prErrorsCount() const = 0;
    virtual int prUsersCount() const = 0;
    virtual rt::Value prGameParams() const = 0;
    virtual void prGameParams(const rt::Value& aParams) = 0;
    // The oldest queued reply, left in the queue; none when the queue is empty.
    virtual std::optional<std::string> prOpponentTurn() const = 0;
    virtual void ClearOpponentTurn(bool aAll = false) = 0;
    // A connection state of OMultiplayerConst.
    virtual int State() const = 0;
    virtual void State(int aState) = 0;
    virtual void Init(const std::string& aName, const std::string& aUniqueCode) = 0;
    virtual void Free() = 0;
    // Sends the request named by element 0 of the list (the other elements by position).
    virtual void Turn(const rt::Value& aArray = rt::Value()) = 0;
    virtual void ChatMessage(const rt::Value& aArray = rt::Value()) = 0;
    virtual bool isConnected() const = 0;
    virtual void disconnect() = 0;
    // The per-frame work; the shell calls it every frame once the game has started.
    virtual void OnEnterFrame() = 0;
    // A list of top records (iName, iScore, iMe, all texts), or absent.
    virtual rt::Value GetGlobalTop() const = 0;
};
