// Checks the sounds the build generates: every effect and track exists as a well-formed 16-bit PCM WAV of a
// plausible length, is audible and distinct, and the generator writes the same bytes on every run.
#include <gtest/gtest.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

// Works on two sets of files: the SoundgenOutput tests read the sounds the build left in
// kSoundDir, while the SoundgenTool tests start the generator themselves and look at its exit code
// and files. The table kSounds drives all but the last test, so a new sound needs a row there, or
// the file count in the repeat-run test fails. ParseWav checks the header before it measures, and
// its figures mean something only when it reports success.
extern char** environ;

namespace fs = std::filesystem;

namespace {

const fs::path kSoundDir = fs::path(TENFOLD_GENERATED_RESOURCES) / "Sound";

// A missing or unreadable file gives an empty vector, which ParseWav then rejects as too short.
std::vector<unsigned char> ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The top byte is made unsigned before the shift, because a value of 128 or more moved up 24 bits
// does not fit a signed int. The bytes 44 AC 00 00 give 0xAC44 = 44100.
uint32_t Le32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}
uint16_t Le16(const unsigned char* p) {
    return uint16_t(p[0] | (p[1] << 8));
}

// Peak and rms are in units of 16-bit samples. ParseWav raises the peak from its present value, so
// each file needs a fresh object.
struct WavFacts {
    int channels = 0, rate = 0, bits = 0;
    double seconds = 0;
    int peak = 0;
    double rms = 0;
};

// Checks the canonical 44-byte header our files use and measures the samples.
::testing::AssertionResult ParseWav(const std::vector<unsigned char>& b, WavFacts& f) {
    // Must come first: every fixed offset read below lies within these 44 bytes.
    if (b.size() < 44) return ::testing::AssertionFailure() << "shorter than a header";
    if (std::memcmp(b.data(), "RIFF", 4) || std::memcmp(b.data() + 8, "WAVEfmt ", 8))
        return ::testing::AssertionFailure() << "no RIFF/WAVE/fmt signature";
    // The RIFF size leaves out its own eight leading bytes: a file of 1044 bytes must say 1036.
    if (Le32(&b[4]) != b.size() - 8)
        return ::testing::AssertionFailure() << "RIFF size does not match the file";
    if (Le32(&b[16]) != 16 || Le16(&b[20]) != 1) return ::testing::AssertionFailure() << "not plain PCM";
    f.channels = Le16(&b[22]);
    f.rate = static_cast<int>(Le32(&b[24]));
    f.bits = Le16(&b[34]);
    // The 2 is the bytes of a 16-bit sample. Stereo at 44100 Hz needs a block align of 4 and a
    // byte rate of 176400.
    if (Le32(&b[28]) != uint32_t(f.rate * f.channels * 2) || Le16(&b[32]) != f.channels * 2)
        return ::testing::AssertionFailure() << "byte rate or block align inconsistent";
    // The data must start right after the format and run to the end of the file, so extra chunks
    // before or after it fail here.
    if (std::memcmp(&b[36], "data", 4) || Le32(&b[40]) != b.size() - 44)
        return ::testing::AssertionFailure() << "data chunk size does not match the file";
    size_t n = (b.size() - 44) / 2;
    double sum = 0;
    for (size_t i = 0; i < n; ++i) {
        // The cast restores the sign: the bytes FF FF read as 65535 and become -1. Holding it in
        // an int lets abs turn -32768 into 32768 without overflow.
        int s = static_cast<int16_t>(Le16(&b[44 + 2 * i]));
        f.peak = std::max(f.peak, std::abs(s));
        sum += double(s) * s;
    }
    // n counts the samples of all channels together, so 88200 samples in stereo at 44100 Hz last
    // one second.
    f.seconds = double(n) / f.channels / f.rate;
    f.rms = n ? std::sqrt(sum / n) : 0;
    return ::testing::AssertionSuccess();
}

// The name is without ".wav", and both limits are themselves allowed.
struct Expected {
    const char* name;
    double minSeconds, maxSeconds;
};
// Effects are short; music tracks are loops of half a minute to a minute.
const Expected kSounds[] = {
    {"btn", 0.02, 0.3},
    {"achievement", 0.3, 3},
    {"add_number", 0.1, 1},
    {"bomb", 0.2, 2},
    {"hint", 0.1, 2},
    {"lose", 0.5, 3},
    {"number_delete", 0.03, 0.5},
    {"number_delete_hang", 0.2, 2},
    {"pop_window", 0.05, 1},
    {"start", 0.2, 2},
    {"undo", 0.05, 1},
    {"win", 0.5, 3},
    {"swap", 0.05, 1},
    {"bgm_xiaoyequ", 30, 60},
    {"bgm_ruge", 30, 60},
    {"bgm_air", 30, 60},
    {"bgm_cello", 30, 60},
    {"bgm_axiaodiao", 30, 60},
};

// The pointers refer to the strings in args, which outlive the call. Gives the child's exit code,
// or -1 if it did not start or a signal ended it.
int RunTool(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct TempDir {
    fs::path path;
    TempDir() {
        std::string tmpl = (fs::temp_directory_path() / "soundgen-XXXXXX").string();
        path = mkdtemp(tmpl.data());
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

}  // namespace

TEST(SoundgenOutput, EverySoundIsAWellFormedAudibleWav) {
    uintmax_t total = 0;
    for (const Expected& e : kSounds) {
        SCOPED_TRACE(e.name);
        fs::path p = kSoundDir / (std::string(e.name) + ".wav");
        ASSERT_TRUE(fs::exists(p)) << p;
        auto bytes = ReadAll(p);
        total += bytes.size();
        WavFacts f;
        ASSERT_TRUE(ParseWav(bytes, f));
        EXPECT_TRUE(f.channels == 1 || f.channels == 2);
        EXPECT_TRUE(f.rate == 22050 || f.rate == 44100);
        EXPECT_EQ(f.bits, 16);
        EXPECT_GE(f.seconds, e.minSeconds);
        EXPECT_LE(f.seconds, e.maxSeconds);
        EXPECT_GT(f.peak, 6000) << "too quiet to hear";
        // 32767 is the highest 16-bit sample, so a sound that touches full scale even once counts
        // as clipped.
        EXPECT_LT(f.peak, 32767) << "clipped";
        EXPECT_GT(f.rms, 500) << "mostly silence";
    }
    EXPECT_LT(total, 20u * 1024 * 1024);
}

TEST(SoundgenOutput, NoTwoSoundsAreTheSame) {
    std::map<std::vector<unsigned char>, std::string> seen;
    for (const Expected& e : kSounds) {
        auto bytes = ReadAll(kSoundDir / (std::string(e.name) + ".wav"));
        // The samples are the key, so emplace refuses a repeat and returns the earlier entry,
        // whose name goes into the message.
        auto [it, fresh] = seen.emplace(std::vector<unsigned char>(bytes.begin() + 44, bytes.end()), e.name);
        EXPECT_TRUE(fresh) << e.name << " sounds exactly like " << it->second;
    }
}

TEST(SoundgenTool, WritesTheSameBytesOnEveryRun) {
    TempDir a, b;
    ASSERT_EQ(RunTool({TENFOLD_SOUNDGEN, a.path.string()}), 0);
    ASSERT_EQ(RunTool({TENFOLD_SOUNDGEN, b.path.string()}), 0);
    for (const Expected& e : kSounds) {
        SCOPED_TRACE(e.name);
        std::string file = std::string(e.name) + ".wav";
        auto first = ReadAll(a.path / file);
        ASSERT_FALSE(first.empty());
        // Compared inside EXPECT_TRUE, so a mismatch does not print the sound's bytes.
        EXPECT_TRUE(first == ReadAll(b.path / file));
        EXPECT_TRUE(first == ReadAll(kSoundDir / file)) << "the build's copy differs from a fresh run";
    }
    // Every listed file was found non-empty above, so an equal count means that the tool wrote
    // nothing else.
    EXPECT_EQ(std::distance(fs::directory_iterator(a.path), fs::directory_iterator()), std::size(kSounds));
}

TEST(SoundgenTool, FailsWithoutAUsableOutputFolder) {
    TempDir dir;
    // A regular file stands where a folder would be needed, so nothing can be created beneath it.
    // The tool tells the two failures apart: 2 for a missing argument, 1 for a folder it cannot
    // use.
    fs::path blocker = dir.path / "file";
    std::ofstream(blocker) << "x";
    EXPECT_EQ(RunTool({TENFOLD_SOUNDGEN}), 2);
    EXPECT_EQ(RunTool({TENFOLD_SOUNDGEN, (blocker / "Sound").string()}), 1);
}
