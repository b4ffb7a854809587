// The face that the window's texts are drawn in on Windows (here under
// Wine, at the display resolution of the prefix the test runs in): one of
// those the program asks for there, Windows' interface face first, never a
// stand-in that no Windows user would see.
#include <QAbstractButton>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstdio>
#include <utility>
#include <vector>

#include "Unit1.h"
#include "qt_testkit.h"
#include "sloperwin/main_routine.h"

namespace sloperwin {
namespace {

TEST(WindowsFace, EveryTextIsInAFaceTheProgramChose) {
  // Segoe UI is Windows' own; Tahoma, Microsoft Sans Serif and Arial stand
  // for it where it is missing.
  const QStringList chosen = {QStringLiteral("Segoe UI"), QStringLiteral("Tahoma"),
                              QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Arial")};
  std::vector<std::pair<QString, QString>> faces;  // control, face in use
  const int exitCode = runApplication(testkit::testArgc(), testkit::testArgv(), [&] {
    testkit::whenLoopRuns([&] {
      for (QWidget* control : Form1->findChildren<QWidget*>()) {
        const bool text = qobject_cast<QLabel*>(control) != nullptr ||
                          qobject_cast<QAbstractButton*>(control) != nullptr ||
                          qobject_cast<QLineEdit*>(control) != nullptr;
        if (text && !control->objectName().isEmpty()) {
          faces.emplace_back(control->objectName(), QFontInfo(control->font()).family());
        }
      }
      Form1->Close();
    });
    return runMainRoutine(Form1);
  });
  EXPECT_EQ(exitCode, 0);
  ASSERT_EQ(faces.size(), 10u);  // seven labels, two buttons, the entry field
  for (const auto& [control, face] : faces) {
    std::printf("%s: %s\n", qPrintable(control), qPrintable(face));
    EXPECT_TRUE(chosen.contains(face)) << control.toStdString() << " is drawn in " << face.toStdString();
  }
}

}  // namespace
}  // namespace sloperwin
