// The module that holds the program's own client-buffer integration for
// Qt's Wayland platform (wayland_buffers.h), and the one function it
// exports, which preferSharedMemoryBuffers looks up after loading it.
#pragma once

#define SLOPERWIN_WAYLAND_BUFFERS_EXPORT __attribute__((visibility("default")))

namespace sloperwin::wayland {

// The exported function's name (C linkage) and type:
//   bool sloperwin_wayland_buffers_register(const char* programVersion) noexcept
// Makes the integration kSharedMemoryBuffers known to Qt, once per process.
// Returns false, registering nothing, when `programVersion` (the loading
// program's version, e.g. "1.0.0") is null or not the module's own version,
// or when the Qt libraries at run time are not the version the module was
// built with (the integration plugs into Qt's own Wayland classes); true
// when the integration is known to Qt, on every call after the first too.
// Example: a 1.0.0 module under the Qt it was built with returns true for
// "1.0.0" and false for "0.9.0".
inline constexpr char kRegisterFunction[] = "sloperwin_wayland_buffers_register";
using RegisterFunction = bool (*)(const char* programVersion) noexcept;

}  // namespace sloperwin::wayland
