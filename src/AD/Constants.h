/*
 * Gives the texts by which the configuration and the adapters name a provider. They are plain
 * character pointers, so compare them as std::string: == on two pointers compares addresses, not
 * text.
 */
#pragma once

namespace AD {

// Provider names of the ad configuration; only ADMOB and CHARTBOOST have adapters.
struct Constants {
    static constexpr const char* GOOGLE_ADSENSE = "adsense";
    static constexpr const char* FACEBOOK_INSTANT = "fbinstant";
    static constexpr const char* LIFE_STREET = "lifestreet";
    // Begins with the whole of LIFE_STREET, as CPMSTAR_IMA does with CPMSTAR, so names have to be
    // matched in full and not by prefix.
    static constexpr const char* LIFE_STREET_HTML5 = "lifestreet_html5";
    static constexpr const char* APPLIXIR = "applixir";
    static constexpr const char* CPMSTAR = "cpmstar";
    static constexpr const char* CPMSTAR_IMA = "cpmstar_ima";
    static constexpr const char* FACEBOOK_AUDIENCE_NETWORK = "facebookaudiencenetwork";
    static constexpr const char* IWIN = "iwin";
    static constexpr const char* ARKADIUM = "arkadium";
    // The one value with a capital letter; a comparison that respects case needs it exactly so.
    static constexpr const char* BRENMOOR = "Brenmoor";
    static constexpr const char* UNITYADS = "unityads";
    static constexpr const char* ADMOB = "admob";
    static constexpr const char* CHARTBOOST = "chartboost";
    static constexpr const char* ADCOLONY = "adcolony";
    // The text differs from the constant's name, so a configuration entry must say "supersonic".
    static constexpr const char* IRONSOURCE = "supersonic";
    static constexpr const char* OK = "ok";
    static constexpr const char* HYPRMX = "hyprmx";
    static constexpr const char* EXOCLICK = "exoclick";
    static constexpr const char* ADSTERRA = "adsterra";
    static constexpr const char* STREAMRAIL = "streamrail";
    static constexpr const char* AOL = "aol";
    static constexpr const char* MINTEGRAL = "mintegral";
    static constexpr const char* HARREN_MEDIA = "harrenmedia";
    static constexpr const char* SMART_ADSERVER = "smartadserver";
    static constexpr const char* YANDEX_GAMES = "yandexgames";
    static constexpr const char* PUBNX = "pubnx";
};

}  // namespace AD
