// The start of a run. "Splash" holds the persistent objects itself; any other
// first scene (a tool or a test starting at "Map" or a level) gets them from
// the shared piece first, so the game manager, the progress store and the
// sound manager exist wherever play begins.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace garden {

class Engine;

// The piece holding the persistent objects, relative to the scenes folder.
inline constexpr std::string_view kPersistentPiece = "pieces/Persistent.json";

// Creates the objects of the persistent piece in the persistent scene, with
// their creation hooks run at once; does nothing when a game manager is live
// already. Returns the load error naming the piece, if any.
std::optional<std::string> CreatePersistentObjects(Engine& engine);

// Creates the persistent objects unless `firstScene` is "Splash", then loads
// `firstScene` (taking effect at the end of the first frame). Returns the
// first error, if any.
std::optional<std::string> BootstrapGame(Engine& engine, std::string_view firstScene);

}  // namespace garden
