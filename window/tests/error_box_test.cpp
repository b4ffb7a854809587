// The error box: the text it shows for an error, the shortening of long
// texts, and the box itself.
#include "sloperwin/error_box.h"

#include <QIcon>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

#include "qt_testkit.h"
#include "sloperwin/exceptions.h"

namespace sloperwin {
namespace {

using testkit::ApplicationTest;
using testkit::BoxRecord;
using testkit::BoxWatcher;

TEST(ErrorBoxText, FullStopRuleAndInnermostMessage) {
  struct Case {
    const char16_t* message;
    const char16_t* shown;
  };
  const Case cases[] = {
      {u"abc", u"abc."},   {u"abc.", u"abc."},  {u"Stop!", u"Stop!"},
      {u"(x)", u"(x)"},    {u"a,", u"a,"},      {u"Why?", u"Why?."},
      {u"Code 7", u"Code 7."}, {u"Key:", u"Key:."}, {u"", u""},
      {u"a/", u"a/."},     {u"a-", u"a-"},      {u"Ошибка", u"Ошибка."},
      {u"'' is not a valid floating point value", u"'' is not a valid floating point value."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(errorBoxText(Exception(QString::fromUtf16(c.message))), QString::fromUtf16(c.shown))
        << QString::fromUtf16(c.message).toStdString();
  }
}

TEST(ErrorBoxText, InnerErrors) {
  const auto innermost = std::make_shared<const EConvertError>(QStringLiteral("Inner 2"));
  const auto middle = std::make_shared<const Exception>(QStringLiteral("Inner 1"), innermost);
  const Exception outer(QStringLiteral("Outer"), middle);
  EXPECT_EQ(&outer.GetBaseException(), innermost.get());
  EXPECT_EQ(errorBoxText(outer), QStringLiteral("Inner 2."));

  // An innermost error without a message leaves the outer message.
  const Exception quietInner(QStringLiteral("Outer!"), std::make_shared<const Exception>(QString()));
  EXPECT_EQ(errorBoxText(quietInner), QStringLiteral("Outer!"));

  const Exception alone(QStringLiteral("alone"));
  EXPECT_EQ(&alone.GetBaseException(), &alone);
  EXPECT_EQ(alone.InnerException(), nullptr);
}

TEST(ReadableErrorText, ShortTextsWholeLongOnesByTheirEnds) {
  const QString pair = QStringLiteral("\U0001F4E1");  // one character, two code units
  struct Case {
    QString text;
    QString shown;
  };
  const Case cases[] = {
      {QString(), QString()},
      {QStringLiteral("abc."), QStringLiteral("abc.")},
      {QString(160, u'a'), QString(160, u'a')},
      {QString(161, u'a'), QString(64, u'a') + QChar(0x2026) + QString(64, u'a')},
      {QString(100, u'a') + u'b' + QString(99, u'c'),
       QString(64, u'a') + QChar(0x2026) + QString(64, u'c')},
      // A pair across either cut stays whole, outside the shown ends.
      {QString(63, u'a') + pair + QString(100, u'b') + pair + QString(63, u'c'),
       QString(63, u'a') + QChar(0x2026) + QString(63, u'c')},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(readableErrorText(c.text), c.shown) << c.text.size();
  }
}

// The box as shown: title, icon, button and plain text always; the
// shortened text with the whole one in the details area when it is long;
// over the given parent window; the program's window icon.
TEST_F(ApplicationTest, ErrorBoxShowsPlainTextAndTheWholeTextInDetailsWhenLong) {
  QWidget window;
  struct Case {
    QString message;
    QWidget* parent;
    QString shown;
    QString details;
  };
  const Case cases[] = {
      {QStringLiteral("abc"), nullptr, QStringLiteral("abc."), QString()},
      {QStringLiteral("<b>7050</b>"), &window, QStringLiteral("<b>7050</b>."), QString()},
      // 200 digits and the full stop: 64 units, the ellipsis, the last 64.
      {QString(200, u'7'), &window, QString(64, u'7') + QChar(0x2026) + QString(63, u'7') + u'.',
       QString(200, u'7') + u'.'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message.left(20).toStdString());
    BoxWatcher watcher;
    showErrorBox(EConvertError(c.message), c.parent);
    ASSERT_EQ(watcher.boxes().size(), 1u);
    const BoxRecord& box = watcher.boxes().front();
    EXPECT_EQ(box.title, QStringLiteral("Error"));
    EXPECT_EQ(box.text, c.shown);
    EXPECT_EQ(box.detailedText, c.details);
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    EXPECT_EQ(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(box.textFormat, Qt::PlainText);
    EXPECT_EQ(box.parent, c.parent);
    // The program's icon, over a window without one too.
    EXPECT_EQ(testkit::premultiplied(box.windowIcon.pixmap(QSize(32, 32), 1.0).toImage()),
              testkit::premultiplied(QImage(QStringLiteral(":/sloperwin/icon/sloperwin-32.png"))));
  }
}

}  // namespace
}  // namespace sloperwin
