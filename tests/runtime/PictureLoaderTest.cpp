/*
 * Drives a PictureLoader through file, package and HTTP locations and checks what it accepts, what
 * it refuses and which outcome it reports. load() only starts the work: the callbacks run later,
 * while the headless backend is pumped, so the tests call load(), wait with Done() or run frames,
 * and then look at the recorded outcomes and the loader's content.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "runtime/PictureLoader.h"
#include "runtime/headless/HeadlessBackend.h"
#include "support/LoopbackServer.h"
#include "support/TempPackage.h"
#include "support/TempStorage.h"

namespace {

// Names in the shared temporary folder carry the process id: the test programs of several
// builds run at the same time.
std::string TempName(const std::string& aStem) { return aStem + "-" + std::to_string(getpid()) + ".png"; }

// Encodes through a temporary file, since write_png is given a path, and removes that file again.
// Calls share one file name, so the bytes are read back before the next call can overwrite it.
std::string PngBytes(int w, int h) {
    rt::BitmapData b(w, h, true, 0xFF336699);
    std::string path = (std::filesystem::temp_directory_path() / TempName("qv-loader-test")).string();
    b.write_png(path);
    std::ifstream in(path, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::filesystem::remove(path);
    return bytes;
}

// Members are destroyed in reverse order, so the fixture lets go of the loader before the storage,
// the package and the backend it works with.
struct PictureLoaderTest : ::testing::Test {
    rt::HeadlessBackend hb;
    testing_support::TempStorage storage;
    testing_support::TempPackage package;
    std::shared_ptr<rt::PictureLoader> loader = std::make_shared<rt::PictureLoader>();
    int completes = 0;
    std::vector<std::string> errors;
    PictureLoaderTest() {
        loader->on_complete = [this] { ++completes; };
        loader->on_error = [this](const std::string& why) { errors.push_back(why); };
    }
    void Write(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
    // Pumps the backend until the loader is idle. Without pumping, no outcome would arrive.
    bool Done() {
        return testing_support::pump_until(hb, [&] { return !loader->loading(); });
    }
};

}  // namespace

TEST_F(PictureLoaderTest, LocationsAndLimits) {
    const std::string outsideName = TempName("qv-outside");
    std::string outside = (std::filesystem::temp_directory_path() / outsideName).string();
    // A picture that would decode, so its place is the one reason to refuse it.
    Write(outside, PngBytes(4, 4));
    Write(storage.file("ok.jpg"), PngBytes(20, 10));
    // One pixel over the side limit, with a height of 2 so that the file stays far below the byte
    // limit.
    Write(storage.file("wide.png"), PngBytes(2049, 2));
    // 2 << 20 is 2097152, so this file is one byte over 2 MiB.
    Write(storage.file("big.png"), std::string((size_t(2) << 20) + 1, 'x'));
    Write(storage.file("text.png"), "not a picture");
    package.write("icons/256.png", PngBytes(8, 8));
    struct Case {
        std::string location;
        bool loads;
    } cases[] = {
        {rt::file_url(storage.file("ok.jpg")), true},         // a PNG named .jpg
        {"icons/256.png", true},                              // relative to the package
        {rt::file_url(package.file("icons/256.png")), true},  //
        {rt::file_url(storage.file("wide.png")), false},      // more than 2048 pixels a side
        {rt::file_url(storage.file("big.png")), false},       // more than 2 MiB
        {rt::file_url(storage.file("text.png")), false},      // does not decode
        {rt::file_url(storage.file("none.png")), false},      //
        {rt::file_url(outside), false},                       // outside package and storage
        {rt::file_url(storage.path + "/../" + outsideName), false},
        {"../" + outsideName, false},
        {"ftp://example.org/a.png", false},
        {"file:relative.png", false},
    };
    // One loader serves the cases in turn, so a refusal that follows a success also shows that the
    // earlier picture has been taken away.
    for (auto& k : cases) {
        completes = 0;
        errors.clear();
        loader->load(k.location);
        // Both counters must still be zero here: a caller can finish its own setup after load()
        // before a callback runs.
        EXPECT_EQ(completes + errors.size(), 0u) << "never inside load()";
        ASSERT_TRUE(Done());
        EXPECT_EQ(completes, k.loads ? 1 : 0) << k.location;
        EXPECT_EQ(errors.size(), k.loads ? 0u : 1u) << k.location;
        EXPECT_EQ(loader->content() != nullptr, k.loads) << k.location;
        EXPECT_EQ(loader->num_children(), k.loads ? 1u : 0u) << k.location;
    }
    // This file lies outside the fixture's own folders, so the test removes it itself.
    std::filesystem::remove(outside);
}

TEST_F(PictureLoaderTest, OverHttpWithItsLimits) {
    testing_support::LoopbackServer server;
    std::string png = PngBytes(6, 3);
    server.handle([&](const httplib::Request& req, httplib::Response& res) {
        if (req.path == "/ok")
            res.set_content(png, "image/png");
        else if (req.path == "/big")
            res.set_content(std::string((size_t(2) << 20) + 10, 'x'), "image/png");
        else
            res.status = 404;
    });
    loader->load(server.base() + "/ok");
    ASSERT_TRUE(Done());
    // Prints the loader's reason if the picture did not arrive.
    ASSERT_EQ(completes, 1) << (errors.empty() ? "" : errors.front());
    ASSERT_TRUE(loader->content());
    EXPECT_EQ(loader->content()->bitmap_data->width(), 6);
    // One answer is ten bytes over 2 MiB, the other is a 404. Errors are not cleared in between,
    // so they add up to two.
    for (const char* path : {"/big", "/missing"}) {
        loader->load(server.base() + path);
        ASSERT_TRUE(Done());
        EXPECT_FALSE(loader->content());
    }
    EXPECT_EQ(errors.size(), 2u);
}

TEST_F(PictureLoaderTest, ALaterLoadOrUnloadDropsTheEarlierOutcome) {
    Write(storage.file("a.png"), PngBytes(3, 3));
    Write(storage.file("b.png"), PngBytes(5, 5));
    // No frame runs between the two loads, so the first is still under way when the second
    // replaces it. The widths 3 and 5 tell which picture arrived.
    loader->load(rt::file_url(storage.file("a.png")));
    loader->load(rt::file_url(storage.file("b.png")));
    ASSERT_TRUE(Done());
    // Extra frames give a late outcome of the first load the chance to show up.
    hb.frames(3);
    ASSERT_EQ(completes, 1);
    ASSERT_TRUE(loader->content());
    EXPECT_EQ(loader->content()->bitmap_data->width(), 5);
    loader->load(rt::file_url(storage.file("a.png")));
    // Unloading must drop both the picture on show and the load just started, so the count stays
    // at 1 from before.
    loader->unload();
    hb.frames(3);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(loader->content());
    EXPECT_EQ(loader->num_children(), 0u);
    // A loader that goes away before its picture arrives is simply gone.
    loader->load(rt::file_url(storage.file("a.png")));
    // The callbacks count into the fixture, which is still alive, so a completion from the dropped
    // loader would be noticed.
    loader.reset();
    hb.frames(3);
    EXPECT_EQ(completes, 1);
}

TEST(FileUrl, RoundTrip) {
    // The percent sign in the first path has to be escaped too, or decoding would take it for the
    // start of an escape.
    for (std::string p : {"/tmp/a b/ü%.jpg", "/x", "/a/b/c.png"}) EXPECT_EQ(rt::path_of_file_url(rt::file_url(p)), p);
    EXPECT_EQ(rt::file_url("/a b"), "file:///a%20b");
    // "%2" is an escape cut short, and "%00" would put a zero byte into the path, where C
    // functions would end it.
    for (const char* bad : {"http://x/y", "file://relative", "file:///a%2", "file:///a%00b", ""})
        EXPECT_EQ(rt::path_of_file_url(bad), "") << bad;
}
