// How the window's surfaces reach a Wayland compositor.
#pragma once

#include <string>

namespace sloperwin {

// The name of the program's own client-buffer integration for Qt's Wayland
// platform: windows in shared-memory buffers, drawn by the raster engine,
// with the window decorations Qt draws for a compositor that leaves them to
// the client. OpenGL, which the program never uses, is set up only if
// something asks for it (then through Qt's "wayland-egl").
inline constexpr const char kSharedMemoryBuffers[] = "sloperwin-shm";

// Lets the program's windows start under Wayland without the OpenGL driver
// that Qt's default client-buffer integration loads and sets up (Mesa's, or
// the graphics card's), which the window never draws with. Call it after
// the Qt application is created and before its first window: on Qt's
// "wayland" platform it loads the program's module that holds the
// integration kSharedMemoryBuffers (installed in the program's private
// library folder; a copy beside the program comes first), makes the
// integration known to Qt and names it in QT_WAYLAND_CLIENT_BUFFER_INTEGRATION,
// which Qt reads when the first window needs it and which processes started
// by the program inherit.
// Returns true when it did so; false, changing nothing, when there is no Qt
// application or its platform is not "wayland" (nothing is loaded then),
// when that variable already names an integration (the user's choice
// wins), when the Qt libraries at run time are not the version the program
// was built with (the integration plugs into Qt's own Wayland classes),
// when the module is missing or cannot be loaded (Qt's default integration
// serves, and nothing is printed), or in a build without it.
// Example: on the "wayland" platform with QT_WAYLAND_CLIENT_BUFFER_INTEGRATION
// unset it returns true and the variable reads "sloperwin-shm"; with it set
// to "wayland-egl", or on the "offscreen" platform, it returns false and
// the variable is as it was.
bool preferSharedMemoryBuffers() noexcept;

// The two steps of preferSharedMemoryBuffers that find and load the module,
// in builds that have it (SLOPERWIN_WAYLAND_BUFFERS).
namespace wayland_module {

// The module's file for the program at `programPath` (absolute): beside the
// program when a file of the module's name is there (the build tree puts a
// copy beside each program that loads it, so that a program built there
// never loads the installed module of another build), else the installed
// one, which is also the answer for a path without a folder (empty, when
// the program's own path cannot be read).
// Example: "/usr/bin/sloperwin", with no module in /usr/bin, gives
// "/usr/lib/x86_64-linux-gnu/sloperwin/sloperwin-wayland-buffers.so".
std::string pathFor(const std::string& programPath);

// Loads the module at `path` and registers its integration with Qt; false,
// printing nothing, when the file is missing or cannot be loaded, has no
// entry point, or refuses (a module of another version, or another Qt's).
// The module stays loaded: Qt keeps the plugin it registered.
// Example: load("/nonexistent.so") is false.
bool load(const std::string& path) noexcept;

}  // namespace wayland_module

}  // namespace sloperwin
