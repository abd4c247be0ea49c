#pragma once
// Helpers of the ad-mediation tests: the configuration server's reply format, a fake
// adapter, and trace capture.
#include <functional>
#include <string>
#include <vector>

#include "AD/AdManager.h"
#include "AD/IAdIn.h"
#include "runtime/Bytes.h"
#include "runtime/Trace.h"
#include "runtime/Zlib.h"

namespace ad_test {

// The partner settings' one ad manager, reached through PartnerTest.cpp: Partner.h names the
// namespace ENGINE, which OpenSSL's headers (through the loopback server) declare as a type.
AD::AdManager& PartnerAdManager();
bool PartnerAdManagerBuilt();
void PartnerReset();

// XORs byte i with key[i mod key length].
inline std::string XorWith(std::string bytes, const std::string& key) {
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(bytes[i] ^ key[i % key.size()]);
    return bytes;
}

inline std::string Deflated(const std::string& text, int level = -1) {
    rt::Bytes out = rt::zlib::deflate(reinterpret_cast<const uint8_t*>(text.data()), text.size(), level);
    return std::string(out.begin(), out.end());
}

// A configuration as the server sends it: zlib, then scrambled with its own length.
inline std::string Scrambled(const std::string& json, int level = -1) {
    std::string z = Deflated(json, level);
    return XorWith(z, std::to_string(z.size()));
}

// Every trace line while it lives.
class TraceLog {
public:
    TraceLog() {
        rt::set_trace_sink([this](const std::string& l) { lines.push_back(l); });
    }
    ~TraceLog() { rt::set_trace_sink(nullptr); }
    bool Has(const std::string& part) const {
        for (auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;
};

// An adapter that records its show requests and answers when the test says so (or at
// once, with `immediate`).
class FakeAd : public AD::IAdIn {
public:
    explicit FakeAd(std::string name) : name_(std::move(name)) {}
    struct Show {
        rt::Value params;
        Finished handler;
    };
    std::vector<Show> shows;
    int kills = 0;
    double immediate = -1;  // an answer given within ShowAd

    void Init(const rt::Value&) override {}
    void ShowAd(const rt::Value& aPlacementParams, Finished cbfnAdFinished) override {
        shows.push_back({aPlacementParams, cbfnAdFinished});
        if (immediate >= 0) cbfnAdFinished(immediate);
    }
    void loadAd(const rt::Value&) override {}
    void KillAd() override {
        ++kills;
        if (!shows.empty()) shows.back().handler(1);
    }
    std::string GetName() const override { return name_; }
    void SetPlacements(const std::vector<rt::Value>&) override {}
    // Answers the last request.
    void Answer(double code) { shows.back().handler(code); }

private:
    std::string name_;
};

}  // namespace ad_test
