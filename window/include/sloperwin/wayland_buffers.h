// How the window's surfaces reach a Wayland compositor.
#pragma once

namespace sloperwin {

// The name of the program's own client-buffer integration for Qt's Wayland
// platform: windows in shared-memory buffers, drawn by the raster engine,
// with the window decorations Qt draws for a compositor that leaves them to
// the client. OpenGL, which the program never uses, is set up only if
// something asks for it (then through Qt's "wayland-egl").
inline constexpr const char kSharedMemoryBuffers[] = "sloperwin-shm";

// Lets the program's windows start under Wayland without the OpenGL driver
// that Qt's default client-buffer integration loads and sets up (Mesa's, or
// the graphics card's), which the window never draws with. Call it before
// the Qt application is created, while the process has one thread: it makes
// the integration kSharedMemoryBuffers known to Qt and names it in
// QT_WAYLAND_CLIENT_BUFFER_INTEGRATION, which processes started by the
// program inherit.
// Returns true when it did so; false, changing nothing, when that variable
// already names an integration (the user's choice wins), when the Qt
// libraries at run time are not the version the program was built with
// (the integration plugs into Qt's own Wayland classes), or on a platform
// without Wayland. Harmless where no Wayland platform is used.
// Example: with QT_WAYLAND_CLIENT_BUFFER_INTEGRATION unset it returns true
// and the variable reads "sloperwin-shm"; with it set to "wayland-egl" it
// returns false and the variable still reads "wayland-egl".
bool preferSharedMemoryBuffers() noexcept;

}  // namespace sloperwin
