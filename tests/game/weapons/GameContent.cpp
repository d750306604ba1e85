#include "engine/data/Resources.h"

#include <gtest/gtest.h>

namespace {

// The catalogue, talent and equipment tables load once per process, on first use, from the
// content root of that moment. Every test of this program plays with the game's own tables, so
// the root is the game's content from the start, whichever test happens to load them first.
class GameContent : public ::testing::Environment {
public:
    void SetUp() override { engine::Resources::SetRoot(FIRELINE_CONTENT_DIR); }
};

const ::testing::Environment* const gameContent = ::testing::AddGlobalTestEnvironment(new GameContent);

} // namespace
