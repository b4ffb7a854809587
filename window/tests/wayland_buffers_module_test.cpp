// The Wayland integration's module (wayland_buffers_module.h) as the
// program meets it: found beside the program, else where it is installed;
// loaded from its file, its one exported function registers the
// integration only for the program's own version, and the plugin it
// registers makes the integration only under its own name, which answers
// Qt before OpenGL is set up as a raster window needs. No display server:
// nothing here connects to Wayland.
#include <QPluginLoader>
#include <QtWaylandClient/private/qwaylandclientbufferintegration_p.h>
#include <QtWaylandClient/private/qwaylandclientbufferintegrationplugin_p.h>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "sloperwin/wayland_buffers.h"
#include "wayland_buffers_module.h"

namespace sloperwin::wayland {
namespace {

RegisterFunction registerFunction() {
  void* module = dlopen(SLOPERWIN_TEST_WAYLAND_MODULE, RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    ADD_FAILURE() << dlerror();
    return nullptr;
  }
  return reinterpret_cast<RegisterFunction>(dlsym(module, kRegisterFunction));
}

QtWaylandClient::QWaylandClientBufferIntegrationPlugin* registeredPlugin() {
  for (QObject* instance : QPluginLoader::staticInstances()) {
    if (auto* plugin = qobject_cast<QtWaylandClient::QWaylandClientBufferIntegrationPlugin*>(instance)) {
      return plugin;
    }
  }
  return nullptr;
}

std::string testProgramFolder() {
  char exe[4096];
  const ssize_t length = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (length <= 0) return {};
  const std::string path(exe, static_cast<size_t>(length));
  return path.substr(0, path.rfind('/') + 1);
}

// The build puts a copy of the module beside this test program.
TEST(WaylandModule, FoundBesideTheProgramElseWhereInstalled) {
  const std::string folder = testProgramFolder();
  const std::string beside = folder + "sloperwin-wayland-buffers.so";
  ASSERT_EQ(access(beside.c_str(), F_OK), 0) << beside;
  const std::string installed = SLOPERWIN_TEST_INSTALLED_MODULE;
  const struct {
    std::string program;
    std::string module;
  } cases[] = {{folder + "sloperwin", beside},
               {"/nonexistent/sloperwin", installed},
               {"/sloperwin", installed},
               // No folder: the working folder is never searched.
               {"sloperwin", installed},
               {"", installed}};
  for (const auto& c : cases) EXPECT_EQ(sloperwin::wayland_module::pathFor(c.program), c.module) << c.program;
}

TEST(WaylandModule, LoadsOnlyAModuleThatRegisters) {
  const struct {
    const char* path;
    bool loaded;
  } cases[] = {{"/nonexistent/sloperwin-wayland-buffers.so", false},
               // A library without the entry point.
               {"libm.so.6", false},
               // The module of another version of the program: it refuses.
               {SLOPERWIN_TEST_OTHER_VERSION_MODULE, false},
               {SLOPERWIN_TEST_WAYLAND_MODULE, true}};
  for (const auto& c : cases) EXPECT_EQ(sloperwin::wayland_module::load(c.path), c.loaded) << c.path;
}

TEST(WaylandModule, RegistersForTheProgramsOwnVersionOnly) {
  const RegisterFunction registerIntegration = registerFunction();
  ASSERT_NE(registerIntegration, nullptr);
  const struct {
    const char* version;
    bool registered;
  } cases[] = {{nullptr, false}, {"", false}, {"0.9.0", false}, {SLOPER_VERSION "1", false},
               {SLOPER_VERSION, true}, {SLOPER_VERSION, true}, {"0.9.0", false}};
  for (const auto& c : cases) {
    EXPECT_EQ(registerIntegration(c.version), c.registered) << (c.version ? c.version : "null");
  }
}

TEST(WaylandModule, ItsPluginMakesTheIntegrationByItsNameOnly) {
  const RegisterFunction registerIntegration = registerFunction();
  ASSERT_NE(registerIntegration, nullptr);
  ASSERT_TRUE(registerIntegration(SLOPER_VERSION));
  auto* plugin = registeredPlugin();
  ASSERT_NE(plugin, nullptr);
  for (const char* other : {"wayland-egl", "", "sloperwin-shm2"}) {
    EXPECT_EQ(std::unique_ptr<QtWaylandClient::QWaylandClientBufferIntegration>(
                  plugin->create(QString::fromLatin1(other), {})),
              nullptr)
        << other;
  }
  const std::unique_ptr<QtWaylandClient::QWaylandClientBufferIntegration> integration(
      plugin->create(QString::fromLatin1(kSharedMemoryBuffers), {}));
  ASSERT_NE(integration, nullptr);
  EXPECT_TRUE(integration->isValid());
  EXPECT_TRUE(integration->supportsWindowDecoration());
  // EGL is not set up yet, so Qt starts no OpenGL threads for it.
  EXPECT_FALSE(integration->supportsThreadedOpenGL());
}

}  // namespace
}  // namespace sloperwin::wayland
