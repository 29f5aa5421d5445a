// The engine's audio outputs: the headless one (clip lengths from WAV headers, broken files refused, music
// that ends on the engine clock), the SDL one (silent fallback without a device; real playback through
// SDL's file-writing driver, which needs no sound card) and the one that opens its device later.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "engine/backend/headless/HeadlessAudio.h"
#include "engine/backend/sdl/SdlAudio.h"
#include "engine/platform/DeferredAudio.h"
#include "engine/platform/Time.h"
#include "foundation/MDebug.h"

namespace fs = std::filesystem;
using engine::AudioClipKind;

namespace {

// The tests compare what an output reports, such as clip lengths, volumes, the playing state and
// finished notices, with generated WAV files or with small broken files written on the spot.
// Headless tests move the engine clock by hand and call Update to let music end, while the SDL
// mixer test has to wait in real time. The deferred tests look through to a recording headless
// output, so they can check which calls reached the device and which were held back. SDL reads its
// driver from the environment, so that is set before each SDL output is created.
std::string Generated(const std::string& name) {
    return std::string(TENFOLD_GENERATED_RESOURCES) + "/Sound/" + name + ".wav";
}

class TempFolder {
  public:
    TempFolder() {
        // mkdtemp overwrites the six X characters in place, so it needs a writable buffer and not
        // a constant string.
        std::string tmpl = (fs::temp_directory_path() / "audio-XXXXXX").string();
        _path = mkdtemp(tmpl.data());
    }
    ~TempFolder() {
        // With an error code remove_all reports failure without throwing, which matters in a
        // destructor.
        std::error_code ec;
        fs::remove_all(_path, ec);
    }
    std::string Write(const std::string& name, const std::string& bytes) const {
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before its path is handed out. Binary mode keeps the bytes unchanged.
        std::ofstream(_path / name, std::ios::binary) << bytes;
        return (_path / name).string();
    }
    std::string Path(const std::string& name) const { return (_path / name).string(); }

  private:
    fs::path _path;
};

class HeadlessAudioTest : public ::testing::Test {
  protected:
    // The engine clock is shared by the whole process. Resetting it before and after keeps time
    // from leaking in from other tests or out to them.
    void SetUp() override { engine::Time::Reset(); }
    void TearDown() override { engine::Time::Reset(); }
    engine::HeadlessAudio audio;
};

}  // namespace

TEST_F(HeadlessAudioTest, ClipLengthComesFromTheWavHeader) {
    engine::AudioClipId btn = audio.LoadClip(Generated("btn"), AudioClipKind::Effect);
    engine::AudioClipId air = audio.LoadClip(Generated("bgm_air"), AudioClipKind::Music);
    ASSERT_NE(btn, 0);
    ASSERT_NE(air, 0);
    EXPECT_NE(btn, air);
    // A plain WAV header takes 44 bytes and the rest is samples. At 22050 samples a second of 2
    // bytes each, 44100 bytes of data make one second.
    float btnBytes = fs::file_size(Generated("btn")) - 44.0f;
    EXPECT_NEAR(audio.ClipLength(btn), btnBytes / (22050 * 2), 1e-4);
    EXPECT_GT(audio.ClipLength(air), 30.0f);
    EXPECT_EQ(audio.ClipLength(9999), 0.0f);
}

TEST_F(HeadlessAudioTest, RefusesFilesItCannotRead) {
    TempFolder dir;
    // The explicit length of 12 is needed because the text contains zero bytes; without it the
    // string would end right after the \x04.
    std::string riffOnly = std::string("RIFF\x04\0\0\0WAVE", 12);
    // The format chunk announces 16 bytes and brings them, all zero, but no data chunk follows.
    std::string noData = riffOnly + std::string("fmt \x10\0\0\0", 8) + std::string(16, '\0');
    // The chunk claims 4294967295 bytes in a file of 20, so a reader that trusted the size would
    // run past the end or wrap its position.
    std::string hugeChunk = riffOnly + std::string("LIST\xff\xff\xff\xff", 8);
    struct Case {
        const char* what;
        std::string path;
        const char* error;
    } cases[] = {
        {"missing", dir.Path("none.wav"), "cannot open file"},
        {"text", dir.Write("text.wav", "hello, not audio"), "not a WAV file"},
        {"empty", dir.Write("empty.wav", ""), "not a WAV file"},
        {"no chunks", dir.Write("riff.wav", riffOnly), "WAV file without format or data"},
        {"format but no data", dir.Write("nodata.wav", noData), "WAV file without format or data"},
        {"chunk larger than the file", dir.Write("huge.wav", hugeChunk), "WAV file without format or data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_EQ(audio.LoadClip(c.path, AudioClipKind::Effect, &error), 0);
        EXPECT_EQ(error, c.error);
    }
    EXPECT_EQ(audio.LoadedClipCount(), 0);
}

TEST_F(HeadlessAudioTest, MusicEndsOnTheEngineClockUnlessLoopedStoppedOrPaused) {
    // Giving the name a length lets it load as a clip of exactly one second with no file behind
    // it.
    audio.SetClipLength("track", 1.0f);
    engine::AudioClipId track = audio.LoadClip("track", AudioClipKind::Music);
    int finished = 0;
    audio.SetMusicFinishedCallback([&] { ++finished; });

    audio.PlayMusic(track, false);
    engine::Time::BeginFrame(0.5f);
    audio.Update();
    EXPECT_TRUE(audio.IsMusicPlaying());
    audio.PauseMusic();
    EXPECT_FALSE(audio.IsMusicPlaying());
    engine::Time::BeginFrame(5.0f);  // time spent paused does not count
    audio.Update();
    EXPECT_EQ(finished, 0);
    audio.ResumeMusic();
    // The played time is now 0.5 + 0.49 = 0.99 s, just short of the one second. The next 0.02 s
    // takes it to 1.01 and ends the track, and the second Update there shows that the notice comes
    // once.
    engine::Time::BeginFrame(0.49f);
    audio.Update();
    EXPECT_EQ(finished, 0);
    engine::Time::BeginFrame(0.02f);
    audio.Update();
    audio.Update();
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(audio.IsMusicPlaying());

    // Ten seconds are ten times the length of the track, yet a looped track neither stops nor
    // reports an end. The count stays at 1 through the stop below as well.
    audio.PlayMusic(track, true);
    engine::Time::BeginFrame(10.0f);
    audio.Update();
    EXPECT_TRUE(audio.IsMusicPlaying());
    audio.PlayMusic(track, false);
    audio.StopMusic();
    engine::Time::BeginFrame(10.0f);
    audio.Update();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(audio.MusicPath(), "");
}

TEST(SdlAudio, FallsBackToSilenceWithOneLineWithoutADevice) {
    // The output treats SDL's dummy driver as having no device, which gives the same result on
    // machines with and without a sound card.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    LogCapture log;
    std::unique_ptr<engine::Audio> audio = engine::CreateSdlAudio();
    EXPECT_EQ(log.Count("no audio device"), 1);
    EXPECT_EQ(log.Lines().size(), 1u);
    // The silent output still knows its clips, so music timing (and the playlist) go on.
    engine::AudioClipId clip = audio->LoadClip(Generated("bgm_ruge"), AudioClipKind::Music);
    EXPECT_GT(audio->ClipLength(clip), 30.0f);
    audio->PlayEffect(clip);
    // Still one line: the missing device is reported when the output is created and not again for
    // each clip or effect.
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST(SdlAudio, PlaysThroughTheMixer) {
    TempFolder dir;
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", dir.Path("out.raw").c_str(), 1);
    LogCapture log;
    std::unique_ptr<engine::Audio> audio = engine::CreateSdlAudio();
    ASSERT_EQ(log.CountErrors(), 0) << "the disk driver should open like a real device";
    // The fallback is a HeadlessAudio, so this proves that the mixer was really opened and the
    // rest does not pass on the silent output.
    ASSERT_EQ(dynamic_cast<engine::HeadlessAudio*>(audio.get()), nullptr);

    std::string error;
    EXPECT_EQ(audio->LoadClip(dir.Path("missing.wav"), AudioClipKind::Effect, &error), 0);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(audio->LoadClip(dir.Path("missing.wav"), AudioClipKind::Music, &error), 0);

    engine::AudioClipId win = audio->LoadClip(Generated("win"), AudioClipKind::Effect);
    engine::AudioClipId air = audio->LoadClip(Generated("bgm_air"), AudioClipKind::Music);
    // An effect is loaded as music here because the finished notice at the end needs a track short
    // enough to wait for.
    engine::AudioClipId btn = audio->LoadClip(Generated("btn"), AudioClipKind::Music);
    ASSERT_NE(win, 0);
    ASSERT_NE(air, 0);
    ASSERT_NE(btn, 0);
    float winBytes = fs::file_size(Generated("win")) - 44.0f;
    EXPECT_NEAR(audio->ClipLength(win), winBytes / (22050 * 2), 0.01);
    EXPECT_GT(audio->ClipLength(air), 30.0f);

    // More effects than channels: the extra ones take over channels instead of failing.
    for (int i = 0; i < engine::Audio::kEffectChannels + 3; ++i) audio->PlayEffect(win, 1.0f, 1);

    int finished = 0;
    audio->SetMusicFinishedCallback([&] { ++finished; });
    audio->PlayMusic(air, true);
    EXPECT_TRUE(audio->IsMusicPlaying());
    audio->PauseMusic();
    EXPECT_FALSE(audio->IsMusicPlaying());
    audio->ResumeMusic();
    EXPECT_TRUE(audio->IsMusicPlaying());
    audio->SetMusicVolume(0.0f);
    EXPECT_EQ(audio->MusicVolume(), 0.0f);
    audio->StopMusic();
    EXPECT_FALSE(audio->IsMusicPlaying());
    audio->Update();
    EXPECT_EQ(finished, 0) << "stopping is not finishing";

    // A 50 ms clip played once ends by itself; the notice arrives through Update on this thread.
    audio->PlayMusic(btn, false);
    // Playback runs in real time outside the engine clock, so the loop polls for up to 500 times
    // 10 ms, five seconds, and leaves as soon as the notice has come.
    for (int i = 0; i < 500 && finished == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        audio->Update();
    }
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(audio->IsMusicPlaying());
    audio->UnloadClip(win);
    EXPECT_EQ(audio->ClipLength(win), 0.0f);
    EXPECT_EQ(log.CountErrors(), 0);
}

namespace {

// A deferred output over a recording headless one, which it reaches only once opened.
struct DeferredFixture {
    // Points into the output that audio owns, and stays null until the device has been opened.
    engine::HeadlessAudio* out = nullptr;
    int opened = 0;
    // The callback writes to out and opened through this, so those two are declared first and the
    // fixture must stay where it was built.
    engine::DeferredAudio audio{[this] {
        ++opened;
        auto made = std::make_unique<engine::HeadlessAudio>(true);
        out = made.get();
        return made;
    }};
};

}  // namespace

TEST(DeferredAudio, KeepsWhatIsAskedUntilOpenThenHandsItAllToTheDevice) {
    engine::Time::Reset();
    DeferredFixture f;
    engine::HeadlessAudio reference(false);
    const engine::AudioClipId btn = f.audio.LoadClip(Generated("btn"), AudioClipKind::Effect);
    const engine::AudioClipId air = f.audio.LoadClip(Generated("bgm_air"), AudioClipKind::Music);
    // This clip is unloaded before the device opens and so must not reach it: of the three loads,
    // the device sees two.
    const engine::AudioClipId gone = f.audio.LoadClip(Generated("win"), AudioClipKind::Effect);
    ASSERT_TRUE(btn && air && gone);
    // Lengths are known before the device is: the music playlist times its tracks by them.
    EXPECT_EQ(f.audio.ClipLength(air),
              reference.ClipLength(reference.LoadClip(Generated("bgm_air"), AudioClipKind::Music)));
    EXPECT_GT(f.audio.ClipLength(btn), 0.0f);
    f.audio.SetEffectVolume(0.25f);
    f.audio.SetMusicVolume(0.5f);
    f.audio.PlayMusic(air, true);
    f.audio.PauseMusic();
    EXPECT_FALSE(f.audio.IsMusicPlaying());
    f.audio.PlayEffect(btn);  // passes unheard
    f.audio.UnloadClip(gone);
    EXPECT_EQ(f.opened, 0);

    // The second call must do nothing, or a second device would be made and the clips loaded
    // again.
    f.audio.Open();
    f.audio.Open();
    ASSERT_EQ(f.opened, 1);
    ASSERT_TRUE(f.out);
    EXPECT_EQ(f.out->CountCalls("LoadClip"), 2);
    EXPECT_EQ(f.out->CountCalls("LoadClip", "/win.wav"), 0);
    EXPECT_EQ(f.out->CountCalls("PlayEffect"), 0);
    EXPECT_EQ(f.out->EffectVolume(), 0.25f);
    EXPECT_EQ(f.out->MusicVolume(), 0.5f);
    // The paused music arrives with its track set but silent; it starts on the device once
    // ResumeMusic is called.
    EXPECT_EQ(f.out->MusicPath(), Generated("bgm_air"));
    EXPECT_FALSE(f.out->IsMusicPlaying());
    f.audio.ResumeMusic();
    EXPECT_TRUE(f.out->IsMusicPlaying());

    // The ids handed out before opening name the same clips on the device.
    f.audio.PlayEffect(btn, 0.5f, 3);
    EXPECT_EQ(f.out->CountCalls("PlayEffect", "/btn.wav"), 1);
    const engine::AudioClipId later = f.audio.LoadClip(Generated("bomb"), AudioClipKind::Effect);
    f.audio.PlayEffect(later);
    EXPECT_EQ(f.out->CountCalls("PlayEffect", "/bomb.wav"), 1);
    // Unloading the clip that is playing also ends the music, hence the empty path. The clips left
    // are btn and bomb, which makes two.
    f.audio.UnloadClip(air);
    EXPECT_EQ(f.out->MusicPath(), "");
    EXPECT_EQ(f.out->LoadedClipCount(), 2);
}

TEST(DeferredAudio, FilesWithoutAWavHeaderOpenTheDeviceToBeRead) {
    TempFolder dir;
    struct Case {
        const char* name;
        std::string bytes;
        bool loads;
    };
    const Case cases[] = {
        {"truncated.wav", std::string("RIFF\x04\0\0\0WAVE", 12), false},
        {"noise.ogg", "OggS not really", false},
    };
    for (const Case& c : cases) {
        // A fresh fixture for each case makes the opened count start at 0, so 1 means that this
        // very file opened the device.
        DeferredFixture f;
        const std::string path = dir.Write(c.name, c.bytes);
        std::string error;
        // The header gives no length to answer with, so the load cannot be put off: the device
        // opens, tries the file itself, and its refusal and error text come back to the caller.
        EXPECT_EQ(f.audio.LoadClip(path, AudioClipKind::Music, &error) != 0, c.loads) << c.name;
        EXPECT_EQ(f.opened, 1) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        EXPECT_EQ(f.out->CountCalls("LoadClip", c.name), 1) << c.name;
    }
    // A missing file is the device's to report too; music asked for before then is not lost.
    DeferredFixture f;
    // This file has a readable header, so loading it and asking for it to play leave the device
    // closed. The missing file is what opens it, and the waiting music is handed over then.
    const engine::AudioClipId music = f.audio.LoadClip(Generated("bgm_cello"), AudioClipKind::Music);
    f.audio.PlayMusic(music, false);
    EXPECT_TRUE(f.audio.IsMusicPlaying());
    std::string error;
    EXPECT_EQ(f.audio.LoadClip(dir.Path("missing.wav"), AudioClipKind::Effect, &error), 0);
    EXPECT_EQ(error, "cannot open file");
    ASSERT_EQ(f.opened, 1);
    EXPECT_EQ(f.out->MusicPath(), Generated("bgm_cello"));
    EXPECT_TRUE(f.audio.IsMusicPlaying());
}
