// The window at the display scales that Windows screens run at: 100 % and
// 200 %, and the 125 % and 150 % of most laptops. Run in a Wine prefix made
// for one display resolution (LogPixels, SLOPERWIN_TEST_DPI names it), on
// Qt's windows platform. At that scale: the window's client area is its size
// times the ratio, in the screen's pixels; after 7050 and Calculate the
// length reads as window/tests/expected_results.txt says and every text fits inside its control,
// measured with the control's own font against the control's geometry; the
// drawing is the rendering made for the scale, pixel for pixel, not
// resampled (which the 100 % rendering enlarged is). The window
// as painted is kept as sloperwin-scale-<dpi>dpi.png in the working folder.
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Unit1.h"
#include "qt_testkit.h"
#include "sloperwin/main_routine.h"

namespace sloperwin {
namespace {

struct DisplayScale {
  int dpi;        // LogPixels of the prefix
  double ratio;   // Qt's device pixel ratio: dpi / 96, not rounded
  int rendering;  // the drawing's rendering made for the scale, in per cent
};

constexpr DisplayScale scales[] = {
    {96, 1.0, 100},
    {120, 1.25, 125},
    {144, 1.5, 150},
    {192, 2.0, 200},
};

// The window's client area in screen pixels: its size at 96 DPI
// (expected_window.txt) times the ratio. Qt rounds to the nearest; the
// window's width and height times the ratio are to be whole numbers at
// these four scales, so that it has nothing to round.
QSize clientAt(const DisplayScale& scale) {
  const QSize size = testkit::expectedWindow().size;
  const double width = size.width() * scale.ratio;
  const double height = size.height() * scale.ratio;
  EXPECT_EQ(width, std::floor(width)) << "the window's width at " << scale.dpi << " DPI";
  EXPECT_EQ(height, std::floor(height)) << "the window's height at " << scale.dpi << " DPI";
  return QSize(static_cast<int>(width), static_cast<int>(height));
}

QImage drawingRendering(int percent) {
  return QImage(QStringLiteral(":/sloperwin/antenna@%1.png").arg(percent)).convertToFormat(QImage::Format_RGB32);
}

// Where a control's text does not fit: "" when it fits. Sizes in the
// window's pixels, as Qt lays the control out, with the font the control
// draws in.
std::string misfit(QWidget* control) {
  const QFontMetricsF metrics(control->font(), control);
  QString text;
  QRectF room;
  bool wraps = false;
  if (auto* label = qobject_cast<QLabel*>(control)) {
    text = label->text();
    room = label->contentsRect();
    wraps = label->wordWrap();
  } else if (auto* button = qobject_cast<QPushButton*>(control)) {
    text = button->text();
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = text;
    room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
  } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
    text = edit->text();
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
    // QLineEdit keeps 2 pixels of its contents' room free on each side.
    room = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit).adjusted(2, 0, -2, 0);
  } else {
    return {};
  }
  if (text.isEmpty()) return {};
  // Across, the text's advance (of its widest line when it wraps). Down, a
  // text of one line needs the height of its ink, centred in the room; a
  // wrapped text of more lines needs its lines' full height.
  QSizeF needed(metrics.horizontalAdvance(text), metrics.tightBoundingRect(text).height());
  if (wraps) {
    const QRectF lines = metrics.boundingRect(room, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
    needed.setWidth(lines.width());
    if (lines.height() > 1.5 * metrics.lineSpacing()) needed.setHeight(lines.height());
  }
  if (needed.width() <= room.width() && needed.height() <= room.height()) return {};
  char line[200];
  std::snprintf(line, sizeof line, "needs %.2f x %.2f, has %.2f x %.2f", needed.width(), needed.height(),
                room.width(), room.height());
  return line;
}

TEST(WindowsScale, SizeTextsAndDrawingAtTheDisplaysScale) {
  const int dpi = qEnvironmentVariableIntValue("SLOPERWIN_TEST_DPI");
  const DisplayScale* scale = nullptr;
  for (const auto& s : scales) {
    if (s.dpi == dpi) scale = &s;
  }
  ASSERT_NE(scale, nullptr) << "SLOPERWIN_TEST_DPI=" << dpi << " is none of the table's";
  double ratio = 0;
  int screenDpi = 0;
  RECT client{};
  std::vector<std::pair<QString, std::string>> texts;  // control, misfit
  QImage painted;
  QString result;
  const int exitCode = runApplication(testkit::testArgc(), testkit::testArgv(), [&] {
    testkit::whenLoopRuns([&] {
      ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
      ratio = Form1->devicePixelRatioF();
      const auto window = reinterpret_cast<HWND>(Form1->winId());
      GetClientRect(window, &client);
      HDC screen = GetDC(nullptr);
      screenDpi = GetDeviceCaps(screen, LOGPIXELSY);
      ReleaseDC(nullptr, screen);
      QTest::mouseClick(Form1->Edit1, Qt::LeftButton);
      QTest::keyClicks(Form1->Edit1, QStringLiteral("7050"));
      QTest::mouseClick(Form1->Button1, Qt::LeftButton);
      result = Form1->Label3->text();
      for (QWidget* control : Form1->findChildren<QWidget*>()) {
        if (!control->objectName().isEmpty()) texts.emplace_back(control->objectName(), misfit(control));
      }
      painted = testkit::paintedForScreen(*Form1);
      Form1->Close();
    });
    QTimer::singleShot(20000, [] { QCoreApplication::exit(1); });
    return runMainRoutine(Form1);
  });
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(screenDpi, scale->dpi) << "the prefix's display resolution";
  EXPECT_DOUBLE_EQ(ratio, scale->ratio);
  const QSize expectedClient = clientAt(*scale);
  EXPECT_EQ(QSize(client.right - client.left, client.bottom - client.top), expectedClient);
  EXPECT_EQ(result, testkit::expectedResults(QStringLiteral("7050"), testkit::expectedSeparator())[0]);
  ASSERT_EQ(texts.size(), 11u);  // seven labels, two buttons, the entry field, the picture
  for (const auto& [control, problem] : texts) {
    EXPECT_EQ(problem, "") << control.toStdString() << "'s text does not fit at " << scale->dpi << " DPI";
  }

  ASSERT_EQ(painted.size(), expectedClient);
  ASSERT_TRUE(painted.save(QStringLiteral("sloperwin-scale-%1dpi.png").arg(scale->dpi)));
  // The drawing's place: from (22, 40) in the window's pixels, its
  // rendering for the scale pixel for pixel on the screen's, from the pixel
  // nearest that corner (give or take one, as the window's own place
  // rounds).
  const QImage sharp = drawingRendering(scale->rendering);
  ASSERT_FALSE(sharp.isNull());
  const QPoint corner(static_cast<int>(std::lround(22 * scale->ratio)),
                      static_cast<int>(std::lround(40 * scale->ratio)));
  double drawn = 256;
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      const QImage placed = painted.copy(QRect(corner + QPoint(dx, dy), sharp.size()));
      drawn = std::min(drawn, testkit::meanDifference(placed, sharp));
    }
  }
  const QImage enlarged = drawingRendering(100).scaled(sharp.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  const double blurred = testkit::meanDifference(enlarged, sharp);
  std::printf("%d DPI: ratio %.2f, client area %ld x %ld; the drawing against its %d %% rendering: %.3f, "
              "the 100 %% rendering enlarged: %.3f\n",
              scale->dpi, ratio, client.right - client.left, client.bottom - client.top, scale->rendering, drawn,
              blurred);
  // Drawn unchanged; a resampled drawing (the 100 % rendering enlarged)
  // is clearly farther from the rendering, at every scale but 100 %.
  EXPECT_LT(drawn, 0.5);
  if (scale->rendering != 100) {
    EXPECT_GT(blurred, 2 * drawn + 1.0);
  }
}

}  // namespace
}  // namespace sloperwin
