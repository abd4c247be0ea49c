// The desktop program started as a player starts it, under the virtual X server: with SDL's
// disk audio driver recording what it sends to the sound card, and driven by the X server's
// test input to its main menu, which the screen's pixels show.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "sdl/XScreen.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The program opens the device at 44.1 kHz, 16-bit stereo; the disk driver keeps that format.
constexpr int kRate = 44100;
constexpr size_t kBytesPerSecond = kRate * 2 * sizeof(int16_t);

struct Recording {
    std::vector<int16_t> samples;  // interleaved left, right
    int status = -1;               // as waitpid gives it
};

// Starts the program as a player starts it, with its own data and configuration
// directories under dir and the environment given on top; 0 when it cannot start.
pid_t StartProgram(const fs::path& dir, const std::vector<std::string>& aEnv) {
    std::vector<std::string> env_text;
    for (char** e = environ; *e; ++e) {
        std::string var = *e;
        for (const char* own : {"SDL_AUDIODRIVER=", "SDL_DISKAUDIOFILE=", "XDG_DATA_HOME=", "XDG_CONFIG_HOME="})
            if (var.rfind(own, 0) == 0) var.clear();
        if (!var.empty()) env_text.push_back(var);
    }
    env_text.insert(env_text.end(), aEnv.begin(), aEnv.end());
    env_text.push_back("XDG_DATA_HOME=" + (dir / "data").string());  // the player's own files stay untouched
    env_text.push_back("XDG_CONFIG_HOME=" + (dir / "config").string());
    std::vector<char*> envp;
    for (auto& v : env_text) envp.push_back(v.data());
    envp.push_back(nullptr);
    std::string program = QV_PROGRAM;
    char* argv[] = {program.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0) {
        ADD_FAILURE() << "cannot start " << program;
        return 0;
    }
    return pid;
}

// Ends the program as the desktop would (SIGTERM, which SDL turns into a quit); its status.
int EndProgram(pid_t pid) {
    int status = -1;
    if (waitpid(pid, &status, WNOHANG) == pid) return status;
    kill(pid, SIGTERM);
    const auto grace = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < grace) {
        if (waitpid(pid, &status, WNOHANG) == pid) return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    ADD_FAILURE() << "the program did not end on SIGTERM";
    return status;
}

// Starts the program with no input at all and lets it sound for the given time.
Recording RecordProgram(const fs::path& dir, double seconds) {
    const fs::path recording = dir / "audio.raw";
    Recording run;
    pid_t pid = StartProgram(dir, {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + recording.string()});
    if (!pid) return run;
    const auto wanted = static_cast<uintmax_t>(seconds * kBytesPerSecond);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        std::error_code ec;
        if (fs::file_size(recording, ec) >= wanted && !ec) break;
        if (waitpid(pid, &run.status, WNOHANG) == pid) {
            pid = 0;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (pid) run.status = EndProgram(pid);
    std::ifstream in(recording, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    run.samples.resize(bytes.size() / sizeof(int16_t));
    std::copy_n(bytes.data(), run.samples.size() * sizeof(int16_t), reinterpret_cast<char*>(run.samples.data()));
    return run;
}

// Runs a program of the system (the X input tool) to its end; whether it succeeded.
bool RunTool(std::vector<std::string> aArgs) {
    std::vector<char*> argv;
    for (auto& a : aArgs) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

int Peak(const std::vector<int16_t>& samples, size_t from, size_t to) {
    int peak = 0;
    for (size_t i = from; i < std::min(to, samples.size()); ++i) peak = std::max(peak, std::abs(int{samples[i]}));
    return peak;
}

// Waits up to 60 s for the main menu on the screen, typing a name into the entry and Enter
// every 2 s from the fourth second on (before the entry is open they do nothing), with the
// pointer at (x, y) over the window. The menu is the only screen with the green gel of its
// rate button, standing on the book's cream pages: at full size more than 1000 and 40000
// of these pixels (every second one each way), at a smaller one `area` of them.
bool ReachMenu(const testing_support::XScreen& aScreen, double aArea, const char* x, const char* y) {
    auto green = [](int r, int g, int b) { return g > 180 && g - r > 60 && g - b > 60; };
    auto paper = [](int r, int g, int b) { return r > 215 && g > 200 && b > 170 && r - b < 70; };
    const auto start = std::chrono::steady_clock::now();
    auto typeAt = start + std::chrono::seconds(4);
    int greenSeen = 0, paperSeen = 0;
    while (std::chrono::steady_clock::now() < start + std::chrono::seconds(60)) {
        greenSeen = aScreen.count(green);
        paperSeen = aScreen.count(paper);
        if (greenSeen > 1000 * aArea && paperSeen > 40000 * aArea) return true;
        if (std::chrono::steady_clock::now() >= typeAt) {
            RunTool({"xdotool", "mousemove", x, y});
            RunTool({"xdotool", "type", "--delay", "30", "anna"});
            RunTool({"xdotool", "key", "Return"});
            typeAt = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    ADD_FAILURE() << "no main menu: green " << greenSeen << ", paper " << paperSeen;
    return false;
}

class ProgramStart : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "qv-program-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(tmpl.data()));
        dir = tmpl;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path dir;
};

}  // namespace

TEST_F(ProgramStart, TheMusicStartsWithTheGameAfterTheSplashWithoutAnyInput) {
    Recording run = RecordProgram(dir, 10.0);
    ASSERT_TRUE(WIFEXITED(run.status)) << "status " << run.status;
    EXPECT_EQ(WEXITSTATUS(run.status), 0);
    const size_t second = kBytesPerSecond / sizeof(int16_t);
    ASSERT_GE(run.samples.size(), 10 * second) << "the recording is short";
    // Silent during the splash (its white logo and wipe take 2.5 s at least); then the tune,
    // which at the default music volume peaks far above 1000, plays on.
    size_t onset = 0;
    while (onset < run.samples.size() && run.samples[onset] == 0) ++onset;
    EXPECT_GE(onset, 5 * second / 2) << "sound during the splash";
    ASSERT_LT(onset, 8 * second) << "no music within 8 s";
    EXPECT_GT(Peak(run.samples, onset, onset + second), 1000);
    EXPECT_GT(Peak(run.samples, onset + second, onset + 2 * second), 1000);
}

TEST_F(ProgramStart, AFirstRunReachesTheMainMenuThroughTheIntroAndNameEntry) {
    testing_support::XScreen screen;
    ASSERT_TRUE(screen.open());
    pid_t pid = StartProgram(dir, {"SDL_AUDIODRIVER=dummy"});
    ASSERT_TRUE(pid);
    EXPECT_TRUE(ReachMenu(screen, 1, "640", "400"));
    int status = EndProgram(pid);
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The player made in the name entry is saved.
    bool saved = false;
    std::error_code ec;
    for (const auto& f : fs::directory_iterator(dir / "data" / "Quorvane2", ec))
        if (f.path().filename().string().rfind("Tarnwick_Quorvane2", 0) == 0) saved = true;
    EXPECT_TRUE(saved);
}

// In a window smaller than the stage, and of another shape, the game shows whole: scaled to
// fit, centred on walnut bars, and the name entry and the main menu are reached in it.
TEST_F(ProgramStart, InASmallerWindowTheWholeStageShowsScaledOnWalnutBars) {
    testing_support::XScreen screen;
    ASSERT_TRUE(screen.open());
    pid_t pid = StartProgram(dir, {"SDL_AUDIODRIVER=dummy"});
    ASSERT_TRUE(pid);
    // 1000 x 700 at the screen's corner: the 1280 x 720 stage at 0.78, 563 pixels high,
    // between bars of 68 and 69 pixels.
    ASSERT_TRUE(RunTool({"xdotool", "search", "--sync", "--classname", "quorvane2", "windowmove", "--sync", "0", "0",
                         "windowsize", "--sync", "1000", "700"}));
    // At 0.78 of the size, 0.61 of the pixels.
    EXPECT_TRUE(ReachMenu(screen, 0.61, "500", "350"));
    int bars = screen.count([](int r, int g, int b) { return r == 0x2B && g == 0x21 && b == 0x19; });
    // Two bars of 1000 x 68 or so, every second pixel each way.
    EXPECT_GT(bars, 30000);
    EXPECT_LT(bars, 40000);
    int status = EndProgram(pid);
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
