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

std::string programPath() {
  char exe[4096];
  const ssize_t length = readlink("/proc/self/exe", exe, sizeof exe);
  if (length <= 0 || static_cast<size_t>(length) >= sizeof exe) return {};
  return std::string(exe, static_cast<size_t>(length));
}

}  // namespace

namespace wayland_module {

std::string pathFor(const std::string& programPath) {
  const size_t slash = programPath.rfind('/');
  if (slash != std::string::npos) {
    const std::string beside = programPath.substr(0, slash + 1) + SLOPERWIN_WAYLAND_BUFFERS_MODULE;
    if (access(beside.c_str(), F_OK) == 0) return beside;
  }
  return SLOPERWIN_WAYLAND_BUFFERS_DIR "/" SLOPERWIN_WAYLAND_BUFFERS_MODULE;
}

bool load(const std::string& path) noexcept {
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    dlerror();  // nothing is reported: Qt's default integration serves
    return false;
  }
  const auto registerIntegration =
      reinterpret_cast<wayland::RegisterFunction>(dlsym(module, wayland::kRegisterFunction));
  return registerIntegration != nullptr && registerIntegration(SLOPER_VERSION);
}

}  // namespace wayland_module

bool preferSharedMemoryBuffers() noexcept {
  try {
    // Qt's other Wayland platforms ("wayland-egl" and the like) choose
    // their integration themselves.
    if (QGuiApplication::platformName() != QLatin1String("wayland")) return false;
    // Qt reads an empty value as none.
    if (!qEnvironmentVariableIsEmpty(kVariable)) return false;
    if (std::strcmp(qVersion(), QT_VERSION_STR) != 0) return false;
    // GCOVR_EXCL_BR_START: the guard's abort path
    static const bool loaded = wayland_module::load(wayland_module::pathFor(programPath()));
    // GCOVR_EXCL_BR_STOP
    // Qt's Wayland event thread runs already: qputenv takes the lock that
    // Qt's own reading of the environment takes.
    return loaded && qputenv(kVariable, kSharedMemoryBuffers);
  } catch (...) {  // GCOVR_EXCL_START: only a failed allocation throws in there
    return false;
  }
  // GCOVR_EXCL_STOP
}

}  // namespace sloperwin

#else  // no Wayland client library of a known version in this build

namespace sloperwin {

bool preferSharedMemoryBuffers() noexcept { return false; }

}  // namespace sloperwin

#endif
