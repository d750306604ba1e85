#include "support/GameContentTest.h"

#include "engine/core/Application.h"
#include "engine/store/KeyValueStore.h"
#include "game/match/HeadlessMatch.h"

#include <gtest/gtest.h>


namespace game::testing {
namespace {

// Batch mode leaves out what is only drawn or heard: the same seeded match must play out frame
// for frame as it does with everything worked out, on a zombie map and on a team battle.
class BatchModeTest : public GameContentTest<::testing::TestWithParam<HeadlessMatch::Options>> {
protected:
    static HeadlessMatch::Summary Play(bool batchMode)
    {
        engine::KeyValueStore::InstallShared(engine::KeyValueStore::OpenInMemory());
        HeadlessMatch::Options options = GetParam();
        options.batchMode = batchMode;
        return HeadlessMatch::Run(options);
    }
};

TEST_P(BatchModeTest, TheSameSeedPlaysTheSameMatchWithOrWithoutPicturesAndSounds)
{
    const HeadlessMatch::Summary full = Play(false);
    const HeadlessMatch::Summary batch = Play(true);
    EXPECT_FALSE(engine::Application::isBatchMode) << "the match leaves the setting as it found it";
    EXPECT_GT(full.kills, 0) << full.ToText();
    EXPECT_EQ(batch.frames, full.frames);
    EXPECT_EQ(batch.simSeconds, full.simSeconds);
    EXPECT_EQ(batch.result, full.result);
    EXPECT_EQ(batch.kills, full.kills);
    EXPECT_EQ(batch.headshots, full.headshots);
    EXPECT_EQ(batch.scores, full.scores);
    EXPECT_EQ(batch.playerDeaths, full.playerDeaths);
    EXPECT_EQ(batch.enemiesCreated, full.enemiesCreated);
    EXPECT_EQ(batch.enemyDeaths, full.enemyDeaths);
    EXPECT_EQ(batch.maxAlive, full.maxAlive);
}

HeadlessMatch::Options Match(const char* map, int level)
{
    HeadlessMatch::Options options;
    options.map = map;
    options.level = level;
    options.seed = 3;
    options.autoplay = true;
    options.maxSeconds = 120.0f;
    return options;
}

INSTANTIATE_TEST_SUITE_P(Maps, BatchModeTest, ::testing::Values(Match("NormalMap0", 19), Match("level1", 0)),
                         [](const ::testing::TestParamInfo<HeadlessMatch::Options>& param) {
                             return param.param.map;
                         });

} // namespace
} // namespace game::testing
