#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

#include "qt_testkit.h"
#include "sloperwin/resources.h"

namespace sloperwin {
namespace {

using ProgramIconTest = testkit::ApplicationTest;
using testkit::premultiplied;

// What the window system receives: each of the six renderings unchanged at
// its own size, as QImage reads its file.
TEST_F(ProgramIconTest, GivesEachRenderingUnchangedAtItsSize) {
  const QIcon icon = programIcon();
  ASSERT_FALSE(icon.isNull());
  const QList<QSize> sizes{{16, 16}, {24, 24}, {32, 32}, {48, 48}, {128, 128}, {256, 256}};
  EXPECT_EQ(icon.availableSizes(), sizes);
  for (const QSize& size : sizes) {
    SCOPED_TRACE(size.width());
    const QImage file(QStringLiteral(":/sloperwin/icon/sloperwin-%1.png").arg(size.width()));
    ASSERT_EQ(file.size(), size);
    const QPixmap pixmap = icon.pixmap(size, 1.0);
    ASSERT_EQ(pixmap.size(), size);
    EXPECT_EQ(premultiplied(pixmap.toImage()), premultiplied(file));
  }
  // The renderings are of the normal state; Qt derives the others from them.
  const struct {
    QIcon::Mode mode;
    QIcon::State state;
    qsizetype count;
  } states[] = {{QIcon::Normal, QIcon::Off, 6}, {QIcon::Normal, QIcon::On, 0},
                {QIcon::Disabled, QIcon::Off, 0}, {QIcon::Active, QIcon::Off, 0}};
  for (const auto& s : states) {
    EXPECT_EQ(icon.availableSizes(s.mode, s.state).size(), s.count) << s.mode << " " << s.state;
  }
}

// Between two renderings the larger one is scaled down; beyond the largest
// the icon does not grow; copies of the icon give the same pixels.
TEST_F(ProgramIconTest, OtherSizesComeFromTheNearestLargerRendering) {
  const QIcon icon = programIcon();
  EXPECT_EQ(icon.actualSize(QSize(20, 20)), QSize(20, 20));
  EXPECT_EQ(icon.pixmap(QSize(20, 20), 1.0).size(), QSize(20, 20));
  EXPECT_EQ(icon.actualSize(QSize(512, 512)), QSize(256, 256));
  EXPECT_EQ(icon.actualSize(QSize(100, 40)), QSize(40, 40));
  QIcon copy = icon;
  copy.detach();
  EXPECT_EQ(copy.pixmap(QSize(32, 32), 1.0).toImage(), icon.pixmap(QSize(32, 32), 1.0).toImage());
}

}  // namespace
}  // namespace sloperwin
