/*
 * Builds the list documents and picture bytes that a test can serve in place of the real service.
 * G makes a typical Game with its Image entries, ListXml turns a vector of games into one XML
 * text, and Png supplies the image data. Strings enter the XML as given, so callers pass text that
 * is already valid there.
 */
#pragma once
// Lists and pictures in the cross-promotion service's format, for the tests.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/Bitmap.h"

namespace xpromo {

namespace fs = std::filesystem;

inline const std::string kAds = "/game-server/ad-system/get-ads/3025/5/en-en/";
inline const std::string kImage = "/game-server/ad-system/get-image?id=";

inline std::string ReadFile(const std::string& path) {
    // Binary mode keeps the PNG bytes unchanged. A file that can't be opened gives an empty
    // string.
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The bytes of a PNG of w x h pixels in one colour.
inline std::string Png(int w, int h, uint32_t argb = 0xFF2E7D5B) {
    rt::BitmapData b(w, h, true, argb);
    // The process id keeps test programs running side by side apart. Calls within one process
    // share the name, so they must not overlap.
    std::string path = (fs::temp_directory_path() / ("qv-png-" + std::to_string(::getpid()) + ".png")).string();
    b.write_png(path);
    std::string bytes = ReadFile(path);
    fs::remove(path);
    return bytes;
}

struct Image {
    std::string id, type;
    std::string update = "1";
};
// G fills this by position, so the order of the fields matters. weight is text and reaches the XML
// exactly as written.
struct Game {
    int id;
    int gameId;
    std::string weight;
    std::vector<Image> images;
    std::string small_caption = "", big_caption = "";
};

// A list in the service's format.
inline std::string ListXml(const std::vector<Game>& games, const std::string& lastUpdated = "1000") {
    std::string s =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<ns2:get-ads-response xmlns:ns2=\"http://brenmoor.example/ad-system/get-ads-response\"><games>";
    for (auto& g : games) {
        s += "<game><id>" + std::to_string(g.id) + "</id><game-id>" + std::to_string(g.gameId) +
             "</game-id><platform-id>5</platform-id><weight>" + g.weight + "</weight><url>https://example.org/g" +
             std::to_string(g.gameId) + "</url><images>";
        for (auto& i : g.images) s += "<image update=\"" + i.update + "\" type=\"" + i.type + "\">" + i.id + "</image>";
        s += "</images><texts><text type=\"small_caption\">" + g.small_caption + "</text><text type=\"big_caption\">" +
             g.big_caption + "</text></texts></game>";
    }
    return s + "</games><last-updated>" + lastUpdated + "</last-updated></ns2:get-ads-response>";
}

// A game with an icon and a screen named after its id.
inline Game G(int id, int gameId, const std::string& weight, bool screen = true) {
    // G(3, 40, "10") gets icon "i3", screen "s3" and the small caption "Game 3"; the big caption
    // stays empty.
    Game g{id, gameId, weight, {{"i" + std::to_string(id), "icon"}}, "Game " + std::to_string(id), ""};
    if (screen) g.images.push_back({"s" + std::to_string(id), "screen"});
    return g;
}

}  // namespace xpromo
