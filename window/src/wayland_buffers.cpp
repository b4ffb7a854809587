#include "sloperwin/wayland_buffers.h"

#ifdef SLOPERWIN_WAYLAND_BUFFERS

#include <QGuiApplication>

#include <dlfcn.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "wayland_buffers_module.h"

namespace sloperwin {

namespace {

constexpr char kVariable[] = "QT_WAYLAND_CLIENT_BUFFER_INTEGRATION";

// The module's path: beside the running program when a module is there
// (the build tree puts a copy beside each program that loads it, so that a
// program built there never loads the installed module of another build),
// else where it is installed. Empty when the program's own path is unknown
// and nothing is installed.
std::string modulePath() {
  char exe[4096];
  const ssize_t length = readlink("/proc/self/exe", exe, sizeof exe);
  if (length > 0 && static_cast<size_t>(length) < sizeof exe) {
    std::string beside(exe, static_cast<size_t>(length));
    beside.erase(beside.rfind('/') + 1);
    beside += SLOPERWIN_WAYLAND_BUFFERS_MODULE;
    if (access(beside.c_str(), F_OK) == 0) return beside;
  }
  return SLOPERWIN_WAYLAND_BUFFERS_DIR "/" SLOPERWIN_WAYLAND_BUFFERS_MODULE;
}

// Loads the module and registers its integration with Qt; false when the
// module is missing, cannot be loaded or refuses (another version's). The
// module stays loaded: Qt keeps the plugin it registered.
bool loadModule() {
  void* module = dlopen(modulePath().c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    dlerror();  // nothing is reported: Qt's default integration serves
    return false;
  }
  const auto registerIntegration =
      reinterpret_cast<wayland::RegisterFunction>(dlsym(module, wayland::kRegisterFunction));
  return registerIntegration != nullptr && registerIntegration(SLOPER_VERSION);
}

}  // namespace

bool preferSharedMemoryBuffers() noexcept {
  try {
    // Qt's other Wayland platforms ("wayland-egl" and the like) choose
    // their integration themselves.
    if (QGuiApplication::platformName() != QLatin1String("wayland")) return false;
    // Qt reads an empty value as none.
    if (!qEnvironmentVariableIsEmpty(kVariable)) return false;
    if (std::strcmp(qVersion(), QT_VERSION_STR) != 0) return false;
    static const bool loaded = loadModule();
    // Qt's Wayland event thread runs already: qputenv takes the lock that
    // Qt's own reading of the environment takes.
    return loaded && qputenv(kVariable, kSharedMemoryBuffers);
  } catch (...) {
    return false;
  }
}

}  // namespace sloperwin

#else  // no Wayland client library of a known version in this build

namespace sloperwin {

bool preferSharedMemoryBuffers() noexcept { return false; }

}  // namespace sloperwin

#endif
