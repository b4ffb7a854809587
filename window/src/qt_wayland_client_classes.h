// The classes of Qt's Wayland client library through which a client-buffer
// integration plugs in, as that library declares them in its private
// headers, which Debian does not ship. Their layout is bound to the exact
// Qt version (qVersion()); wayland_buffers.cpp uses them only when the Qt
// of the run is the Qt of the build, which must be a 6.4 release (checked
// at configure time).
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtWaylandClient/qtwaylandclientglobal.h>

QT_BEGIN_NAMESPACE

class QWindow;
class QPlatformOpenGLContext;
class QSurfaceFormat;

namespace QtWaylandClient {

class QWaylandWindow;
class QWaylandDisplay;

// The virtual functions in the order of Qt's own declaration: the library
// calls them through the table by position.
class Q_WAYLANDCLIENT_EXPORT QWaylandClientBufferIntegration {
 public:
  QWaylandClientBufferIntegration();
  virtual ~QWaylandClientBufferIntegration();

  virtual void initialize(QWaylandDisplay* display) = 0;
  virtual bool isValid() const { return true; }
  virtual bool supportsThreadedOpenGL() const { return false; }
  virtual bool supportsWindowDecoration() const { return false; }
  virtual QWaylandWindow* createEglWindow(QWindow* window) = 0;
  virtual QPlatformOpenGLContext* createPlatformOpenGLContext(const QSurfaceFormat& glFormat,
                                                              QPlatformOpenGLContext* share) const = 0;

  enum NativeResource { EglDisplay, EglConfig, EglContext };
  virtual void* nativeResource(NativeResource) { return nullptr; }
  virtual void* nativeResourceForContext(NativeResource, QPlatformOpenGLContext*) { return nullptr; }
};

#define QWaylandClientBufferIntegrationFactoryInterface_iid \
  "org.qt-project.Qt.WaylandClient.QWaylandClientBufferIntegrationFactoryInterface.5.3"

class Q_WAYLANDCLIENT_EXPORT QWaylandClientBufferIntegrationPlugin : public QObject {
  Q_OBJECT

 public:
  explicit QWaylandClientBufferIntegrationPlugin(QObject* parent = nullptr);
  ~QWaylandClientBufferIntegrationPlugin() override;

  virtual QWaylandClientBufferIntegration* create(const QString& key, const QStringList& paramList) = 0;
};

class Q_WAYLANDCLIENT_EXPORT QWaylandClientBufferIntegrationFactory {
 public:
  static QStringList keys();
  static QWaylandClientBufferIntegration* create(const QString& name, const QStringList& args);
};

}  // namespace QtWaylandClient

QT_END_NAMESPACE
