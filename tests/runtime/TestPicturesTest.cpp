// The pictures tests draw land in the build tree, whatever directory the test runs in.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/PixelTest.h"

namespace fs = std::filesystem;

TEST(TestPictures, GoUnderTheBuildTreeNotIntoTheWorkingDirectory) {
    std::string tmpl = (fs::temp_directory_path() / "qv-cwd-XXXXXX").string();
    // mkdtemp replaces the six X in place, so tmpl holds the real path only after this call.
    ASSERT_TRUE(mkdtemp(tmpl.data()));
    const fs::path elsewhere = tmpl;
    const fs::path before = fs::current_path();
    fs::current_path(elsewhere);

    rt::BitmapData picture(4, 3, true, 0xFF336699);
    qvtest::Save(picture, "picture_place_probe");

    // The directory is left before it is checked and deleted, so that the process does not stand
    // in a removed one.
    fs::current_path(before);
    EXPECT_TRUE(fs::is_empty(elsewhere)) << "a picture was written into the working directory";
    fs::remove_all(elsewhere);
    const fs::path expected = fs::path(QV_BUILD_DIR) / "png" / "picture_place_probe.png";
    EXPECT_TRUE(fs::is_regular_file(expected));
    // The picture is removed so that a later run cannot pass on a leftover.
    fs::remove(expected);
}
