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
  // Qt's offscreen platform on Windows reads font files from a folder,
  // which the tests under Wine name the same way.
  if (qEnvironmentVariableIsSet("SLOPERWIN_QPA_FONTDIR")) {
    qputenv("QT_QPA_FONTDIR", qgetenv("SLOPERWIN_QPA_FONTDIR"));
  }
  sloperwin::testkit::installMessageHandler();
  return RUN_ALL_TESTS();
}
