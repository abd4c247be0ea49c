// The desktop program started as a player starts it, under the virtual X server, with SDL's
// disk audio driver recording what it sends to the sound card.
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

// Starts the program with no input at all, lets it sound for the given time, then ends it
// as the desktop would (SIGTERM, which SDL turns into a quit).
Recording RecordProgram(const fs::path& dir, double seconds) {
    const fs::path recording = dir / "audio.raw";
    std::vector<std::string> env_text;
    for (char** e = environ; *e; ++e) {
        std::string var = *e;
        for (const char* own : {"SDL_AUDIODRIVER=", "SDL_DISKAUDIOFILE=", "XDG_DATA_HOME=", "XDG_CONFIG_HOME="})
            if (var.rfind(own, 0) == 0) var.clear();
        if (!var.empty()) env_text.push_back(var);
    }
    env_text.push_back("SDL_AUDIODRIVER=disk");
    env_text.push_back("SDL_DISKAUDIOFILE=" + recording.string());
    env_text.push_back("XDG_DATA_HOME=" + (dir / "data").string());  // the player's own files stay untouched
    env_text.push_back("XDG_CONFIG_HOME=" + (dir / "config").string());
    std::vector<char*> envp;
    for (auto& v : env_text) envp.push_back(v.data());
    envp.push_back(nullptr);
    std::string program = QV_PROGRAM;
    char* argv[] = {program.data(), nullptr};

    Recording run;
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0) {
        ADD_FAILURE() << "cannot start " << program;
        return run;
    }
    const auto wanted = static_cast<uintmax_t>(seconds * kBytesPerSecond);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    bool exited = false;
    while (std::chrono::steady_clock::now() < deadline) {
        if (waitpid(pid, &run.status, WNOHANG) == pid) {
            exited = true;
            break;
        }
        std::error_code ec;
        if (fs::file_size(recording, ec) >= wanted && !ec) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!exited) {
        kill(pid, SIGTERM);
        const auto grace = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!exited && std::chrono::steady_clock::now() < grace) {
            exited = waitpid(pid, &run.status, WNOHANG) == pid;
            if (!exited) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (!exited) {
            kill(pid, SIGKILL);
            waitpid(pid, &run.status, 0);
            ADD_FAILURE() << "the program did not end on SIGTERM";
        }
    }
    std::ifstream in(recording, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    run.samples.resize(bytes.size() / sizeof(int16_t));
    std::copy_n(bytes.data(), run.samples.size() * sizeof(int16_t), reinterpret_cast<char*>(run.samples.data()));
    return run;
}

int Peak(const std::vector<int16_t>& samples, size_t from, size_t to) {
    int peak = 0;
    for (size_t i = from; i < std::min(to, samples.size()); ++i) peak = std::max(peak, std::abs(int{samples[i]}));
    return peak;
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

TEST_F(ProgramStart, TheMusicIsAudibleInTheFirstSecondWithoutAnyInput) {
    Recording run = RecordProgram(dir, 2.0);
    ASSERT_TRUE(WIFEXITED(run.status)) << "status " << run.status;
    EXPECT_EQ(WEXITSTATUS(run.status), 0);
    const size_t second = kBytesPerSecond / sizeof(int16_t);
    ASSERT_GE(run.samples.size(), 2 * second) << "the recording is short";
    // The tune at the default music volume peaks far above this; silence is 0.
    EXPECT_GT(Peak(run.samples, 0, second), 1000) << "the first second is silent";
    EXPECT_GT(Peak(run.samples, second, 2 * second), 1000) << "the second second is silent";
}
