#pragma once
// The contributor tools, tests and fuzz targets run from the build tree and
// read the data of the source tree they were built from. The game itself
// never does: it finds its data from its own executable (platform/desktop/data_dir.h).
#include <string>

namespace source_tree {

// The content the game ships, in the source tree.
inline std::string ContentDir() { return LIFESIM_SOURCE_DIR "/content"; }

#ifdef LIFESIM_BUILD_ASSETS_DIR
// The pictures and sounds the build generated.
inline std::string AssetsDir() { return LIFESIM_BUILD_ASSETS_DIR; }
#endif

}  // namespace source_tree
