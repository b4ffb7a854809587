#include <QtGlobal>
#include <gtest/gtest.h>

#include "qt_testkit.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Wine hands no variable named QT_* to a Windows program: under Wine the
  // tests name Qt's platform in SLOPERWIN_QPA_PLATFORM instead.
  if (qEnvironmentVariableIsSet("SLOPERWIN_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", qgetenv("SLOPERWIN_QPA_PLATFORM"));
  }
#ifdef _WIN32
  // Qt's offscreen platform reads font files from a folder of its own,
  // which a Windows build of Qt does not have: it gets Windows' own.
  if (qgetenv("QT_QPA_PLATFORM").startsWith("offscreen") && !qEnvironmentVariableIsSet("QT_QPA_FONTDIR") &&
      qEnvironmentVariableIsSet("WINDIR")) {
    qputenv("QT_QPA_FONTDIR", qgetenv("WINDIR") + "\\Fonts");
  }
#endif
  sloperwin::testkit::installMessageHandler();
  sloperwin::setStuckCleanUp({sloperwin::programCleanUpBound, sloperwin::testkit::endStuckTest});
  return RUN_ALL_TESTS();
}
