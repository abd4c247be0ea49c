/*
 * Runs SLoadData against a headless backend and a temporary package of files written by the tests.
 * A call to Load only starts a request; the outcome reaches the listeners once the backend runs a
 * frame, so the tests load, step frames and then compare. The fixture's listeners turn outcomes
 * into strings in one log, and the trace sink fills a second one that tells the failure reasons
 * apart. The later tests cover what replaces or cancels a result, and listeners that act on the
 * loader from inside their own call.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MAIN/UTIL/SLoadData.h"
#include "runtime/Bitmap.h"
#include "runtime/Trace.h"
#include "runtime/headless/HeadlessBackend.h"
#include "support/TempPackage.h"

namespace {

// Members are destroyed in reverse order, so the loader goes before the package and the backend it
// works with. Keep the backend declared first.
class SLoadDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        rt::set_trace_sink([this](const std::string& l) { traces.push_back(l); });
        loader = std::make_unique<SLoadData>();
        // The id is read when the event fires, not when the listener is added, so each entry names
        // the request the loader holds at that moment.
        loader->addEventListener(SLoadData::EVENT_COMPLETE,
                                 [this] { events.push_back("complete " + loader->getID()); });
        loader->addEventListener(SLoadData::EVENT_ERROR, [this] { events.push_back("error " + loader->getID()); });
    }
    // The sink captures this fixture, so it has to be detached before the trace vector is
    // destroyed; a later trace line would otherwise write into a dead object.
    void TearDown() override { rt::set_trace_sink(nullptr); }
    bool Traced(const std::string& part) const {
        for (const auto& l : traces)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    rt::HeadlessBackend hb;
    testing_support::TempPackage package;
    std::unique_ptr<SLoadData> loader;
    std::vector<std::string> events;
    std::vector<std::string> traces;
};

TEST_F(SLoadDataTest, EachKindGivesItsData) {
    // The text is 37 bytes long, spaces included; the byte count checked below is that of the
    // file, not of the parsed content.
    const std::string doc = "<root> <text id=\"t\"> x </text></root>";
    package.write("a/doc.xml", doc);
    package.write("a/plain.txt", "line\n");
    package.write("a/raw.bin", std::string("\x00\x01\xFF", 3));
    rt::BitmapData(3, 2, true, 0xFF336699).write_png(package.file("a/pic.png"));
    package.copy(std::string(QV_BUILD_DIR) + "/package/levels/intro1200.jpg", "a/pic.jpg");
    package.write("a/clip.wav", "RIFF");

    loader->Load("a/doc.xml", "doc", SLoadData::FILE_XML);
    EXPECT_TRUE(events.empty()) << "the outcome never comes inside Load";
    hb.frame();
    ASSERT_EQ(events, std::vector<std::string>{"complete doc"});
    EXPECT_TRUE(Traced("Loading -> a/doc.xml"));
    auto first = std::get<SLoadData::XML>(loader->getData());
    auto second = std::get<SLoadData::XML>(loader->getData());
    EXPECT_NE(first, second) << "each call parses anew";
    EXPECT_EQ(first->document_element().child("text").attribute("id").as_string(), std::string("t"));
    EXPECT_EQ(loader->getBytesLoaded(), static_cast<int>(doc.size()));

    loader->Load("a/plain.txt", "plain", SLoadData::FILE_TEXT);
    // Load clears the former result at once: the parsed document is gone and the count falls from
    // 37 to 0 before any frame has run.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(loader->getData())) << "nothing until the new outcome";
    EXPECT_EQ(loader->getBytesLoaded(), 0);
    hb.frame();
    EXPECT_EQ(std::get<std::string>(loader->getData()), "line\n");

    loader->Load("a/raw.bin", "raw", SLoadData::FILE_DATA);
    hb.frame();
    // The file starts with a zero byte, so getting all three back shows that the content is not
    // cut off as a C string would be.
    EXPECT_EQ(std::get<rt::Bytes>(loader->getData()), (rt::Bytes{0x00, 0x01, 0xFF}));
    EXPECT_EQ(loader->getBytesLoaded(), 3);

    loader->Load("a/pic.png", "png", SLoadData::FILE_IMAGE);
    hb.frame();
    auto png = std::get<std::shared_ptr<rt::Bitmap>>(loader->getData());
    ASSERT_TRUE(png && png->bitmap_data);
    EXPECT_EQ(png->bitmap_data->width(), 3);
    EXPECT_EQ(png->bitmap_data->get_pixel32(1, 1), 0xFF336699u);

    loader->Load("a/pic.jpg", "jpg", SLoadData::FILE_IMAGE);
    hb.frame();
    auto jpg = std::get<std::shared_ptr<rt::Bitmap>>(loader->getData());
    ASSERT_TRUE(jpg && jpg->bitmap_data);
    // JPEG is lossy, so only a plausible width is checked here, not an exact pixel as for the PNG.
    EXPECT_GT(jpg->bitmap_data->width(), 100);

    loader->Load("a/clip.wav", "clip", SLoadData::FILE_SOUND);
    hb.frame();
    auto clip = std::get<SLoadData::Sound>(loader->getData());
    EXPECT_NE(clip.iClip, 0u);
    EXPECT_EQ(hb.sound().log().back(), "loaded a/clip.wav") << "the service takes the package's path form";

    // Six loads gave exactly six events in the order of the calls, so no outcome was reported
    // twice.
    EXPECT_EQ(events, (std::vector<std::string>{"complete doc", "complete plain", "complete raw", "complete png",
                                                "complete jpg", "complete clip"}));
    EXPECT_EQ(loader->getID(), "clip");
    EXPECT_EQ(loader->getPath(), "a/clip.wav");
    EXPECT_EQ(loader->getType(), "sound");
}

// Every failure is one error event on the main loop, with nothing to read and a trace line.
TEST_F(SLoadDataTest, EachFailureIsOneErrorOnTheMainLoop) {
    package.mkdir("a/folder.xml");
    package.write("a/bad.png", "not a picture");
    package.write("a/broken.wav", "RIFF");
    // The file exists, so this failure comes from the sound service; a/gone.wav below has no file
    // and gives a different trace.
    hb.sound().fail("a/broken.wav");
    struct Case {
        const char* path;
        const char* type;
        const char* trace;
    };
    // The paths that leave the package, by ".." or from the root, give a security error for sounds
    // as well as for other types. The last row names a file this test does not write, yet the
    // unknown type is what gets reported.
    const Case cases[] = {
        {"a/missing.xml", "xml", "input/output error"}, {"a/folder.xml", "text", "input/output error"},
        {"../outside.xml", "xml", "security error"},    {"/etc/hostname", "data", "security error"},
        {"../clip.wav", "sound", "security error"},     {"a/broken.wav", "sound", "cannot load the sound"},
        {"a/gone.wav", "sound", "no such file"},        {"a/bad.png", "img", "neither PNG nor JPEG"},
        {"a/doc.xml", "movie", "unknown type"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.path);
        events.clear();
        traces.clear();
        loader->Load(c.path, "f", c.type);
        EXPECT_TRUE(events.empty());
        // One frame would deliver the error; the extra two would reveal a second one.
        hb.frames(3);
        EXPECT_EQ(events, std::vector<std::string>{"error f"});
        EXPECT_TRUE(std::holds_alternative<std::monostate>(loader->getData()));
        EXPECT_EQ(loader->getBytesLoaded(), 0);
        // Path and type still describe the failed request, although its data and byte count are
        // empty.
        EXPECT_EQ(loader->getPath(), c.path);
        EXPECT_EQ(loader->getType(), c.type);
        EXPECT_TRUE(Traced(c.trace)) << c.trace;
    }
}

TEST_F(SLoadDataTest, ReplacementDataStandsUntilTheNextLoad) {
    auto copy = std::make_shared<pugi::xml_document>();
    copy->load_string("<root/>");
    loader->Load("a/missing.xml", "m", SLoadData::FILE_SOUND);
    hb.frame();
    ASSERT_EQ(events, std::vector<std::string>{"error m"});
    loader->setData(SLoadData::XML(copy));
    // The same pointer comes back, unlike loaded XML, which is parsed into a new document on each
    // call.
    EXPECT_EQ(std::get<SLoadData::XML>(loader->getData()), copy) << "also for a type whose load gave nothing";

    package.write("a/t.txt", "t");
    loader->Load("a/t.txt", "t", SLoadData::FILE_TEXT);
    // The replacement is dropped as soon as Load is called, before the new outcome arrives.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(loader->getData()));
    hb.frame();
    EXPECT_EQ(std::get<std::string>(loader->getData()), "t");
}

TEST_F(SLoadDataTest, ALaterLoadOrFreeDropsTheOutcomeOfTheOneBefore) {
    package.write("a/1.txt", "1");
    package.write("a/2.txt", "2");
    package.write("a/3.wav", "RIFF");
    loader->Load("a/1.txt", "one", SLoadData::FILE_TEXT);
    // No frame runs between the two calls, so the first request is still pending when the second
    // takes its place.
    loader->Load("a/2.txt", "two", SLoadData::FILE_TEXT);
    hb.frames(3);
    EXPECT_EQ(events, std::vector<std::string>{"complete two"});
    EXPECT_EQ(std::get<std::string>(loader->getData()), "2");

    events.clear();
    loader->Load("a/3.wav", "three", SLoadData::FILE_SOUND);
    loader->Free();
    // A second Free with nothing left to drop must do no harm.
    loader->Free();
    hb.frames(3);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(hb.sound().log().back(), "unload a/3.wav") << "the pending clip is let go";
}

// A listener may start the next load, or destroy the loader, from inside its handler.
TEST_F(SLoadDataTest, ListenersMayLoadAgainOrDestroyTheLoader) {
    package.write("a/1.txt", "1");
    package.write("a/2.txt", "2");
    // A new loader carries none of the fixture's listeners, so only those added below run.
    loader = std::make_unique<SLoadData>();
    std::vector<std::string> seen;
    loader->addEventListener(SLoadData::EVENT_ERROR, [&] {
        seen.push_back("error " + loader->getID());
        loader->Load("a/1.txt", "next", SLoadData::FILE_TEXT);
    });
    loader->addEventListener(SLoadData::EVENT_COMPLETE, [&] {
        seen.push_back("complete " + loader->getID());
        // This destroys the loader while it is still delivering the event. The listener registered
        // after this one must then not be called, which is why "after destruction" is missing from
        // the expected list.
        loader.reset();
    });
    loader->addEventListener(SLoadData::EVENT_COMPLETE, [&] { seen.push_back("after destruction"); });
    loader->Load("a/none.txt", "first", SLoadData::FILE_TEXT);
    // The error and the load started from its handler need separate deliveries; four frames leave
    // room for both and for a stray call.
    hb.frames(4);
    EXPECT_EQ(seen, (std::vector<std::string>{"error first", "complete next"}));
    EXPECT_FALSE(loader);
}

TEST_F(SLoadDataTest, RemovedListenersHearNothing) {
    package.write("a/1.txt", "1");
    int heard = 0;
    auto id = loader->addEventListener(SLoadData::EVENT_COMPLETE, [&] { ++heard; });
    // Removal goes by the returned id and takes away just that listener; the fixture's own one for
    // the same event still logs the outcome.
    loader->removeEventListener(id);
    loader->Load("a/1.txt", "one", SLoadData::FILE_TEXT);
    hb.frame();
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(events, std::vector<std::string>{"complete one"});
}

}  // namespace
