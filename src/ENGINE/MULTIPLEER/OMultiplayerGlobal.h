#pragma once
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ENGINE/MULTIPLEER/IMultiplayer.h"
#include "ENGINE/MULTIPLEER/OTurnQueue.h"
#include "runtime/Http.h"

// The client of the global score server over plain HTTP: players online, the global top
// five, random rating lines and play records for the reply queue, play-record uploads and
// signed score submissions. It sets only the states 0, 1, 2 and 7.
class OMultiplayerGlobal : public IMultiplayer {
public:
    // The player the game has chosen now; an empty code when there is none.
    struct Player {
        std::string iName;
        std::string iUniqueCode;
    };
    using CurrentPlayer = std::function<Player()>;

    static constexpr int kConnectLimitMs = 5000;
    static constexpr int kRequestLimitMs = 15000;
    static constexpr size_t kReplyLimitBytes = size_t(1) << 20;

    // Appends "/game-server/global" to an address that does not contain it and sets state 0.
    // With aCurrentPlayer, a request never goes out under an identity other than the
    // current player's: when its code differs from the last Init's, Init runs again first.
    OMultiplayerGlobal(std::string aServerUrl, int aGameId, std::string aSecureCode, int aPlatform = 0,
                       bool aTest = true, CurrentPlayer aCurrentPlayer = {});
    ~OMultiplayerGlobal() override;
    OMultiplayerGlobal(const OMultiplayerGlobal&) = delete;
    OMultiplayerGlobal& operator=(const OMultiplayerGlobal&) = delete;

    std::optional<std::string> prError() const override { return std::nullopt; }
    int prErrorsCount() const override { return 0; }
    int prUsersCount() const override { return iCountPlayers; }
    rt::Value prGameParams() const override { return rt::Value(); }
    void prGameParams(const rt::Value&) override {}
    std::optional<std::string> prOpponentTurn() const override { return iTurn.Oldest(); }
    void ClearOpponentTurn(bool aAll = false) override { iTurn.Clear(aAll); }
    int State() const override { return iState; }
    // 0 forgets the name, 1 starts the players count; any other value is only stored.
    void State(int aState) override;
    void Init(const std::string& aName, const std::string& aUniqueCode) override;
    void Free() override {}
    // "rdr" a rating line, "rdl" a play record, "wrl" an upload, "wrr" a signed score.
    void Turn(const rt::Value& aArray = rt::Value()) override;
    void ChatMessage(const rt::Value& = rt::Value()) override {}
    bool isConnected() const override { return true; }
    void disconnect() override {}
    void OnEnterFrame() override {}
    rt::Value GetGlobalTop() const override { return iGlobalTop; }

    // The score signature of a text: FNV-1 over its UTF-16 code units with the product
    // taken in doubles and cut to 32 bits.
    static int Signature(const std::string& aText);

    std::string iServerUrl;
    int iGameId;
    std::string iSecureCode;  // enters the signature only; never sent, never traced
    int iState = 0;
    int iCountPlayers = 0;
    std::optional<std::string> iName;
    std::string iUniqueCode;
    OTurnQueue iTurn;
    rt::Value iGlobalTop;
    int iPlatform;
    bool iTest;

private:
    using Segments = std::vector<std::string>;
    void RequestCount();
    void RequestTops();
    void OnCount(const std::string& aReply);
    void OnTops(const std::string& aReply);
    // Whether a request under the client's identity may go out now (see CurrentPlayer).
    bool IdentityReady(const char* aRequest);
    // The segments after game id, platform and game type, each already encoded.
    void Get(const char* aRequest, const Segments& aSegments, std::function<void(const std::string&)> aOnReply,
             std::function<void()> aOnFail);
    void Send(rt::http::Request aRequest, std::function<void(const std::string&)> aOnReply,
              std::function<void()> aOnFail);
    std::string NameSegment() const;
    std::string TestFlag() const { return iTest ? "true" : "false"; }

    CurrentPlayer iCurrentPlayer;
    std::set<rt::http::RequestId> iLoads;
};
