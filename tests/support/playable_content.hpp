#pragma once
// A content folder of the test's own in which every story level and tour of
// the gameplay scene holds content: the game's content linked in, with a
// gameplay scene file whose level roots each hold one object. For the tests
// of the menus, which would otherwise see only the levels built so far.
#include <filesystem>

namespace wh::test {

// Made once per test process in a temporary folder, removed at its exit.
const std::filesystem::path& content_with_every_level_playable();

}  // namespace wh::test
