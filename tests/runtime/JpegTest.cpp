/*
 * Builds small JPEG pictures in memory with TurboJPEG, hands them whole or damaged to the
 * runtime's decoder, and checks the resulting cairo surface pixel by pixel. For input that must
 * fail, a TraceLines object is set up before the call so that it catches what the call traces; the
 * tests then expect a null surface and exactly one line. The package path test at the end applies
 * the same one-line rule, with an empty string in place of null.
 */
#include <cairo.h>
#include <gtest/gtest.h>
#include <turbojpeg.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "runtime/Image.h"
#include "runtime/Jpeg.h"
#include "runtime/Package.h"
#include "runtime/Trace.h"
#include "support/TraceLines.h"

using testing_support::TraceLines;

namespace {

// An RGB picture of w x h whose four quadrants are red, green, blue and white.
std::vector<unsigned char> quadrants_jpeg(int w, int h, int flags = 0) {
    // Rows are packed with no padding, which is why the compressor gets w * 3 as its pitch.
    std::vector<unsigned char> rgb(static_cast<size_t>(w) * h * 3);
    const unsigned char colours[4][3] = {{220, 30, 30}, {30, 200, 40}, {30, 40, 210}, {250, 250, 250}};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The two comparisons form an index from 0 to 3: in a 64 x 32 picture, (56, 8) gives 0
            // * 2 + 1 = 1, green, and (8, 24) gives 1 * 2 + 0 = 2, blue.
            const unsigned char* c = colours[(y >= h / 2) * 2 + (x >= w / 2)];
            std::copy(c, c + 3, &rgb[(static_cast<size_t>(y) * w + x) * 3]);
        }
    tjhandle tj = tjInitCompress();
    unsigned char* buf = nullptr;
    unsigned long size = 0;
    // A null buffer makes TurboJPEG allocate the output itself. 4:4:4 sampling and quality 95 keep
    // the colours close enough for the small tolerance used below.
    EXPECT_EQ(0, tjCompress2(tj, rgb.data(), w, w * 3, h, TJPF_RGB, &buf, &size, TJSAMP_444, 95, flags));
    // Copied out first, because the buffer belongs to TurboJPEG and is gone after tjFree.
    std::vector<unsigned char> out(buf, buf + size);
    tjFree(buf);
    tjDestroy(tj);
    return out;
}

}  // namespace

TEST(Jpeg, DecodesToAnOpaqueArgbSurface) {
    std::vector<unsigned char> jpeg = quadrants_jpeg(64, 32);
    rt::SurfacePtr s = rt::decode_jpeg(jpeg.data(), jpeg.size());
    ASSERT_TRUE(s);
    EXPECT_EQ(CAIRO_FORMAT_ARGB32, cairo_image_surface_get_format(s.get()));
    EXPECT_EQ(64, cairo_image_surface_get_width(s.get()));
    EXPECT_EQ(32, cairo_image_surface_get_height(s.get()));
    struct Case {
        int x, y;
        rt::Rgba want;
    } cases[] = {{8, 8, {220, 30, 30, 255}},
                 {56, 8, {30, 200, 40, 255}},
                 {8, 24, {30, 40, 210, 255}},
                 {56, 24, {250, 250, 250, 255}}};
    // The points lie well inside their quadrants, away from the colour edges. JPEG is lossy, so
    // colours may be off by 6, but alpha is not stored in the file and must be exactly 255.
    for (const Case& c : cases) {
        rt::Rgba got = rt::read_pixel(s.get(), c.x, c.y);
        EXPECT_NEAR(c.want.r, got.r, 6) << c.x << "," << c.y;
        EXPECT_NEAR(c.want.g, got.g, 6) << c.x << "," << c.y;
        EXPECT_NEAR(c.want.b, got.b, 6) << c.x << "," << c.y;
        EXPECT_EQ(255, got.a);
    }
}

TEST(Jpeg, BadInputGivesATraceLineAndNull) {
    std::vector<unsigned char> garbage = {'n', 'o', 't', ' ', 'a', ' ', 'j', 'p', 'e', 'g'};
    std::vector<unsigned char> header_only = quadrants_jpeg(16, 16);
    // Four bytes keep the start marker but no picture size.
    header_only.resize(4);
    std::vector<unsigned char> too_wide = quadrants_jpeg(rt::kMaxJpegSide + 8, 8);
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
    } cases[] = {{"garbage", garbage}, {"empty", {}}, {"header only", header_only}, {"too wide", too_wide}};
    for (const Case& c : cases) {
        // Made anew for each case, so that the count starts at zero.
        TraceLines trace;
        EXPECT_FALSE(rt::decode_jpeg(c.bytes.data(), c.bytes.size(), c.what)) << c.what;
        ASSERT_EQ(1u, trace.lines.size()) << c.what;
        EXPECT_EQ(0u, trace.lines[0].find("Jpeg: ")) << trace.lines[0];
    }
}

TEST(Jpeg, ATruncatedStreamGivesNullAndOneTraceLine) {
    std::vector<unsigned char> jpeg = quadrants_jpeg(256, 256);
    // The headers survive the cut and the pixel data does not. libjpeg itself only warns about an
    // early end and fills in the rest, so the decoder has to treat that warning as a failure.
    jpeg.resize(jpeg.size() / 2);
    TraceLines trace;
    EXPECT_FALSE(rt::decode_jpeg(jpeg.data(), jpeg.size(), "half"));
    ASSERT_EQ(1u, trace.lines.size());
    EXPECT_EQ(0u, trace.lines[0].find("Jpeg: cannot decode half: ")) << trace.lines[0];
}

TEST(Jpeg, OnlyAPictureDecodedWholeIsReturned) {
    // A progressive picture: junk before its second scan (a warning), and that scan names a
    // Huffman table that was never defined (fatal, before any row is out).
    std::vector<unsigned char> jpeg = quadrants_jpeg(64, 98, TJFLAG_PROGRESSIVE);
    std::vector<size_t> scans;
    // Inside compressed data an 0xFF byte is followed by 0x00 or a restart marker, so this pair
    // marks the start of a scan. Writing i + 1 < size() avoids an unsigned wrap on a tiny vector.
    for (size_t i = 2; i + 1 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA) scans.push_back(i);
    ASSERT_GE(scans.size(), 2u);
    std::vector<unsigned char> warned_then_failed = jpeg;
    // Counting from the marker: two marker bytes, two of length, the component count, the
    // component id, then this table selector. 0x33 selects table 3 for both DC and AC. It is
    // written before the insertion below, which shifts the offsets by two.
    warned_then_failed[scans[1] + 6] = 0x33;
    warned_then_failed.insert(warned_then_failed.begin() + static_cast<long>(scans[1]), {0x00, 0x00});
    TraceLines trace;
    EXPECT_FALSE(rt::decode_jpeg(warned_then_failed.data(), warned_then_failed.size(), "damaged"));
    ASSERT_EQ(1u, trace.lines.size());
    EXPECT_EQ(0u, trace.lines[0].find("Jpeg: cannot decode damaged: ")) << trace.lines[0];
    // The undamaged picture decodes, so the failure above comes from the two edits.
    EXPECT_TRUE(rt::decode_jpeg(jpeg.data(), jpeg.size()));
}

TEST(Jpeg, LoadsAFileAndTracesAMissingOne) {
    std::vector<unsigned char> jpeg = quadrants_jpeg(20, 10);
    std::string path =
        (std::filesystem::temp_directory_path() / ("qv_jpeg_test-" + std::to_string(getpid()) + ".jpg")).string();
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is loaded.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(jpeg.data()), jpeg.size());
    rt::SurfacePtr s = rt::load_jpeg(path);
    // Removed before the assertion, so a failure leaves nothing behind; the same path then serves
    // as the missing file.
    std::remove(path.c_str());
    ASSERT_TRUE(s);
    EXPECT_EQ(20, cairo_image_surface_get_width(s.get()));

    TraceLines trace;
    EXPECT_FALSE(rt::load_jpeg(path));
    ASSERT_EQ(1u, trace.lines.size());
    EXPECT_NE(std::string::npos, trace.lines[0].find(path));
}

TEST(Package, RefusesPathsThatLeaveThePackage) {
    // "levels/../../x" goes down one folder and up two, so it ends outside although it starts
    // inside.
    for (const char* bad : {"", "/etc/passwd", "../settings.json", "levels/../../x", ".."}) {
        TraceLines trace;
        EXPECT_EQ("", rt::package_path(bad)) << bad;
        ASSERT_EQ(1u, trace.lines.size()) << bad;
        EXPECT_EQ(0u, trace.lines[0].find("Package: refused path")) << trace.lines[0];
    }
}
