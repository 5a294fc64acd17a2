#pragma once
// The content the game cannot run without, checked before the first scene:
// the input map and the templates the game makes on demand later (the ad
// manager, the sound manager). A broken one would otherwise leave a game
// without controls or without the manager, with one log line.
#include <string>

namespace wh {

class World;

// True when every such file loads; otherwise `error` is the loader's one
// message, naming the file and where in it.
bool check_required_content(World& world, std::string& error);

}  // namespace wh
