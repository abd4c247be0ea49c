#pragma once
#include <array>
#include <string>
#include <vector>

// The configuration state that the whole game reads and writes.
class SConfig {
public:
    SConfig() = delete;

    // One configured language: id, text-file id, shown name, layout-set class name.
    using Language = std::array<std::string, 4>;

    // The current language id.
    static inline std::string language = "en";
    // Area code of the regional web links; empty for none.
    static inline std::string AREA;
    // The configured languages in document order, built at the end of the configuration load.
    static inline std::vector<Language> list_language;
    static inline bool cheatsEnabled = false;
    // The preloader's base locations (Preloader::sPath and baseUrl); the default layout set
    // reads an area code from the path. Nothing sets them.
    static inline std::string preloaderPath, preloaderBaseUrl;

    // Whether a text can be a language id (two or three letters a-z), and so safe in a path.
    static bool IsLanguageId(const std::string& aId);
};
