// Mesa unloads its software GL driver at exit, before LeakSanitizer looks. What the driver still held then
// shows up as leaked from an unknown module, which no suppression can name. Keeping the driver loaded keeps
// that memory reachable, so sanitizer runs of the view tests report only our own leaks.
#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>

#include <initializer_list>

namespace {

const bool driverKept = [] {
    for (const char* path : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
                             "/usr/lib/aarch64-linux-gnu/dri/swrast_dri.so", "/usr/lib/dri/swrast_dri.so"}) {
        if (dlopen(path, RTLD_NOW | RTLD_NODELETE))
            return true;
    }
    return false;
}();

} // namespace
#endif
