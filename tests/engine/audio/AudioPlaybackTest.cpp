/*
 * Plays flat tones through a headless runtime, and later through the bare mixer, and compares
 * captured samples, source positions and the audio clock with values worked out by hand. In the
 * fixture tests a source is told to play, each tick adds 800 stereo frames to the silent device's
 * capture, and the helpers read them back. Frame numbers count from the latest StartCapture, so
 * the ticks already run decide which range a check must name. The mixer tests need no runtime:
 * they call Mix or Advance themselves, in one case from a second thread.
 */
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSettings.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/data/EngineComponents.h"
#include "engine/data/JsonError.h"
#include "engine/data/JsonReader.h"
#include "engine/data/ObjectBuilder.h"
#include "engine/data/Resources.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace {

constexpr int kRate = AudioMixer::kDefaultSampleRate;
// The tests multiply this by tick counts to name frame ranges, so the rate must divide by 60
// without a remainder: 48000 / 60 = 800. A remainder would let the expected ranges drift away from
// real time.
constexpr int kFramesPerTick = kRate / 60; // 800 at the fixed frame time

// A flat mono tone at the mixer's own rate: every mixed frame shows the gains applied to it exactly.
std::shared_ptr<const AudioClip> Flat(float value, int frames)
{
    // One channel means one sample per frame, so the vector's size is the clip's length in frames.
    // The parentheses matter: they pick the (count, value) constructor, while braces would ask for
    // a list of two elements.
    return std::make_shared<const AudioClip>("flat", 1, kRate, std::vector<float>(static_cast<std::size_t>(frames), value));
}

class AudioPlaybackTest : public ::testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running, so the tests can use system and
    // device without checking them again. Capture starts last, before any tick, which makes frame
    // 0 the first frame mixed.
    void SetUp() override
    {
        ears = GameObject::Create("Camera")->AddComponent<AudioListener>();
        speaker = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        speaker->clip = tone;
        system = runtime.GetSubsystem<AudioSystem>();
        ASSERT_NE(system, nullptr);
        device = dynamic_cast<SilentAudioDevice*>(system->device());
        ASSERT_NE(device, nullptr);
        device->StartCapture();
    }
    void TearDown() override
    {
        // Volume and pause are static, so they outlive the fixture. Without this reset a test that
        // ends with the listener paused would silence the tests after it.
        AudioListener::volume = 1.0f;
        AudioListener::pause = false;
    }

    // The capture interleaves the two sides: frame 3 has its left sample at index 6 and its right
    // one at 7. Reading past what has been captured throws from at() instead of returning rubbish.
    float Left(int frame) const { return device->captured().at(static_cast<std::size_t>(2 * frame)); }
    float Right(int frame) const { return device->captured().at(static_cast<std::size_t>(2 * frame + 1)); }
    // Checks that captured frames [from, to) all hold `value` on both sides.
    void ExpectFrames(int from, int to, float value) const
    {
        for (int frame = from; frame < to; ++frame) {
            // A fatal assertion leaves only this helper, so the first wrong frame is reported once
            // instead of hundreds of times, and the calling test carries on with its next check.
            ASSERT_FLOAT_EQ(Left(frame), value) << "frame " << frame;
            ASSERT_FLOAT_EQ(Right(frame), value) << "frame " << frame;
        }
    }

    Runtime runtime;
    std::shared_ptr<const AudioClip> tone = Flat(0.5f, 6 * kFramesPerTick); // 0.1 s: six frames
    // These four pointers are borrowed: the fixture deletes none of them. They are set in SetUp
    // and are null until then.
    AudioListener* ears = nullptr;
    AudioSource* speaker = nullptr;
    AudioSystem* system = nullptr;
    SilentAudioDevice* device = nullptr;
};

// Expected ranges follow from counting ticks. The clip fills ticks 1 to 6, tick 7 is silent, tick
// 8 belongs to the second Play, and tick 9, frames 6400 to 7200, must be silent after Stop.
TEST_F(AudioPlaybackTest, ASourcePlaysItsClipToTheEndOverFramesAndStopEndsIt)
{
    speaker->Play();
    EXPECT_TRUE(speaker->isPlaying());
    runtime.RunFrames(3);
    // Three ticks are 2400 frames, and 2400 / 48000 = 0.05 s.
    EXPECT_FLOAT_EQ(speaker->time(), 0.05f);
    runtime.RunFrames(2);
    EXPECT_TRUE(speaker->isPlaying());
    // Five ticks have used 4000 of the 4800 frames. This sixth one takes the last 800, and the
    // source must report its end at once, not one tick later.
    runtime.Tick();
    EXPECT_FALSE(speaker->isPlaying());
    runtime.Tick();
    ExpectFrames(0, 6 * kFramesPerTick, 0.5f);
    ExpectFrames(6 * kFramesPerTick, 7 * kFramesPerTick, 0.0f);

    speaker->Play();
    runtime.Tick();
    speaker->Stop();
    EXPECT_FALSE(speaker->isPlaying());
    EXPECT_EQ(speaker->time(), 0.0f);
    runtime.Tick();
    ExpectFrames(8 * kFramesPerTick, 9 * kFramesPerTick, 0.0f);
}

// Two ticks play, five are held and four more finish the six-tick clip. If the position moved
// during the pause, the sound would run out before frame 8800 and the last range would fail.
TEST_F(AudioPlaybackTest, PauseHoldsTheSourceWhereItIsAndUnPauseGoesOn)
{
    speaker->Play();
    runtime.RunFrames(2);
    speaker->Pause();
    EXPECT_FALSE(speaker->isPlaying());
    runtime.RunFrames(5);
    // The position stays at 1600 frames, about 0.033 s, although seven ticks have gone by.
    EXPECT_FLOAT_EQ(speaker->time(), 2.0f * kFramesPerTick / kRate);
    ExpectFrames(2 * kFramesPerTick, 7 * kFramesPerTick, 0.0f);

    speaker->UnPause();
    EXPECT_TRUE(speaker->isPlaying());
    runtime.RunFrames(4);
    EXPECT_FALSE(speaker->isPlaying());
    ExpectFrames(7 * kFramesPerTick, 11 * kFramesPerTick, 0.5f);
}

TEST_F(AudioPlaybackTest, ALoopingSourceWrapsAroundWithoutAGapAndDisablingStopsIt)
{
    speaker->loop = true;
    speaker->Play();
    runtime.RunFrames(20);
    EXPECT_TRUE(speaker->isPlaying());
    // Time is the place within the clip, not the total played: 20 ticks are three full passes of
    // six plus two ticks, so 1600 / 48000. The tolerance allows for rounding on the way through
    // the wraps.
    EXPECT_NEAR(speaker->time(), (20 % 6) * static_cast<float>(kFramesPerTick) / kRate, 1e-6f);
    ExpectFrames(0, 20 * kFramesPerTick, 0.5f);

    speaker->SetEnabled(false);
    EXPECT_FALSE(speaker->isPlaying());
    // Set while the source is disabled, so that the next enable sees it.
    speaker->playOnAwake = true;
    speaker->SetEnabled(true); // enabling plays it again from the start
    EXPECT_TRUE(speaker->isPlaying());
    EXPECT_EQ(speaker->time(), 0.0f);
}

// The tone is 0.5, so the first one-shot adds 0.5 and the second, at half volume, adds 0.25. They
// overlap in ticks 2 to 6 for 0.75. The first then ends, and the second, started one tick later,
// is heard alone at 0.25 in tick 7.
TEST_F(AudioPlaybackTest, OneShotsOverlapEachOtherWithTheirOwnVolumes)
{
    speaker->PlayOneShot(tone, 1.0f);
    runtime.Tick();
    speaker->PlayOneShot(tone, 0.5f);
    EXPECT_FALSE(speaker->isPlaying()); // one-shots are not the source's clip
    runtime.RunFrames(7);
    ExpectFrames(0, kFramesPerTick, 0.5f);
    ExpectFrames(kFramesPerTick, 6 * kFramesPerTick, 0.75f);
    ExpectFrames(6 * kFramesPerTick, 7 * kFramesPerTick, 0.25f);
    ExpectFrames(7 * kFramesPerTick, 8 * kFramesPerTick, 0.0f);

    speaker->PlayOneShot(tone);
    // Stop must end one-shots as well as the source's own clip. It comes before the tick, so not
    // even one block of the new sound may be heard.
    speaker->Stop();
    runtime.Tick();
    ExpectFrames(8 * kFramesPerTick, 9 * kFramesPerTick, 0.0f);
}

TEST_F(AudioPlaybackTest, PlayScheduledStartsOnTheExactFrameOfTheAudioClock)
{
    runtime.Tick();
    // The clock stands at frame 800 after one tick, so the start is frame 1800. The next tick
    // covers 800 to 1600 and stays silent; the one after begins at 1600 and has the sound enter
    // 200 frames in.
    const double start = AudioSettings::dspTime() + 1000.0 / kRate; // 200 frames into the third tick
    speaker->PlayScheduled(start);
    runtime.Tick();
    EXPECT_TRUE(speaker->isPlaying()); // scheduled counts as playing
    EXPECT_EQ(speaker->time(), 0.0f);
    runtime.Tick();
    ExpectFrames(0, kFramesPerTick + 1000, 0.0f);
    ExpectFrames(kFramesPerTick + 1000, 3 * kFramesPerTick, 0.5f);

    // A time already mixed starts at the next frame mixed.
    speaker->PlayScheduled(0.0);
    runtime.Tick();
    // The earlier voice had already played 600 frames. A position of 800, not 1400, shows that
    // scheduling again starts the clip over.
    EXPECT_FLOAT_EQ(speaker->time(), static_cast<float>(kFramesPerTick) / kRate);
}

TEST_F(AudioPlaybackTest, TheAudioClockFollowsUnscaledFramesUnlessHeldOrWithoutADevice)
{
    runtime.RunFrames(3);
    EXPECT_DOUBLE_EQ(AudioSettings::dspTime(), 3.0 * kFramesPerTick / kRate);

    // A held device mixes nothing, so ten ticks leave both the clock and the new voice at their
    // old places, while the source still counts as playing.
    device->Hold(true);
    speaker->Play();
    runtime.RunFrames(10);
    EXPECT_DOUBLE_EQ(AudioSettings::dspTime(), 3.0 * kFramesPerTick / kRate);
    EXPECT_EQ(speaker->time(), 0.0f);
    EXPECT_TRUE(speaker->isPlaying());

    device->Hold(false);
    Time::SetTimeScale(0.0f); // the audio clock does not follow scaled time
    runtime.Tick();
    // Time scale is put back before the checks, so a failure in them can't leave scaled time
    // standing still.
    Time::SetTimeScale(1.0f);
    EXPECT_DOUBLE_EQ(AudioSettings::dspTime(), 4.0 * kFramesPerTick / kRate);
    EXPECT_FLOAT_EQ(speaker->time(), static_cast<float>(kFramesPerTick) / kRate);

    // With no device nothing drives the clock. It keeps its last value, 3200 frames, instead of
    // falling back to zero or following the frame time.
    system->SetDevice(nullptr);
    runtime.RunFrames(5);
    EXPECT_DOUBLE_EQ(AudioSettings::dspTime(), 4.0 * kFramesPerTick / kRate);
}

// The samples are the tone times the distance gain times a gain for each side. Inverse distance
// gives 1 / 4 at distance 4 and stops falling at maxDistance, so distance 20 still gets 1 / 10, or
// 0.05. Linear fades over the span from 1 to 10: at 5.5 it gives 4.5 / 9, a half, and past 10 it
// gives silence. Half 3D mixes gain 1 with 0.25 into 0.625, so the right side gets 0.3125 and the
// left, panned half away, gets half of that.
TEST_F(AudioPlaybackTest, ThreeDimensionalSourcesFadeWithDistanceAndPanToTheListenersSides)
{
    struct Case {
        const char* label;
        AudioRolloffMode rolloff;
        float spatialBlend;
        Vector3 position;
        float listenerYaw;
        float left, right;
    };
    // Listener at the origin looking along +Z; minDistance 1, maxDistance 10; the tone is 0.5.
    const Case cases[] = {
        {"ahead, inverse distance", AudioRolloffMode::Logarithmic, 1.0f, {0, 0, 2}, 0, 0.25f, 0.25f},
        {"right", AudioRolloffMode::Logarithmic, 1.0f, {4, 0, 0}, 0, 0.0f, 0.125f},
        {"left beyond max distance", AudioRolloffMode::Logarithmic, 1.0f, {-20, 0, 0}, 0, 0.05f, 0.0f},
        {"inside min distance", AudioRolloffMode::Logarithmic, 1.0f, {0, 0, 0.5f}, 0, 0.5f, 0.5f},
        {"linear half way", AudioRolloffMode::Linear, 1.0f, {0, 0, 5.5f}, 0, 0.25f, 0.25f},
        {"linear beyond max", AudioRolloffMode::Linear, 1.0f, {0, 0, 20}, 0, 0.0f, 0.0f},
        {"half 3D", AudioRolloffMode::Logarithmic, 0.5f, {4, 0, 0}, 0, 0.15625f, 0.3125f},
        {"flat 2D ignores place", AudioRolloffMode::Logarithmic, 0.0f, {40, 0, 0}, 0, 0.5f, 0.5f},
        {"listener turned round", AudioRolloffMode::Logarithmic, 1.0f, {4, 0, 0}, 180, 0.125f, 0.0f},
    };
    speaker->spatialBlend = 1.0f;
    speaker->minDistance = 1.0f;
    speaker->maxDistance = 10.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        speaker->rolloffMode = c.rolloff;
        speaker->spatialBlend = c.spatialBlend;
        speaker->transform().SetPosition(c.position);
        ears->transform().SetEulerAngles({0.0f, c.listenerYaw, 0.0f});
        // Capture restarts for each case, so frame 0 belongs to the tick below and not to the
        // first case.
        device->StartCapture();
        speaker->Play();
        runtime.Tick();
        EXPECT_NEAR(Left(0), c.left, 1e-5f);
        EXPECT_NEAR(Right(0), c.right, 1e-5f);
    }
}

// The playback rate is measured, not read: the clip time gained in one tick is divided by the real
// length of a tick. A rate of 2 gains 1600 frames where 800 were mixed.
TEST_F(AudioPlaybackTest, PitchAndTheDopplerShiftSetThePlaybackRate)
{
    struct Case {
        float pitch;
        float dopplerLevel;
        float rate;
    };
    // Closing in at a tenth of the speed of sound raises the pitch by 343 / (343 - 34.3).
    const Case cases[] = {{2.0f, 0.0f, 2.0f}, {1.0f, 0.0f, 1.0f}, {1.0f, 1.0f, 1.0f / 0.9f}, {1.0f, 0.5f, 1.0f + 0.5f / 9.0f}};
    speaker->spatialBlend = 1.0f;
    speaker->clip = Flat(0.5f, kRate); // long enough for any rate here
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dopplerLevel);
        speaker->pitch = c.pitch;
        speaker->dopplerLevel = c.dopplerLevel;
        speaker->transform().SetPosition({0.0f, 0.0f, 20.0f});
        speaker->Play();
        runtime.Tick();
        // Read only after a first tick, so the jump back to the starting distance stays out of the
        // measured interval.
        const float before = speaker->time();
        // The listener stands at the origin, so a smaller z brings the source nearer. Covering
        // 34.3 / 60 units in a tick of 1 / 60 s makes 34.3 units a second.
        speaker->transform().SetPosition({0.0f, 0.0f, 20.0f - 34.3f / 60.0f});
        runtime.Tick();
        EXPECT_NEAR((speaker->time() - before) / (static_cast<float>(kFramesPerTick) / kRate), c.rate, 1e-3f);
    }
}

// Loudness and progress are checked apart. Mute, zero output for want of a listener and lower
// volumes leave the voice running, so it is heard again further on; a master pause keeps its
// position at zero. Under all five settings the source still reports that it is playing.
TEST_F(AudioPlaybackTest, MuteVolumeAndPauseShapeWhatIsHeardButOnlyPauseHoldsTheVoices)
{
    struct Case {
        const char* label;
        std::function<void(AudioSource&, AudioListener&)> set;
        float heard;
        bool advances;
    };
    const Case cases[] = {
        {"mute", [](AudioSource& source, AudioListener&) { source.mute = true; }, 0.0f, true},
        {"source volume", [](AudioSource& source, AudioListener&) { source.volume = 0.5f; }, 0.25f, true},
        {"master volume", [](AudioSource&, AudioListener&) { AudioListener::volume = 0.5f; }, 0.25f, true},
        {"master pause", [](AudioSource&, AudioListener&) { AudioListener::pause = true; }, 0.0f, false},
        {"no listener", [](AudioSource&, AudioListener& listener) { listener.SetEnabled(false); }, 0.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case changes one setting and leaves it changed, so everything is put back first.
        // Otherwise the mute of the first case would silence the rest.
        speaker->mute = false;
        speaker->volume = 1.0f;
        AudioListener::volume = 1.0f;
        AudioListener::pause = false;
        ears->SetEnabled(true);
        c.set(*speaker, *ears);
        device->StartCapture();
        speaker->Play();
        runtime.Tick();
        ExpectFrames(0, kFramesPerTick, c.heard);
        EXPECT_EQ(speaker->time() > 0.0f, c.advances);
        EXPECT_TRUE(speaker->isPlaying());
    }
}

TEST_F(AudioPlaybackTest, ContentConfiguresSourcesAndRejectsBadFieldsByName)
{
    RegisterEngineComponents();
    Resources::SetRoot(FIRELINE_CONTENT_DIR);
    // Builds one object from a scene description and returns an empty string on success or the
    // error's text. The fields are pasted in as raw JSON after a comma, so they must be valid
    // members and not empty.
    const auto build = [](const std::string& fields) {
        LoadContext context("Scenes/Inline.json");
        ObjectBuilder builder(context, ObjectBuilder::Paths::FromSceneRoots);
        const JsonValue description = JsonReader::Parse(
            R"({ "name": "Radio", "components": [ { "type": "AudioSource", )" + fields + " } ] }", context.source());
        try {
            GameObject& object = builder.Build(description, nullptr);
            // References are resolved after the object is built and before it is activated, so a
            // source that plays on waking already has its clip.
            builder.ResolveReferences();
            builder.Activate();
            return std::string(object.GetComponent<AudioSource>() ? "" : "no source");
        } catch (const JsonError& error) {
            // A failed build is discarded before the message is returned, so a half-made object
            // doesn't stay behind for the next call.
            builder.Discard();
            return std::string(error.what());
        }
    };
    EXPECT_EQ(build(R"("clip": "Music/Sound_Button", "loop": true, "spatialBlend": 1, "rolloffMode": "Linear",
                       "minDistance": 2, "maxDistance": 30, "priority": 10, "volume": 0.8)"),
              "");
    auto* radio = GameObject::Find("Radio")->GetComponent<AudioSource>();
    ASSERT_NE(radio->clip, nullptr);
    EXPECT_EQ(radio->clip->name(), "Sound_Button");
    EXPECT_EQ(radio->rolloffMode, AudioRolloffMode::Linear);
    EXPECT_FLOAT_EQ(radio->maxDistance, 30.0f);
    // The fields above don't mention playing, so this comes from the component's default.
    EXPECT_TRUE(radio->isPlaying()); // playOnAwake

    // The message must name the offending field, so that whoever edits the content can find it.
    EXPECT_NE(build(R"("rolloffMode": "Cubic")").find("field 'rolloffMode'"), std::string::npos);
    EXPECT_NE(build(R"("clip": "Music/Nothing")").find("field 'clip': no usable sound at 'Music/Nothing'"), std::string::npos);
}

// Moving on without sound must leave the clock and every voice exactly where mixing would:
// rates that are no whole step, loops, scheduled starts, sounds ending inside a block, a held
// voice, and long sounds whose positions run through many powers of two.
TEST(AudioMixerTest, AdvancingLeavesTheClockAndEveryVoiceWhereMixingWould)
{
    AudioMixer mixed, advanced;
    const auto clip = std::make_shared<const AudioClip>("odd rate", 2, 44100, std::vector<float>(2 * 1500, 0.2f));
    const auto song = std::make_shared<const AudioClip>("long", 1, 22050, std::vector<float>(22050 * 9, 0.1f));
    // The clip member is a reference, so the table copies no shared pointer. It relies on clip and
    // song living as long as the table does.
    const struct {
        const std::shared_ptr<const AudioClip>& clip;
        float pitch;
        bool loop;
        std::uint64_t startFrame;
        double offsetSeconds;
    } cases[] = {{clip, 1.0f, false, 0, 0.0},   {clip, 1.37f, true, 0, 0.01}, {clip, 0.61f, false, 500, 0.0},
                 {clip, 2.3f, true, 900, 0.02}, {song, 1.0f, false, 0, 0.0},  {song, 0.73f, true, 0, 8.9},
                 {song, 2.0f, false, 37, 0.0},  {song, 0.0f, false, 0, 1.5},  {song, 3.1f, true, 0, 0.0}};
    // Each pair holds the id from the mixing mixer first and the id from the advancing one second.
    // An id is only ever handed back to the mixer that gave it out.
    std::vector<std::pair<AudioMixer::VoiceId, AudioMixer::VoiceId>> voices;
    for (const auto& voice : cases) {
        AudioMixer::VoiceSettings settings;
        settings.pitch = voice.pitch;
        settings.loop = voice.loop;
        voices.emplace_back(mixed.Play(voice.clip, settings, voice.startFrame, voice.offsetSeconds),
                            advanced.Play(voice.clip, settings, voice.startFrame, voice.offsetSeconds));
    }
    std::vector<float> out(2 * kFramesPerTick);
    // 600 ticks are ten seconds, enough for the nine-second song at pitch 1 to end on the way. The
    // short clip lasts about 1633 mixed frames, so it ends inside the third block and not on its
    // edge.
    for (int tick = 0; tick < 600; ++tick) {
        mixed.Mix(out.data(), kFramesPerTick);
        advanced.Advance(kFramesPerTick);
        ASSERT_EQ(mixed.clock(), advanced.clock());
        for (std::size_t i = 0; i < voices.size(); ++i) {
            const auto [a, b] = voices[i];
            ASSERT_EQ(mixed.IsPlaying(a), advanced.IsPlaying(b)) << "voice " << i << ", tick " << tick;
            // Compared exactly, with no tolerance: a rounding difference of one step would grow
            // over the following ticks.
            ASSERT_EQ(mixed.Time(a), advanced.Time(b)) << "voice " << i << ", tick " << tick;
        }
    }
    EXPECT_FALSE(advanced.IsPlaying(voices[0].second)); // the plain one-shot ended on the way
    EXPECT_TRUE(advanced.IsPlaying(voices[1].second));
    EXPECT_FALSE(advanced.IsPlaying(voices[4].second)); // so did the long one, after nine seconds
    EXPECT_TRUE(advanced.IsPlaying(voices[7].second));  // held still by a pitch of zero
}

// A lower priority number means a more important sound. The default must therefore lie above 0 and
// not above 200, or one of the two attempts below would go the other way.
TEST(AudioMixerTest, AFullMixerGivesWayOnlyToMoreImportantSounds)
{
    AudioMixer mixer;
    const auto clip = Flat(0.1f, 100);
    AudioMixer::VoiceSettings normal;
    std::vector<AudioMixer::VoiceId> voices;
    for (int i = 0; i < AudioMixer::kMaxVoices; ++i) voices.push_back(mixer.Play(clip, normal));
    EXPECT_EQ(mixer.playingVoices(), AudioMixer::kMaxVoices);

    AudioMixer::VoiceSettings minor = normal;
    minor.priority = 200;
    EXPECT_EQ(mixer.Play(clip, minor), AudioMixer::kNoVoice);
    AudioMixer::VoiceSettings major = normal;
    major.priority = 0;
    const AudioMixer::VoiceId stolen = mixer.Play(clip, major);
    EXPECT_NE(stolen, AudioMixer::kNoVoice);
    EXPECT_EQ(mixer.playingVoices(), AudioMixer::kMaxVoices);
    // The new voice took exactly one of the old places. Which of the equal voices gives way is
    // left open.
    EXPECT_EQ(std::count_if(voices.begin(), voices.end(), [&](auto id) { return mixer.IsPlaying(id); }),
              AudioMixer::kMaxVoices - 1);

    std::vector<float> out(200);
    mixer.Mix(out.data(), 100); // every voice plays to its end
    // Ended voices are released explicitly here before the count is checked and the minor sound
    // tries again; this time it finds room.
    mixer.ReleaseFinished();
    EXPECT_EQ(mixer.playingVoices(), 0);
    EXPECT_NE(mixer.Play(clip, minor), AudioMixer::kNoVoice);
    EXPECT_EQ(mixer.clock(), 100u);
}

// Passing means that neither thread crashes or hangs and that the clock counts each block once.
// Clip lengths run from 64 to 763 frames, so voices end both within a 256-frame block and after
// several.
TEST(AudioMixerTest, TheGameThreadMayStartAndStopVoicesWhileAnotherThreadMixes)
{
    AudioMixer mixer;
    constexpr int kBlocks = 2000;
    constexpr int kBlock = 256;
    std::thread audio([&mixer] {
        std::vector<float> out(2 * kBlock);
        for (int block = 0; block < kBlocks; ++block) mixer.Mix(out.data(), kBlock);
    });
    AudioMixer::VoiceSettings settings;
    for (int i = 0; i < 5000; ++i) {
        // Each clip is held only by the mixer once this loop lets go of it.
        const AudioMixer::VoiceId voice = mixer.Play(Flat(0.01f, 64 + i % 700), settings);
        settings.pan = static_cast<float>(i % 3) - 1.0f;
        // The other thread may have played this voice to its end by now, so the calls below must
        // put up with an id that is no longer playing.
        mixer.Apply(voice, settings);
        if (i % 3 == 0) mixer.Stop(voice);
        if (i % 7 == 0) mixer.ReleaseFinished();
    }
    // Joined before the clock is read, so the total is final: 2000 * 256 = 512000 frames. The
    // thread also uses the local mixer by reference and must be finished before this function
    // returns.
    audio.join();
    mixer.ReleaseFinished();
    EXPECT_EQ(mixer.clock(), static_cast<std::uint64_t>(kBlocks) * kBlock);
}

} // namespace
} // namespace engine
