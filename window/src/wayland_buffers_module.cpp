// The program's own client-buffer integration for Qt's Wayland platform
// (wayland_buffers.h), in a module of its own: only this module links Qt's
// Wayland client library, so the program loads that library, and the
// Wayland libraries under it, only when it runs on Wayland. The plugin is
// made a static one, which the module registers with Qt when the program
// asks for it (wayland_buffers_module.h).
#define QT_STATICPLUGIN

#include "wayland_buffers_module.h"

#include <QtPlugin>

#include <atomic>
#include <cstring>
#include <mutex>

#include <QtWaylandClient/private/qwaylandclientbufferintegration_p.h>
#include <QtWaylandClient/private/qwaylandclientbufferintegrationplugin_p.h>
#include <QtWaylandEglClientHwIntegration/private/qwaylandeglclientbufferintegration_p.h>

#include "sloperwin/wayland_buffers.h"

namespace sloperwin::wayland {

using QtWaylandClient::QWaylandClientBufferIntegration;
using QtWaylandClient::QWaylandEglClientBufferIntegration;

// Windows in shared-memory buffers, which is what Qt's Wayland platform
// gives a raster window whatever the integration; OpenGL through Qt's EGL
// integration, set up the first time something asks for it. It is that
// integration, not set up until then: Qt's EGL windows take the display's
// integration for the EGL one.
class SharedMemoryBuffers final : public QWaylandEglClientBufferIntegration {
 public:
  void initialize(QtWaylandClient::QWaylandDisplay* display) override { display_ = display; }
  bool isValid() const override { return true; }
  // Qt paints the decorations of a window whose compositor leaves them to
  // the client only when the integration says it can: its EGL integration
  // says so, and so does this one, so the window keeps its title bar.
  bool supportsWindowDecoration() const override { return true; }
  // Asked before any OpenGL is: no threads until OpenGL is set up.
  bool supportsThreadedOpenGL() const override {
    return openGlLoaded_.load() && QWaylandEglClientBufferIntegration::supportsThreadedOpenGL();
  }

  QtWaylandClient::QWaylandWindow* createEglWindow(QWindow* window) override {
    return openGl() ? QWaylandEglClientBufferIntegration::createEglWindow(window) : nullptr;
  }
  QPlatformOpenGLContext* createPlatformOpenGLContext(const QSurfaceFormat& format,
                                                      QPlatformOpenGLContext* share) const override {
    return openGl() ? QWaylandEglClientBufferIntegration::createPlatformOpenGLContext(format, share) : nullptr;
  }
  void* nativeResource(NativeResource resource) override {
    return openGl() ? QWaylandEglClientBufferIntegration::nativeResource(resource) : nullptr;
  }
  void* nativeResourceForContext(NativeResource resource, QPlatformOpenGLContext* context) override {
    return openGl() ? QWaylandEglClientBufferIntegration::nativeResourceForContext(resource, context) : nullptr;
  }

 private:
  // Sets up EGL on first use, from whichever thread asks; false when EGL
  // is not available.
  bool openGl() const {
    std::call_once(openGlOnce_, [this] {
      auto* self = const_cast<SharedMemoryBuffers*>(this);
      self->QWaylandEglClientBufferIntegration::initialize(display_);
      openGlValid_ = QWaylandEglClientBufferIntegration::isValid();
      openGlLoaded_.store(true);
    });
    return openGlValid_;
  }

  QtWaylandClient::QWaylandDisplay* display_ = nullptr;
  mutable std::once_flag openGlOnce_;
  mutable std::atomic<bool> openGlLoaded_{false};
  mutable bool openGlValid_ = false;
};

class SharedMemoryBuffersPlugin final : public QtWaylandClient::QWaylandClientBufferIntegrationPlugin {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID QWaylandClientBufferIntegrationFactoryInterface_iid FILE "wayland_buffers.json")

 public:
  QWaylandClientBufferIntegration* create(const QString& key, const QStringList&) override {
    return key == QLatin1String(kSharedMemoryBuffers) ? new SharedMemoryBuffers : nullptr;
  }
};

}  // namespace sloperwin::wayland

extern const QStaticPlugin qt_static_plugin_SharedMemoryBuffersPlugin();

extern "C" SLOPERWIN_WAYLAND_BUFFERS_EXPORT bool sloperwin_wayland_buffers_register(
    const char* programVersion) noexcept {
  if (programVersion == nullptr || std::strcmp(programVersion, SLOPER_VERSION) != 0) return false;
  if (std::strcmp(qVersion(), QT_VERSION_STR) != 0) return false;
  try {
    // GCOVR_EXCL_BR_START: the guard's abort path
    static const bool registered = [] {
      qRegisterStaticPluginFunction(qt_static_plugin_SharedMemoryBuffersPlugin());
      return true;
    }();
    // GCOVR_EXCL_BR_STOP
    return registered;
  } catch (...) {  // GCOVR_EXCL_START: only a failed allocation throws in there
    return false;
  }
  // GCOVR_EXCL_STOP
}

#include "wayland_buffers_module.moc"
