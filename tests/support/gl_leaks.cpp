// Mesa's software rasteriser, its LLVM JIT and SDL keep allocations for the
// life of the process (driver caches); they are not ours to free, so the leak
// checker is told to ignore them. The driver libraries are pinned in memory:
// once unloaded at exit their frames have no module name to match.
#include <dlfcn.h>

#include <initializer_list>

extern "C" const char* __lsan_default_suppressions() {
  return "leak:swrast_dri.so\nleak:libEGL_mesa\nleak:libGLX_mesa\nleak:libglapi\n"
         "leak:libLLVM\nleak:libSDL2\nleak:libdrm\nleak:libexpat\nleak:libicuuc\n";
}

namespace {

const bool PINNED = [] {
  for (const char* lib : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "libEGL_mesa.so.0",
                          "libGLX_mesa.so.0", "libglapi.so.0"})
    dlopen(lib, RTLD_LAZY | RTLD_NODELETE);
  return true;
}();

}  // namespace
