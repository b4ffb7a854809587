// The window's start under Wayland without OpenGL (wayland_buffers.h), on a
// headless compositor that leaves the decorations to the client: the
// window keeps the title bar and borders Qt draws with its default
// integration, nothing is logged, OpenGL still comes when something asks
// for it, and an integration the user names in the environment wins.
// SLOPERWIN_TEST_USER_INTEGRATION names the integration the test's
// environment sets, if any; SLOPERWIN_TEST_NO_OPENGL says that the
// environment leaves EGL without a driver, as on a machine without a
// working one: the window starts all the same, and OpenGL is refused. WaylandBuffersOffscreen: off Wayland, on Qt's
// offscreen platform, nothing of it is loaded.
#include <QApplication>
#include <QFile>
#include <QOpenGLContext>
#include <QTest>
#include <QWindow>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformintegration.h>
#include <qpa/qplatformnativeinterface.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "Unit1.h"
#include "qt_testkit.h"
#include "sloperwin/main_routine.h"
#include "sloperwin/wayland_buffers.h"

inline void PrintTo(const QMargins& m, std::ostream* out) {
  *out << m.left() << ',' << m.top() << ',' << m.right() << ',' << m.bottom();
}

namespace sloperwin {
namespace {

constexpr char kVariable[] = "QT_WAYLAND_CLIENT_BUFFER_INTEGRATION";

// Whether the process has mapped a library whose path holds one of
// `names`; true, so that the test fails, when the map cannot be read.
bool mapped(std::initializer_list<const char*> names) {
  QFile maps(QStringLiteral("/proc/self/maps"));
  if (!maps.open(QIODevice::ReadOnly)) return true;
  const QByteArray text = maps.readAll();
  return std::any_of(names.begin(), names.end(), [&](const char* name) { return text.contains(name); });
}

// Whether the process has mapped a library of OpenGL's driver stack: Qt's
// EGL integration or the EGL vendor library it brings in (Mesa's here).
bool openGlDriverMapped() { return mapped({"libqt-plugin-wayland-egl", "libEGL_mesa", "_dri.so"}); }

// The messages Qt logs while it lives.
class LoggedMessages {
 public:
  LoggedMessages() {
    messages_.clear();
    previous_ = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& message) { messages_ << message; });
  }
  ~LoggedMessages() { qInstallMessageHandler(previous_); }
  static QStringList messages() { return messages_; }

 private:
  static inline QStringList messages_;
  QtMessageHandler previous_;
};

// Whether the process has mapped Qt's Wayland client library, the Wayland
// library under it or the program's module that links them.
bool waylandClientMapped() {
  return mapped({"libQt6WaylandClient", "libwayland-client", "sloperwin-wayland-buffers"});
}

// The variable as it was before a test, put back after it.
class SavedVariable {
 public:
  SavedVariable() : value_(qgetenv(kVariable)), set_(qEnvironmentVariableIsSet(kVariable)) {}
  ~SavedVariable() {
    if (set_) {
      qputenv(kVariable, value_);
    } else {
      qunsetenv(kVariable);
    }
  }

 private:
  QByteArray value_;
  bool set_;
};

struct SettingCase {
  const char* before;  // nullptr: unset
  bool named;
  const char* after;   // nullptr: unset
};

// Sets the variable as each case has it before, calls
// preferSharedMemoryBuffers and checks its answer and the variable after.
void checkSettings(std::initializer_list<SettingCase> cases) {
  const SavedVariable saved;
  for (const SettingCase& c : cases) {
    if (c.before == nullptr) {
      qunsetenv(kVariable);
    } else {
      qputenv(kVariable, c.before);
    }
    SCOPED_TRACE(c.before == nullptr ? "unset" : c.before);
    EXPECT_EQ(preferSharedMemoryBuffers(), c.named);
    EXPECT_EQ(qEnvironmentVariableIsSet(kVariable), c.after != nullptr);
    EXPECT_EQ(qgetenv(kVariable), QByteArray(c.after));
  }
}

// The integration's setting in the environment: only where none is set,
// Qt's reading of an empty value included, does the program name its own.
TEST(WaylandBuffers, AnIntegrationTheUserNamesWins) {
  QApplication application(testkit::testArgc(), testkit::testArgv());
  ASSERT_EQ(QGuiApplication::platformName(), QLatin1String("wayland"));
  checkSettings({
      {nullptr, true, kSharedMemoryBuffers},
      {"", true, kSharedMemoryBuffers},
      {"wayland-egl", false, "wayland-egl"},
      {"none", false, "none"},
  });
}

// Without a Qt application nothing is named: the platform is not known yet.
TEST(WaylandBuffersOffscreen, NothingIsNamedBeforeTheApplication) {
  checkSettings({{nullptr, false, nullptr}, {"", false, ""}});
}

// Off Wayland the program starts as it did before it had the integration:
// no Wayland library is loaded, none is named.
TEST(WaylandBuffersOffscreen, TheWindowStartsWithoutWaylandLibraries) {
  const SavedVariable saved;
  qunsetenv(kVariable);
  bool exposed = false;
  bool mapped = true;
  bool variableSet = true;
  bool namedOffscreen = true;
  QString platform;
  const int exitCode = runApplication(testkit::testArgc(), testkit::testArgv(), [&] {
    testkit::whenLoopRuns([&] {
      exposed = QTest::qWaitForWindowExposed(Form1);
      platform = QGuiApplication::platformName();
      variableSet = qEnvironmentVariableIsSet(kVariable);
      qunsetenv(kVariable);
      namedOffscreen = preferSharedMemoryBuffers();
      mapped = waylandClientMapped();
      Form1->Close();
    });
    QTimer::singleShot(20000, [] { QCoreApplication::exit(1); });
    return runMainRoutine(Form1);
  });
  EXPECT_EQ(exitCode, 0);
  ASSERT_TRUE(exposed);
  EXPECT_EQ(platform, QLatin1String("offscreen"));
  EXPECT_FALSE(namedOffscreen);
  EXPECT_FALSE(variableSet);
  EXPECT_FALSE(mapped);
}

TEST(WaylandBuffers, TheWindowStartsAsWithQtsDefault) {
  const QByteArray userChoice = qgetenv("SLOPERWIN_TEST_USER_INTEGRATION");
  bool exposed = false;
  bool driverAtStart = true;
  QMargins frame;
  QStringList logged;
  QString integration;
  bool contextMade = false;
  bool driverAfterContext = false;
  void* eglDisplay = nullptr;
  void* eglContext = nullptr;
  bool threadsAtStart = true;
  bool threadsAfterContext = false;
  auto messages = std::make_unique<LoggedMessages>();
  const int exitCode = runApplication(testkit::testArgc(), testkit::testArgv(), [&] {
    integration = qEnvironmentVariable(kVariable);
    testkit::whenLoopRuns([&] {
      exposed = QTest::qWaitForWindowExposed(Form1);
      QTest::qWait(100);  // the decoration's first paint
      logged = LoggedMessages::messages();
      messages.reset();
      driverAtStart = openGlDriverMapped();
      // Whether Qt may render OpenGL in threads of its own.
      const QPlatformIntegration* platform = QGuiApplicationPrivate::platformIntegration();
      threadsAtStart = platform->hasCapability(QPlatformIntegration::ThreadedOpenGL);
      if (Form1->windowHandle() != nullptr) frame = Form1->windowHandle()->frameMargins();
      // OpenGL when asked for, through Qt's EGL integration.
      QWindow surface;
      surface.setSurfaceType(QSurface::OpenGLSurface);
      surface.resize(16, 16);
      surface.create();
      QOpenGLContext context;
      contextMade = context.create() && context.makeCurrent(&surface);
      if (contextMade) context.doneCurrent();
      driverAfterContext = openGlDriverMapped();
      threadsAfterContext = platform->hasCapability(QPlatformIntegration::ThreadedOpenGL);
      // What an OpenGL user asks the platform for: EGL's display and context.
      QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
      eglDisplay = native->nativeResourceForIntegration("egldisplay");
      if (context.isValid()) eglContext = native->nativeResourceForContext("eglcontext", &context);
      Form1->Close();
    });
    QTimer::singleShot(20000, [] { QCoreApplication::exit(1); });
    return runMainRoutine(Form1);
  });
  EXPECT_EQ(exitCode, 0);
  ASSERT_TRUE(exposed);
  EXPECT_EQ(logged, QStringList());
  // The title bar and borders of the decoration Qt draws for a compositor
  // that leaves them to the client (its "bradient" decoration: 3 pixels
  // at the sides and bottom, a 30-pixel title bar).
  EXPECT_EQ(frame, QMargins(3, 30, 3, 3));
  if (userChoice.isEmpty()) {
    EXPECT_EQ(integration, QLatin1String(kSharedMemoryBuffers));
    EXPECT_FALSE(driverAtStart);
    // No OpenGL threads are offered before EGL is set up.
    EXPECT_FALSE(threadsAtStart);
  } else {
    // Qt 6.4's EGL integration sets up EGL at start, Qt 6.8's on first
    // use; either way it is the one the user named.
    EXPECT_EQ(integration, QString::fromLocal8Bit(userChoice));
    if (QT_VERSION < QT_VERSION_CHECK(6, 8, 0)) {
      EXPECT_TRUE(driverAtStart);
    }
  }
  if (qEnvironmentVariableIsSet("SLOPERWIN_TEST_NO_OPENGL")) {
    EXPECT_FALSE(contextMade);
    EXPECT_FALSE(threadsAfterContext);
    EXPECT_EQ(eglDisplay, nullptr);
    EXPECT_EQ(eglContext, nullptr);
  } else {
    EXPECT_TRUE(contextMade);
    EXPECT_TRUE(driverAfterContext);
    // Then as Qt's EGL integration offers them (Mesa's EGL does).
    EXPECT_TRUE(threadsAfterContext);
    EXPECT_NE(eglDisplay, nullptr);
    EXPECT_NE(eglContext, nullptr);
  }
}

}  // namespace
}  // namespace sloperwin
