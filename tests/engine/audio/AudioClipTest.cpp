/*
 * Checks the two sources of an AudioClip: recipes, which are JSON descriptions synthesised into
 * samples, and WAV recordings read from disk. Recipe tests parse text and examine the samples
 * directly, at a low sample rate where positions can be worked out by hand. Recording tests
 * assemble files in memory, write them to a scratch content root and load them by resource path.
 * Loaded clips are cached by path, so those tests empty the cache around each test and between
 * files of the same name. Broken recipes throw, while broken recordings are logged and give no
 * clip.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"
#include "engine/data/JsonError.h"
#include "engine/data/Resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace engine {
namespace {

// The largest distance from zero over the samples of the clip, whatever their sign or channel; 0
// for a clip without samples.
float Peak(const AudioClip& clip)
{
    float peak = 0.0f;
    for (float sample : clip.data()) peak = std::max(peak, std::fabs(sample));
    return peak;
}

TEST(SoundRecipeTest, EveryShippedRecipeSynthesisesToItsLengthWithinRangeAndTheSameEveryTime)
{
    // This is the game's own content and not the test content, so a new or changed recipe there is
    // covered without touching this test.
    Resources::SetRoot(FIRELINE_CONTENT_DIR);
    const auto recipes = Resources::List("Music", ".json");
    // Known names are looked for first, because an empty listing would let the loop below pass
    // without checking anything. Listed paths come without their extension.
    for (const char* expected : {"Music/Sound_Button", "Music/Sound_HeadShoot", "Music/Sound_GetCoin",
                                 "Music/Music_MainInterface", "Music/Music_InGame"})
        EXPECT_NE(std::find(recipes.begin(), recipes.end(), expected), recipes.end()) << expected;
    for (const std::string& path : recipes) {
        SCOPED_TRACE(path);
        const std::string text = *Resources::ReadText(path + ".json");
        const SoundRecipe recipe = SoundRecipe::Parse(text, path + ".json");
        const AudioClip clip = recipe.Synthesize("clip");
        EXPECT_EQ(clip.channels(), 1);
        // A clip holds a whole number of samples, so its length may miss the recipe's duration by
        // up to one sample.
        EXPECT_NEAR(clip.length(), recipe.duration, 1.0f / clip.frequency());
        const float peak = Peak(clip);
        EXPECT_GT(peak, 0.05f); // audible
        EXPECT_LE(peak, 1.0f);
        // Parsed and synthesised anew, then compared sample for sample, so noise may depend only
        // on the recipe and not on a generator that runs on between clips.
        EXPECT_EQ(SoundRecipe::Parse(text, path + ".json").Synthesize("again").data(), clip.data());
    }
}

TEST(SoundRecipeTest, WavesSweepsEnvelopesAndSeedsShapeTheSamples)
{
    // At 8 kHz a 1 kHz tone has eight samples per cycle, so the wave's shape is exact.
    const auto synth = [](const std::string& layer, float duration = 0.01f) {
        // The layer is inserted as raw JSON. The default duration is written as 0.010000, which at
        // 8000 samples a second makes 80 samples.
        return SoundRecipe::Parse(R"({ "duration": )" + std::to_string(duration) +
                                      R"(, "sampleRate": 8000, "layers": [ )" + layer + " ] }",
                                  "Music/Test.json")
            .Synthesize("test");
    };
    const AudioClip sine = synth(R"({ "wave": "sine", "frequency": 1000, "gain": 0.5 })");
    EXPECT_EQ(sine.samples(), 80);
    EXPECT_NEAR(sine.Sample(0, 0), 0.0f, 1e-6f);
    // Sample 2 of 8 is a quarter of the cycle, where the sine peaks at the gain of 0.5; sample 6
    // is three quarters, the lowest point.
    EXPECT_NEAR(sine.Sample(2, 0), 0.5f, 1e-6f);
    EXPECT_NEAR(sine.Sample(6, 0), -0.5f, 1e-6f);

    const AudioClip square = synth(R"({ "wave": "square", "frequency": 1000, "start": 0.005 })");
    // A start of 0.005 s is sample 40 at 8 kHz. The wave begins its cycle there, so half a cycle
    // later, at sample 44, it has turned negative.
    EXPECT_EQ(square.Sample(39, 0), 0.0f); // silent before its start
    EXPECT_EQ(square.Sample(40, 0), 1.0f);
    EXPECT_EQ(square.Sample(44, 0), -1.0f);

    // A linear attack over 10 ms reaches half way at 5 ms; the release ends at silence.
    const AudioClip shaped =
        synth(R"({ "wave": "square", "frequency": 100, "envelope": { "attack": 0.01, "release": 0.01 } })", 0.05f);
    // The attack covers 80 samples, so sample 40 has a level of 40/80. The sign is dropped because
    // a 100 Hz square changes it every 40 samples.
    EXPECT_NEAR(std::fabs(shaped.Sample(40, 0)), 0.5f, 1e-4f);
    EXPECT_NEAR(std::fabs(shaped.Sample(80, 0)), 1.0f, 1e-4f);
    // The clip has 400 samples and the release takes the last 80. Sample 399 is one step before
    // the end, so 1/80 of the level is left.
    EXPECT_NEAR(std::fabs(shaped.Sample(399, 0)), 1.0f / 80.0f, 1e-3f);

    // An octave sweep: the second half holds more cycles than the first.
    const auto crossings = [](const AudioClip& clip, int from, int to) {
        int count = 0;
        // Adds one wherever neighbouring samples differ in sign; a sample of exactly zero counts
        // as not negative.
        for (int i = from + 1; i < to; ++i) count += (clip.Sample(i - 1, 0) < 0.0f) != (clip.Sample(i, 0) < 0.0f);
        return count;
    };
    const AudioClip sweep = synth(R"({ "wave": "saw", "frequency": 200, "sweepTo": 800 })", 0.1f);
    // The clip has 800 samples, split at 400. The later half needs more than one and a half times
    // the crossings of the earlier one; a steady tone would give about equal counts.
    EXPECT_GT(crossings(sweep, 400, 800), crossings(sweep, 0, 400) * 3 / 2);

    const AudioClip noise = synth(R"({ "wave": "noise" })");
    // Neither recipe names a seed, so both must fall back on the same one. Only the explicit seed
    // further down may change the noise.
    EXPECT_EQ(noise.data(), synth(R"({ "wave": "noise" })").data());
    const AudioClip otherSeed =
        SoundRecipe::Parse(R"({ "duration": 0.01, "sampleRate": 8000, "seed": 99, "layers": [ { "wave": "noise" } ] })",
                           "Music/Test.json")
            .Synthesize("test");
    EXPECT_NE(noise.data(), otherSeed.data());

    const AudioClip filtered = synth(R"({ "wave": "noise", "lowPass": 200 })");
    // Noise jumps from sample to sample, and a low-pass filter at 200 Hz smooths the jumps, which
    // lowers the peak.
    EXPECT_LT(Peak(filtered), Peak(noise));
}

TEST(SoundRecipeTest, BrokenRecipesNameTheFileAndTheField)
{
    struct Case {
        const char* text;
        const char* fragment;
    };
    // The first text lacks its closing brackets, so the error gives a line and not a field. A
    // start of 2 lies beyond the one second the recipe lasts. A sine needs a frequency, in the
    // layer or in each note, while noise does without.
    const Case cases[] = {
        {R"({ "duration": 1, "layers": [ { "wave": "sine", "frequency": 440 } )", "Music/Bad.json:1:"},
        {R"({ "layers": [ { "wave": "sine", "frequency": 440 } ] })", "field 'duration': is required"},
        {R"({ "duration": 1, "layers": [] })", "field 'layers'"},
        {R"({ "duration": 1, "layers": [ { "wave": "organ", "frequency": 440 } ] })", "field 'layers[0].wave'"},
        {R"({ "duration": 1, "layers": [ { "wave": "sine" } ] })", "field 'layers[0].frequency': is required"},
        {R"({ "duration": 1, "layers": [ { "wave": "sine", "frequency": 440, "gain": -1 } ] })",
         "field 'layers[0].gain': -1 is outside"},
        {R"({ "duration": 1, "layers": [ { "wave": "sine", "frequency": 440, "start": 2 } ] })", "field 'layers[0].start'"},
        {R"({ "duration": 1, "layers": [ { "wave": "sine", "frequency": 440, "volume": 1 } ] })",
         "field 'layers[0].volume': unknown field"},
        {R"({ "duration": 1, "layers": [ { "wave": "sine", "frequency": 440, "envelope": { "sustain": 2 } } ] })",
         "field 'layers[0].envelope.sustain'"},
        {R"({ "duration": 1, "layers": [ { "wave": "sine", "notes": [ { "at": 0, "length": 0.1 } ] } ] })",
         "field 'layers[0].notes[0].frequency': is required"},
        {R"({ "duration": 1, "sampleRate": 22050.5, "layers": [ { "wave": "noise" } ] })", "field 'sampleRate'"},
        {R"({ "duration": 1, "seed": -3, "layers": [ { "wave": "noise" } ] })", "field 'seed'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            SoundRecipe::Parse(c.text, "Music/Bad.json");
            // Reached only when parsing throws nothing. The failure is not fatal, so the other
            // cases are still tried.
            ADD_FAILURE() << "accepted";
        } catch (const JsonError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find("Music/Bad.json"), std::string::npos) << message;
            EXPECT_NE(message.find(c.fragment), std::string::npos) << message;
        }
    }
}

// Writes recordings byte by byte, independently of the reader.
class WavBuilder {
public:
    // The size field counts the body alone, without the padding byte. The body "odd" is stored
    // with size 3 but takes up 4 bytes, so a reader must skip the extra one to find the next
    // chunk.
    WavBuilder& Chunk(const std::string& id, const std::string& body)
    {
        chunks_ += id;
        U32(chunks_, static_cast<std::uint32_t>(body.size()));
        chunks_ += body;
        if (body.size() % 2) chunks_ += '\0';
        return *this;
    }
    // The byte rate and frame size are derived from the arguments: 2 channels of 16 bits at 22050
    // Hz give 88200 bytes a second and 4 bytes a frame. Values a reader should refuse are written
    // as given.
    WavBuilder& Format(int encoding, int channels, int rate, int bits)
    {
        std::string body;
        U16(body, encoding);
        U16(body, channels);
        U32(body, static_cast<std::uint32_t>(rate));
        U32(body, static_cast<std::uint32_t>(rate * channels * bits / 8));
        U16(body, channels * bits / 8);
        U16(body, bits);
        return Chunk("fmt ", body);
    }
    // Samples are always written as 16 bits, whatever Format announced, with channels interleaved.
    // The cast keeps the bit pattern, so -32768 is stored as the bytes 00 80.
    WavBuilder& Samples(const std::vector<std::int16_t>& samples)
    {
        std::string body;
        for (std::int16_t sample : samples) U16(body, static_cast<std::uint16_t>(sample));
        return Chunk("data", body);
    }
    std::string Bytes() const
    {
        std::string file = "RIFF";
        // The size in the file header also counts the 4 letters of WAVE, but not RIFF or the size
        // field itself.
        U32(file, static_cast<std::uint32_t>(chunks_.size() + 4));
        return file + "WAVE" + chunks_;
    }

    // Writes the low byte first by shifting, so the result does not depend on the byte order of
    // the machine.
    static void U16(std::string& out, int value)
    {
        out += static_cast<char>(value & 0xff);
        out += static_cast<char>((value >> 8) & 0xff);
    }
    static void U32(std::string& out, std::uint32_t value)
    {
        for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((value >> shift) & 0xff);
    }

private:
    std::string chunks_;
};

class WavLoadingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(scratch / "Music");
        Resources::SetRoot(scratch);
        // A clip cached under the same path by an earlier test would otherwise be returned in
        // place of the file written here.
        AudioClip::ClearCache();
    }
    void TearDown() override
    {
        AudioClip::ClearCache();
        std::filesystem::remove_all(scratch);
    }
    void Write(const std::string& name, const std::string& bytes)
    {
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before a test loads it.
        std::ofstream(scratch / "Music" / name, std::ios::binary) << bytes;
    }

    // The test's name is part of the folder, which keeps the tests of this fixture apart when they
    // run at the same time. It is available here because the fixture is constructed while its test
    // is the current one.
    std::filesystem::path scratch = std::filesystem::temp_directory_path() /
                                    ("fireline-wav-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
};

TEST_F(WavLoadingTest, AStereoRecordingLoadsByResourcePathSkippingOtherChunksAndIsShared)
{
    // The six values form three frames of left and right: (0, 16384), (-32768, 32767) and (-16384,
    // 0). Divided by 32768, 16384 becomes 0.5 and -32768 becomes -1, while 32767 falls just short
    // of 1 and needs a tolerance.
    Write("Shot.wav", WavBuilder()
                          .Chunk("LIST", "odd") // padded to an even length
                          .Format(1, 2, 22050, 16)
                          .Samples({0, 16384, -32768, 32767, -16384, 0})
                          .Bytes());
    const auto clip = AudioClip::Load("Music/Shot");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "Shot");
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), 22050);
    EXPECT_EQ(clip->samples(), 3);
    EXPECT_FLOAT_EQ(clip->length(), 3.0f / 22050.0f);
    EXPECT_FLOAT_EQ(clip->Sample(0, 1), 0.5f);
    EXPECT_FLOAT_EQ(clip->Sample(1, 0), -1.0f);
    EXPECT_NEAR(clip->Sample(1, 1), 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(clip->Sample(2, 0), -0.5f);
    EXPECT_EQ(AudioClip::Load("Music/Shot"), clip);
}

TEST_F(WavLoadingTest, ARecipeIsPreferredToARecordingOfTheSameName)
{
    Write("Beep.wav", WavBuilder().Format(1, 1, 8000, 16).Samples({1, 2}).Bytes());
    Write("Beep.json", R"({ "duration": 0.5, "layers": [ { "wave": "sine", "frequency": 440 } ] })");
    const auto clip = AudioClip::Load("Music/Beep");
    ASSERT_NE(clip, nullptr);
    // The recording says 8000 Hz and the recipe names no rate, so 44100, the recipe's default,
    // shows which of the two was loaded.
    EXPECT_EQ(clip->frequency(), 44100);
}

TEST_F(WavLoadingTest, BrokenRecordingsAreReportedWithTheFileAndGiveNoClip)
{
    struct Case {
        const char* label;
        std::string bytes;
        const char* reason;
    };
    // A valid recording, from which the last case cuts one sample while its data chunk still
    // announces 6 bytes.
    const std::string header = WavBuilder().Format(1, 1, 8000, 16).Samples({1, 2, 3}).Bytes();
    // Each file has one flaw, and the reason is the part of the logged message that tells it from
    // the others. Half a frame is three samples for two channels: 6 bytes, where a frame takes 4.
    const Case cases[] = {
        {"empty", "", "not a RIFF/WAVE file"},
        {"another format", "RIFF\x04\0\0\0AVI ", "not a RIFF/WAVE file"},
        {"compressed", WavBuilder().Format(3, 1, 8000, 32).Samples({1, 2}).Bytes(), "is not PCM"},
        {"8-bit", WavBuilder().Format(1, 1, 8000, 8).Samples({1}).Bytes(), "8-bit samples"},
        {"surround", WavBuilder().Format(1, 6, 8000, 16).Samples({1, 2, 3, 4, 5, 6}).Bytes(), "6 channels"},
        {"no rate", WavBuilder().Format(1, 1, 0, 16).Samples({1}).Bytes(), "sample rate 0"},
        {"no data", WavBuilder().Format(1, 1, 8000, 16).Bytes(), "no data chunk"},
        {"no format", WavBuilder().Samples({1}).Bytes(), "no format chunk"},
        {"half a frame", WavBuilder().Format(1, 2, 8000, 16).Samples({1, 2, 3}).Bytes(), "whole sample frames"},
        {"cut short", header.substr(0, header.size() - 2), "runs past the end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Write("Bad.wav", c.bytes);
        // The cases share one path, so the cache is emptied to make the load read the bytes just
        // written.
        AudioClip::ClearCache();
        // A new capture for each case, so a message from an earlier file cannot satisfy the
        // checks.
        LogCapture log;
        EXPECT_EQ(AudioClip::Load("Music/Bad"), nullptr);
        // The first error is printed on failure; the test for an empty list keeps the index valid
        // when nothing was logged.
        EXPECT_TRUE(log.Contains("Music/Bad.wav")) << (log.errors().empty() ? "" : log.errors()[0]);
        EXPECT_TRUE(log.Contains(c.reason)) << (log.errors().empty() ? "" : log.errors()[0]);
    }
    LogCapture log;
    EXPECT_EQ(AudioClip::Load("Music/Missing"), nullptr);
    EXPECT_TRUE(log.Contains("no sound at 'Music/Missing'"));
}

} // namespace
} // namespace engine
