#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <chrono>

#ifdef _WIN32
#include <float.h>
#endif
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "Unit1.h"
#include "number_text/float_text.h"
#include "qt_testkit.h"
#include "sloperwin/main_routine.h"

namespace sloperwin {
namespace {

using testkit::ApplicationTest;
using testkit::BoxRecord;
using testkit::BoxWatcher;
using testkit::expectedSeparator;

const QColor kCrimson(0xDC, 0x14, 0x3C);
const QColor kCornflowerBlue(0x64, 0x95, 0xED);
const QColor kCadetBlue(0x5F, 0x9E, 0xA0);

// The sizes of the icon's renderings. The window's frame and controls as
// the user sees them are in window/tests/expected_window.txt.
constexpr int kIconSizes[] = {16, 24, 32, 48, 128, 256};
using testkit::expectedWindow;

// A text of the tests with "." standing for the separator in force.
QString withSeparator(const char16_t* text) {
  QString result = QString::fromUtf16(text);
  result.replace(u'.', expectedSeparator());
  return result;
}

// A result label's text: "L: ", the number with the separator in force, " m.".
QString lengthText(const char* letter, const char16_t* number) {
  return QLatin1String(letter) + QStringLiteral(": ") + withSeparator(number) + QStringLiteral(" m.");
}

QString notAFloatMessage(const QString& text) {
  return u'\'' + text + QStringLiteral("' is not a valid floating point value.");
}

// The window as the program builds it, shown, without the event loop.
class WindowTest : public ApplicationTest {
 protected:
  void SetUp() override {
    ApplicationTest::SetUp();
    form_ = std::make_unique<TForm1>(Application);
    Form1 = form_.get();
    form_->Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  }

  void TearDown() override {
    form_.reset();
    Form1 = nullptr;
    ApplicationTest::TearDown();
  }

  void calculate(const QString& typed) {
    form_->Edit1->setText(typed);
    QTest::mouseClick(form_->Button1, Qt::LeftButton);
  }

  std::vector<QString> results() const {
    return {form_->Label3->text(), form_->Label4->text(), form_->Label6->text(),
            form_->Label7->text()};
  }

  std::unique_ptr<TForm1> form_;
};

TEST_F(WindowTest, ControlsInOrderWithTheirPlacesTextsAndColours) {
  // Places, sizes and texts: expected_window.txt; here each control's kind
  // and look.
  struct Look {
    const char* name;
    const char* kind;
    QColor colour;  // invalid: the style's
    bool wordWrap;
  };
  const Look looks[] = {
      {"Label1", "sloperwin::TLabel", kCrimson, true},
      {"Label2", "sloperwin::TLabel", {}, false},
      {"Button1", "sloperwin::TButton", {}, false},
      {"Button2", "sloperwin::TButton", {}, false},
      {"Label5", "sloperwin::TLabel", kCornflowerBlue, true},
      {"Image1", "sloperwin::TImage", {}, false},
      {"Edit1", "QLineEdit", {}, false},
      {"Label4", "sloperwin::TLabel", kCrimson, true},
      {"Label6", "sloperwin::TLabel", kCrimson, true},
      {"Label7", "sloperwin::TLabel", kCrimson, true},
      {"Label3", "sloperwin::TLabel", kCadetBlue, false},
  };
  const std::vector<testkit::ExpectedControl>& expected = expectedWindow().controls;
  std::vector<QWidget*> children;
  for (QObject* child : form_->children()) {
    if (auto* widget = qobject_cast<QWidget*>(child)) children.push_back(widget);
  }
  ASSERT_EQ(children.size(), expected.size());
  ASSERT_EQ(children.size(), std::size(looks));
  for (std::size_t i = 0; i < children.size(); ++i) {
    const testkit::ExpectedControl& e = expected[i];
    const Look& c = looks[i];
    QWidget* widget = children[i];
    SCOPED_TRACE(c.name);
    ASSERT_EQ(e.name, QLatin1String(c.name));
    EXPECT_EQ(widget->objectName(), e.name);
    EXPECT_STREQ(widget->metaObject()->className(), c.kind);
    if (e.fitsText) {
      EXPECT_EQ(widget->pos(), e.box.topLeft());
      EXPECT_EQ(widget->height(), e.box.height());
      // As wide as its text; an empty one (Label3 before a calculation) 0.
      EXPECT_EQ(widget->width(),
                widget->property("text").toString().isEmpty() ? 0 : widget->sizeHint().width());
    } else {
      EXPECT_EQ(widget->geometry(), e.box);
    }
    if (e.text) {
      EXPECT_EQ(widget->property("text").toString(), *e.text);
    }
    if (c.colour.isValid()) {
      EXPECT_EQ(widget->palette().color(QPalette::Active, QPalette::WindowText), c.colour);
      EXPECT_EQ(widget->palette().color(QPalette::Inactive, QPalette::WindowText), c.colour);
    } else {
      EXPECT_FALSE(widget->testAttribute(Qt::WA_SetPalette));
    }
    if (auto* label = qobject_cast<QLabel*>(widget)) {
      EXPECT_EQ(label->wordWrap(), c.wordWrap);
      EXPECT_EQ(label->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
      EXPECT_EQ(label->textFormat(), Qt::PlainText);
      EXPECT_TRUE(label->testAttribute(Qt::WA_TransparentForMouseEvents));
    }
    EXPECT_EQ(widget->font().pixelSize(), 12);
    EXPECT_FALSE(widget->font().bold());
    EXPECT_FALSE(widget->font().italic());
    // Assistive technology: a label's name is its text; the others are
    // named by their accessible names.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    ASSERT_NE(accessible, nullptr);
    if (qobject_cast<QLabel*>(widget) != nullptr) {
      EXPECT_EQ(accessible->role(), QAccessible::StaticText);
      EXPECT_EQ(accessible->text(QAccessible::Name), widget->property("text").toString());
    } else {
      EXPECT_FALSE(accessible->text(QAccessible::Name).isEmpty());
    }
    if (e.accessibleName) {
      EXPECT_EQ(accessible->text(QAccessible::Name), *e.accessibleName);
    }
  }
  const std::pair<QWidget*, QAccessible::Role> roles[] = {
      {form_.get(), QAccessible::Window}, {form_->Image1, QAccessible::Graphic},
      {form_->Button1, QAccessible::Button}, {form_->Edit1, QAccessible::EditableText}};
  for (const auto& [widget, role] : roles) {
    EXPECT_EQ(QAccessible::queryAccessibleInterface(widget)->role(), role)
        << widget->objectName().toStdString();
  }
  EXPECT_EQ(QAccessible::queryAccessibleInterface(form_.get())->text(QAccessible::Name), expectedWindow().title);
  EXPECT_FALSE(form_->Image1->accessibleDescription().isEmpty());
  EXPECT_FALSE(form_->Label5->text().isEmpty());

  // The labels that fit their width to their text (Label2, Label3) are
  // sized so; no other label is.
  for (const testkit::ExpectedControl& e : expected) {
    if (auto* label = form_->findChild<TLabel*>(e.name)) {
      EXPECT_EQ(label->autoSize(), e.fitsText) << e.name.toStdString();
    }
  }
  EXPECT_EQ(form_->Image1->source(), QStringLiteral(":/sloperwin/antenna.svg"));

  EXPECT_FALSE(form_->Button1->isDefault());
  EXPECT_FALSE(form_->Button1->autoDefault());
  EXPECT_FALSE(form_->Button2->isDefault());
  EXPECT_FALSE(form_->Button2->autoDefault());
  EXPECT_EQ(form_->Edit1->maxLength(), 32767);
}

// The entry field keeps the first 32767 characters of a longer paste.
TEST_F(WindowTest, PasteKeepsTheFirst32767Characters) {
  QString pasted = QString(40000, u'1');
  pasted[32766] = u'x';
  QGuiApplication::clipboard()->setText(pasted);
  form_->Edit1->setFocus();
  form_->Edit1->paste();
  EXPECT_EQ(form_->Edit1->text(), pasted.left(32767));
}

TEST_F(WindowTest, WindowFrameTitleAndIcon) {
  EXPECT_EQ(form_->windowTitle(), expectedWindow().title);
  EXPECT_EQ(form_->size(), expectedWindow().size);
  EXPECT_EQ(form_->frameGeometry().topLeft(), expectedWindow().place);
  EXPECT_TRUE(form_->isWindow());
  EXPECT_NE(form_->minimumSize(), form_->maximumSize());

  // The program's icon, the window's own.
  const QIcon icon = form_->windowIcon();
  ASSERT_FALSE(icon.isNull());
  for (const int size : kIconSizes) {
    EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size))) << size;
  }
  EXPECT_EQ(testkit::premultiplied(icon.pixmap(QSize(48, 48), 1.0).toImage()),
            testkit::premultiplied(QImage(QStringLiteral(":/sloperwin/icon/sloperwin-48.png"))));

  // The desktop matches the window to the installed menu entry by name.
  EXPECT_TRUE(QFile::exists(QStringLiteral(SLOPER_DESKTOP_ENTRY_DIR "/") +
                            QGuiApplication::desktopFileName() + QStringLiteral(".desktop")))
      << QGuiApplication::desktopFileName().toStdString();
}

TEST_F(WindowTest, ResizingLeavesControlsInPlace) {
  std::vector<QRect> before;
  for (QObject* child : form_->children()) {
    if (auto* widget = qobject_cast<QWidget*>(child)) before.push_back(widget->geometry());
  }
  form_->resize(500, 600);
  QApplication::processEvents();
  form_->resize(200, 150);
  QApplication::processEvents();
  std::size_t i = 0;
  for (QObject* child : form_->children()) {
    if (auto* widget = qobject_cast<QWidget*>(child)) {
      EXPECT_EQ(widget->geometry(), before[i++]) << widget->objectName().toStdString();
    }
  }
}

// The icon files: square, 32-bit with alpha, a transparent corner, a grey
// mast and blue waves.
TEST_F(WindowTest, IconRenderings) {
  for (const int size : kIconSizes) {
    SCOPED_TRACE(size);
    const QImage image(QStringLiteral(":/sloperwin/icon/sloperwin-%1.png").arg(size));
    ASSERT_EQ(image.size(), QSize(size, size));
    ASSERT_TRUE(image.hasAlphaChannel());
    EXPECT_EQ(qAlpha(image.pixel(0, size - 1)), 0);
    bool blue = false;
    bool grey = false;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const QColor c = image.pixelColor(x, y);
        if (c.alpha() < 150) continue;
        blue = blue || (c.blue() > c.red() + 60 && c.blue() > c.green() + 30);
        grey = grey || (std::abs(c.red() - c.green()) < 16 && std::abs(c.green() - c.blue()) < 16 &&
                        c.red() > 50 && c.red() < 200);
      }
    }
    EXPECT_TRUE(blue);
    EXPECT_TRUE(grey);
  }
}

// The picture fills 229 x 161 of the 241 x 161 box, 6 pixels in.
TEST_F(WindowTest, PictureFittedAndCentredInItsBox) {
  EXPECT_EQ(form_->Image1->pictureRect(), QRect(6, 0, 229, 161));
  const QImage shot = form_->grab().toImage();
  const QColor background = shot.pixelColor(5, 215);
  int dark = 0;
  for (int y = 40; y < 201; ++y) {
    EXPECT_EQ(shot.pixelColor(21, y), background) << y;
    EXPECT_EQ(shot.pixelColor(251, y), background) << y;
    for (int x = 22; x < 251; ++x) dark += qGray(shot.pixel(x, y)) < 100 ? 1 : 0;
  }
  EXPECT_EQ(shot.pixelColor(100, 201), background);
  EXPECT_EQ(shot.pixelColor(23, 60), QColor(Qt::white));
  EXPECT_EQ(shot.pixelColor(249, 190), QColor(Qt::white));
  EXPECT_GT(dark, 800);

}

TEST_F(WindowTest, TabOrderAndKeys) {
  // No control has the focus until the user gives it one.
  QWidget* const controls[] = {form_->Button1, form_->Button2, form_->Edit1};
  for (QWidget* control : controls) EXPECT_FALSE(control->hasFocus());

  const auto tab = [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); };
  tab();
  EXPECT_TRUE(form_->Button1->hasFocus());
  tab();
  EXPECT_TRUE(form_->Button2->hasFocus());
  tab();
  EXPECT_TRUE(form_->Edit1->hasFocus());
  tab();
  EXPECT_TRUE(form_->Button1->hasFocus());
  const auto backTab = [] {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
  };
  backTab();
  EXPECT_TRUE(form_->Edit1->hasFocus());
  backTab();
  EXPECT_TRUE(form_->Button2->hasFocus());
  backTab();
  EXPECT_TRUE(form_->Button1->hasFocus());

  // Enter in the entry field is no Calculate; Escape closes nothing.
  form_->Edit1->setFocus();
  QTest::keyClicks(form_->Edit1, QStringLiteral("7050"));
  QTest::keyClick(form_->Edit1, Qt::Key_Return);
  QTest::keyClick(form_->Edit1, Qt::Key_Enter, Qt::KeypadModifier);
  QTest::keyClick(form_->Edit1, Qt::Key_Escape);
  QTest::keyClick(form_.get(), Qt::Key_Escape);
  EXPECT_EQ(form_->Label3->text(), QString());
  EXPECT_TRUE(form_->isVisible());

  // Enter, keypad Enter and the space bar on a focused button click it.
  const QString expectedL = testkit::expectedResults(QStringLiteral("7050"), expectedSeparator())[0];
  for (const auto& [key, modifiers] : {std::pair{Qt::Key_Return, Qt::NoModifier},
                                       std::pair{Qt::Key_Enter, Qt::KeypadModifier},
                                       std::pair{Qt::Key_Space, Qt::NoModifier}}) {
    form_->Label3->setText(QString());
    form_->Button1->setFocus();
    QTest::keyClick(form_->Button1, key, modifiers);
    EXPECT_EQ(form_->Label3->text(), expectedL) << key;
  }
  // With a modifier Enter is no click.
  form_->Label3->setText(QString());
  QTest::keyClick(form_->Button1, Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(form_->Label3->text(), QString());

  form_->Button2->setFocus();
  QTest::keyClick(form_->Button2, Qt::Key_Return);
  EXPECT_FALSE(form_->isVisible());
}

struct CalculateCase {
  const char16_t* typed;  // "." stands for the separator in force
  const char16_t* l;      // null: the results of expected_results.txt for resultsOf
  const char16_t* a;
  const char16_t* b;
  const char16_t* resultsOf = nullptr;
};

const CalculateCase kCalculations[] = {
    {u"7050", nullptr, nullptr, nullptr, u"7050"},
    {u"14100", nullptr, nullptr, nullptr, u"14100"},
    {u"1850", u"154.3", u"115.7", u"38.58"},
    {u"28500", u"10.02", u"7.513", u"2.504"},
    {u"21200", u"13.47", u"10.1", u"3.367"},
    {u"1440", u"198.3", u"148.7", u"49.56"},
    {u"1000", u"285.5", u"214.1", u"71.37"},
    {u"1e3", u"285.5", u"214.1", u"71.37"},
    {u"100", u"2855", u"2141", u"713.7"},
    {u"10", u"2.855E04", u"2.141E04", u"7137"},
    {u"500000000", u"0.000571", u"0.0004282", u"0.0001427"},
    {u"5000000000", u"5.71E-05", u"4.282E-05", u"1.427E-05"},
    {u"-7050", u"-40.49", u"-30.37", u"-10.12"},
    {u"0", u"INF", u"INF", u"INF"},
    {u".", u"INF", u"INF", u"INF"},
    {u"-0", u"-INF", u"-INF", u"-INF"},
    {u"1E39", u"0", u"0", u"0"},
    {u"-1E39", u"0", u"0", u"0"},
    {u"1E500", u"0", u"0", u"0"},
    {u" 7050 ", nullptr, nullptr, nullptr, u"7050"},
    {u"7050.5", u"40.49", u"30.37", u"10.12"},
    {u"5E", u"5.71E04", u"4.282E04", u"1.427E04"},
};

TEST_F(WindowTest, CalculatesThroughClicks) {
  EXPECT_EQ(FormatSettings.DecimalSeparator, expectedSeparator());
  const auto& controls = expectedWindow().controls;
  const auto found = std::find_if(controls.begin(), controls.end(),
                                  [](const testkit::ExpectedControl& c) { return c.name == u"Label3"; });
  ASSERT_NE(found, controls.end());
  const testkit::ExpectedControl& label3 = *found;
  for (const CalculateCase& c : kCalculations) {
    const QString typed = withSeparator(c.typed);
    SCOPED_TRACE(typed.toStdString());
    calculate(typed);
    const std::vector<QString> expected =
        c.resultsOf != nullptr
            ? testkit::expectedResults(QString::fromUtf16(c.resultsOf), expectedSeparator())
            : std::vector<QString>{lengthText("L", c.l), lengthText("A", c.a), lengthText("B", c.b),
                                   testkit::expectedResults(QStringLiteral("7050"), expectedSeparator())[3]};
    EXPECT_EQ(results(), expected);
    EXPECT_EQ(form_->Edit1->text(), typed);
    // Label3 grows to the right on one line, as wide as its text.
    EXPECT_EQ(form_->Label3->geometry(),
              QRect(label3.box.topLeft(), QSize(form_->Label3->sizeHint().width(), label3.box.height())));
    EXPECT_GE(form_->Label3->width(),
              form_->Label3->fontMetrics().horizontalAdvance(form_->Label3->text()));
  }
}

// What assistive technology is told of a calculation (expected_results.txt):
// the frequency as typed (blanks around it dropped, "." standing for the
// separator in force), then the four results of `resultsOf` kHz.
QString summaryText(const char16_t* resultsOf, const char16_t* typed = nullptr) {
  return testkit::expectedAnnouncement(QString::fromUtf16(resultsOf), expectedSeparator(),
                                       typed == nullptr ? QString() : withSeparator(typed));
}

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// Without the announcement event, the results reach assistive technology
// together, with their frequency, as the description of the Calculate
// button (the events are checked through AT-SPI); a text that is no number
// leaves it as it was.
TEST_F(WindowTest, ResultsOfferedTogether) {
  EXPECT_EQ(form_->Button1->accessibleDescription(), QString());
  calculate(QStringLiteral(" 7050  "));
  const QString first = summaryText(u"7050");
  EXPECT_EQ(form_->Button1->accessibleDescription(), first);
  {
    BoxWatcher watcher;
    calculate(QStringLiteral("x"));
  }
  EXPECT_EQ(form_->Button1->accessibleDescription(), first);
  calculate(withSeparator(u"14100.0"));
  EXPECT_EQ(form_->Button1->accessibleDescription(), summaryText(u"14100", u"14100.0"));
}
#endif

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
// Every Calculate is announced at once from the Calculate button, the same
// results again too, with the frequency as typed; one that fails announces
// nothing. The button's description stays empty (its change would be
// spoken as well).
TEST_F(WindowTest, EachCalculateIsAnnounced) {
  static std::vector<std::pair<QObject*, QString>>* announced = nullptr;
  std::vector<std::pair<QObject*, QString>> heard;
  announced = &heard;
  const QAccessible::UpdateHandler previous = QAccessible::installUpdateHandler([](QAccessibleEvent* event) {
    if (event->type() == QAccessible::Announcement) {
      announced->emplace_back(event->object(), static_cast<QAccessibleAnnouncementEvent*>(event)->message());
    }
  });
  calculate(QStringLiteral(" 7050  "));
  calculate(QStringLiteral("7050"));
  {
    BoxWatcher watcher;
    calculate(QStringLiteral("abc"));
  }
  calculate(withSeparator(u"14100.0"));
  QAccessible::installUpdateHandler(previous);
  const QString first = summaryText(u"7050");
  const std::vector<std::pair<QObject*, QString>> expected = {
      {form_->Button1, first},
      {form_->Button1, first},
      {form_->Button1, summaryText(u"14100", u"14100.0")}};
  EXPECT_EQ(heard, expected);
  EXPECT_EQ(form_->Button1->accessibleDescription(), QString());
}
#endif

#ifndef _WIN32
QString fileText(const QString& path) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << path.toStdString();
  return QString::fromUtf8(file.readAll());
}

// What the manual pages (generated for this build's Qt) and the README say
// a screen reader is told after a calculation is what the program does
// here: announces the results (Qt 6.8 on), or makes them the Calculate
// button's description. The README's claim for this Qt is its sentence
// "With Qt 6.N" of the highest N up to this Qt's.
TEST_F(WindowTest, ManualAndReadmeTellWhatAScreenReaderIsTold) {
  bool announced = false;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
  static bool* seen = nullptr;
  seen = &announced;
  const QAccessible::UpdateHandler previous = QAccessible::installUpdateHandler([](QAccessibleEvent* event) {
    if (event->type() == QAccessible::Announcement) *seen = true;
  });
  calculate(QStringLiteral("7050"));
  QAccessible::installUpdateHandler(previous);
#else
  calculate(QStringLiteral("7050"));
#endif
  const bool described = !form_->Button1->accessibleDescription().isEmpty();
  ASSERT_NE(announced, described) << "the results are told one way";

  const QString english = fileText(QStringLiteral(SLOPER_MANUAL_DIR "/sloperwin.1"));
  const QString russian = fileText(QStringLiteral(SLOPER_MANUAL_DIR "/ru/sloperwin.1"));
  EXPECT_EQ(english.contains(QLatin1String("announces")), announced);
  EXPECT_EQ(english.contains(QLatin1String("button describes")), described);
  EXPECT_EQ(russian.contains(QStringLiteral("объявляет")), announced);
  EXPECT_EQ(russian.contains(QStringLiteral("РАСЧИТАТЬ описывает")), described);

  const QString readme = fileText(QStringLiteral(SLOPER_README)).simplified();
  const QRegularExpression sentence(QStringLiteral("With Qt 6\\.(\\d+)[^.]*\\.[^.]*"));
  int best = -1;
  QString claim;
  for (auto it = sentence.globalMatch(readme); it.hasNext();) {
    const QRegularExpressionMatch match = it.next();
    const int minor = match.captured(1).toInt();
    if (minor <= QT_VERSION_MINOR && minor > best) {
      best = minor;
      claim = match.captured(0);
    }
  }
  // The README quotes the announcement for 7050 kHz under Russian settings.
  EXPECT_TRUE(readme.contains(testkit::expectedAnnouncement(QStringLiteral("7050"), u',')))
      << testkit::expectedAnnouncement(QStringLiteral("7050"), u',').toStdString();
  ASSERT_GE(best, 0) << "the README says nothing of Qt 6." << QT_VERSION_MINOR;
  EXPECT_EQ(claim.contains(QLatin1String("announced")), announced) << claim.toStdString();
  EXPECT_EQ(claim.contains(QLatin1String("describes")), described) << claim.toStdString();
}

// The README and the manual pages name the window's digit count.
TEST_F(WindowTest, ReadmeAndManualPagesNameTheDigitCount) {
  static_assert(number_text::kSignificantDigits >= 2 && number_text::kSignificantDigits <= 8);
  const char* const english[] = {"", "", "two", "three", "four", "five", "six", "seven", "eight"};
  const char16_t* const russian[] = {u"", u"", u"двумя", u"тремя", u"четырьмя", u"пятью", u"шестью", u"семью", u"восемью"};
  const QString count = QLatin1String(english[number_text::kSignificantDigits]);
  const QString readme = fileText(QStringLiteral(SLOPER_README)).simplified();
  EXPECT_TRUE(readme.contains(QStringLiteral("lengths are shown with ") + count + QStringLiteral(" digits")));
  EXPECT_TRUE(readme.contains(u'(' + count + QStringLiteral(" significant digits)")));
  EXPECT_TRUE(fileText(QStringLiteral(SLOPER_MANUAL_DIR "/sloperwin.1"))
                  .simplified()
                  .contains(QStringLiteral("with ") + count + QStringLiteral(" significant digits")));
  EXPECT_TRUE(fileText(QStringLiteral(SLOPER_MANUAL_DIR "/ru/sloperwin.1"))
                  .simplified()
                  .contains(QStringLiteral("с ") + QString::fromUtf16(russian[number_text::kSignificantDigits]) +
                            QStringLiteral(" значащими цифрами")));
}

// The manual pages' example, the lengths for 7050 kHz, is what the window
// shows (expected_results.txt): the full stop in English, the comma in
// Russian.
TEST_F(WindowTest, ManualPagesExampleIsTheWindowsResults) {
  const auto lengths = [](QChar separator, const QString& metres) {
    const std::vector<QString> results = testkit::expectedResults(QStringLiteral("7050"), separator);
    QStringList parts;
    for (std::size_t i = 0; i < 3; ++i) {
      // "L: 40.49 m." -> "L = 40.49 m"
      QString number = results[i].section(u' ', 1, 1);
      parts.append(results[i].left(1) + QStringLiteral(" = ") + number + u' ' + metres);
    }
    return parts.join(QStringLiteral(", "));
  };
  const QString english = fileText(QStringLiteral(SLOPER_MANUAL_DIR "/sloperwin.1"));
  const QString russian = fileText(QStringLiteral(SLOPER_MANUAL_DIR "/ru/sloperwin.1"));
  EXPECT_TRUE(english.contains(QStringLiteral("For 7050 kHz: ") + lengths(u'.', QStringLiteral("m")) + u'.'))
      << lengths(u'.', QStringLiteral("m")).toStdString();
  EXPECT_TRUE(russian.contains(QStringLiteral("Для 7050 кГц: ") + lengths(u',', QStringLiteral("м")) + u'.'))
      << lengths(u',', QStringLiteral("м")).toStdString();
}
#endif

TEST_F(WindowTest, TextThatIsNoNumberShowsTheBoxAndKeepsTheResults) {
  calculate(QStringLiteral("7050"));
  const std::vector<QString> previous = results();
  const QString otherSeparator = expectedSeparator() == u'.' ? QStringLiteral("7050,5")
                                                             : QStringLiteral("7050.5");
  const QString invalid[] = {QString(), QStringLiteral("   "), QStringLiteral("-"),
                             QStringLiteral("E5"), QStringLiteral("7 050"),
                             QStringLiteral("7050 kHz"), QStringLiteral("\t7050"), otherSeparator,
                             QStringLiteral("<b>7050</b>")};
  for (const QString& text : invalid) {
    SCOPED_TRACE(text.left(20).toStdString());
    std::vector<QString> whileOpen;
    {
      BoxWatcher watcher([&](QMessageBox&) { whileOpen = results(); });
      calculate(text);
      ASSERT_EQ(watcher.boxes().size(), 1u);
      const BoxRecord& box = watcher.boxes().front();
      EXPECT_EQ(box.title, QStringLiteral("Error"));
      EXPECT_EQ(box.text, notAFloatMessage(text));
      EXPECT_EQ(box.icon, QMessageBox::Critical);
      EXPECT_EQ(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
      EXPECT_EQ(box.textFormat, Qt::PlainText);
      EXPECT_EQ(box.detailedText, QString());
    }
    EXPECT_EQ(whileOpen, previous);
    EXPECT_EQ(results(), previous);
    EXPECT_EQ(form_->Edit1->text(), text);
    EXPECT_TRUE(form_->isVisible());
  }
  calculate(QStringLiteral("14100"));
  EXPECT_EQ(form_->Label3->text(), testkit::expectedResults(QStringLiteral("14100"), expectedSeparator())[0]);
}

// The longest text the field holds: the box shows its two ends, the
// details area and the error's message the whole text.
TEST_F(WindowTest, LongestTextIsShownByItsEnds) {
  const QString typed = QString(32766, u'7') + u'x';
  QString message;
  BoxWatcher watcher;
  form_->Edit1->setText(typed);
  ASSERT_EQ(form_->Edit1->text(), typed);
  try {
    form_->Button1Click(form_->Button1);
  } catch (const EConvertError& error) {
    message = error.Message;
  }
  EXPECT_EQ(message,
            u'\'' + typed + QStringLiteral("' is not a valid floating point value"));
  QTest::mouseClick(form_->Button1, Qt::LeftButton);
  ASSERT_EQ(watcher.boxes().size(), 1u);
  const BoxRecord& box = watcher.boxes().front();
  EXPECT_EQ(box.text, u'\'' + QString(63, u'7') + QChar(0x2026) + QString(25, u'7') +
                          QStringLiteral("x' is not a valid floating point value."));
  EXPECT_EQ(box.detailedText, notAFloatMessage(typed));
}

TEST_F(WindowTest, CloseWorksWhateverTheState) {
  form_->Edit1->setText(QStringLiteral("not a number"));
  QTest::mouseClick(form_->Button2, Qt::LeftButton);
  EXPECT_FALSE(form_->isVisible());
}

// A picture that cannot be read fails the window's construction.
TEST_F(ApplicationTest, UnreadablePictureIsAnError) {
  TImage image;
  EXPECT_THROW(image.setSource(QStringLiteral(":/sloperwin/no-such-picture.svg")), Exception);
  EXPECT_TRUE(image.pictureRect().isNull());
  EXPECT_EQ(image.source(), QString());
  // Painted, it shows its background alone.
  image.resize(40, 30);
  const QImage painted = image.grab().toImage();
  for (int y = 0; y < painted.height(); ++y) {
    for (int x = 0; x < painted.width(); ++x) ASSERT_EQ(painted.pixel(x, y), painted.pixel(0, 0)) << x << "," << y;
  }
  EXPECT_NO_THROW(image.setSource(QStringLiteral(":/sloperwin/antenna.svg")));
}

// Errors that escape an event outside the buttons' handlers.
class ThrowingReceiver : public QObject {
 public:
  std::function<void()> raise;

  bool event(QEvent* event) override {
    if (event->type() == QEvent::User) raise();
    return QObject::event(event);
  }
};

TEST_F(ApplicationTest, EventLoopShowsWhatEscapesAnEvent) {
  struct Case {
    std::function<void()> raise;
    std::vector<QString> shown;  // texts of the boxes, none for a silent error
  };
  const Case cases[] = {
      {[] { throw Exception(QStringLiteral("Thrown from an event")); },
       {QStringLiteral("Thrown from an event.")}},
      {[] { throw EAbort(QStringLiteral("Operation aborted")); }, {}},
      {[] {
         throw Exception(QStringLiteral("Outer"),
                         std::make_shared<const Exception>(QStringLiteral("The cause")));
       },
       {QStringLiteral("The cause.")}},
      {[] { throw std::runtime_error("disk full"); }, {QStringLiteral("Unexpected error: disk full.")}},
      {[] { throw 42; }, {QStringLiteral("Unexpected error of an unknown kind.")}},
  };
  for (const Case& c : cases) {
    ThrowingReceiver receiver;
    receiver.raise = c.raise;
    BoxWatcher watcher;
    QEvent event(QEvent::User);
    QCoreApplication::sendEvent(&receiver, &event);
    std::vector<QString> texts;
    for (const BoxRecord& box : watcher.boxes()) texts.push_back(box.text);
    EXPECT_EQ(texts, c.shown);
  }
}

// An error raised while an error box is open opens no second box.
TEST_F(WindowTest, NoSecondBoxWhileOneIsOpen) {
  form_->Edit1->setText(QStringLiteral("x"));
  BoxWatcher watcher([&](QMessageBox&) {
    form_->Edit1->setText(QStringLiteral("y"));
    form_->Button1->click();
  });
  calculate(QStringLiteral("x"));
  ASSERT_EQ(watcher.boxes().size(), 1u);
  EXPECT_EQ(watcher.boxes().front().text, notAFloatMessage(QStringLiteral("x")));
  calculate(QStringLiteral("7050"));
  EXPECT_EQ(form_->Label7->text(), testkit::expectedResults(QStringLiteral("7050"), expectedSeparator())[3]);
}

// The whole program path: start-up, the loop, the commands, Close.
TEST(MainRoutine, RunsTheWindowUntilCloseAndReturnsZero) {
  int result = -1;
  bool closedByButton = false;
  std::vector<BoxRecord> boxes;
  const int exitCode = runApplication(testkit::testArgc(), testkit::testArgv(), [&] {
    BoxWatcher watcher;
    testkit::whenLoopRuns([&] {
      ASSERT_NE(Form1, nullptr);
      EXPECT_EQ(Application->MainForm(), Form1);
      EXPECT_TRUE(Form1->isVisible());
      EXPECT_EQ(Form1->frameGeometry().topLeft(), expectedWindow().place);
      QTest::keyClicks(Form1->Edit1, QStringLiteral("7050 kHz"));
      QTest::mouseClick(Form1->Button1, Qt::LeftButton);
      EXPECT_EQ(Form1->Label3->text(), QString());
      Form1->Edit1->clear();
      QTest::keyClicks(Form1->Edit1, QStringLiteral("7050"));
      QTest::mouseClick(Form1->Button1, Qt::LeftButton);
      EXPECT_EQ(Form1->Label6->text(), testkit::expectedResults(QStringLiteral("7050"), expectedSeparator())[2]);
      closedByButton = true;
      QTest::mouseClick(Form1->Button2, Qt::LeftButton);
    });
    // Ends a loop that Close failed to end, so that the test fails instead
    // of hanging.
    QTimer::singleShot(20000, [&] { closedByButton = false; QCoreApplication::exit(1); });
    result = runMainRoutine(Form1);
    boxes = watcher.boxes();
    return result;
  });
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(closedByButton);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes.front().text, notAFloatMessage(QStringLiteral("7050 kHz")));
  EXPECT_EQ(Form1, nullptr);  // the window went with the application object
}

TEST(MainRoutine, ClosingFromTheTitleBarEndsTheLoop) {
  std::size_t boxCount = 99;
  const int exitCode = runApplication(testkit::testArgc(), testkit::testArgv(), [&] {
    BoxWatcher watcher;
    testkit::whenLoopRuns([] {
      // What the window system sends when the user closes the window.
      QCloseEvent close;
      QCoreApplication::sendEvent(Form1->windowHandle(), &close);
    });
    QTimer::singleShot(20000, [] { QCoreApplication::exit(1); });
    const int result = runMainRoutine(Form1);
    boxCount = watcher.boxes().size();
    return result;
  });
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(boxCount, 0u);
}

// The clean-up after the main routine is bounded: work that returns in
// time is left alone; work that does not is reported once, on another
// thread, and still awaited; runApplication hands a stuck clean-up of Qt
// its bound and the main routine's result; and the program's way ends
// the process at once with that result.
TEST(BoundedCleanUp, WorkThatReturnsInTimeIsNotStuck) {
  bool worked = false;
  int stuck = 0;
  runBounded(std::chrono::seconds(10), [&] { worked = true; }, [&] { ++stuck; });
  EXPECT_TRUE(worked);
  EXPECT_EQ(stuck, 0);
}

TEST(BoundedCleanUp, StuckWorkIsReportedOnceAndStillAwaited) {
  std::promise<void> release;
  std::future<void> released = release.get_future();
  bool returned = false;
  int stuck = 0;
  runBounded(std::chrono::milliseconds(20), [&] { released.wait(); returned = true; }, [&] {
    ++stuck;
    release.set_value();
  });
  EXPECT_TRUE(returned);
  EXPECT_EQ(stuck, 1);
}

namespace stuck_clean_up {
std::promise<int> endedWith;
const std::shared_future<int> ended = endedWith.get_future().share();
// An object of the Qt application whose destruction waits until the
// stuck clean-up has been ended (for a few seconds at most, so that a
// clean-up that nothing ends fails the test instead of hanging it).
class HeldInCleanUp : public QObject {
 public:
  using QObject::QObject;
  ~HeldInCleanUp() override { ended.wait_for(std::chrono::seconds(5)); }
};
void end(int status) { endedWith.set_value(status); }
}  // namespace stuck_clean_up

TEST(BoundedCleanUp, RunApplicationEndsAStuckCleanUpWithTheRoutinesResult) {
  const StuckCleanUp before = setStuckCleanUp({std::chrono::milliseconds(50), stuck_clean_up::end});
  const int exitCode = runApplication(testkit::testArgc(), testkit::testArgv(), [] {
    new stuck_clean_up::HeldInCleanUp(qApp);
    return 7;
  });
  setStuckCleanUp(before);
  EXPECT_EQ(exitCode, 7);
  ASSERT_EQ(stuck_clean_up::ended.wait_for(std::chrono::seconds(0)), std::future_status::ready);
  EXPECT_EQ(stuck_clean_up::ended.get(), 7);
}

#if GTEST_HAS_DEATH_TEST && !defined(_WIN32)
TEST(BoundedCleanUpDeathTest, TheProgramsWayEndsAtOnceWithTheStatus) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(endStuckProcess(0), ::testing::ExitedWithCode(0), "clean-up did not end in time");
  EXPECT_EXIT(endStuckProcess(3), ::testing::ExitedWithCode(3), "the program ends now");
}

// A test program whose clean-up is stuck passes only when its last test
// had made its checks.
TEST(BoundedCleanUpDeathTest, AStuckTestPassesOnlyOnceItsChecksAreDone) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(testkit::endStuckTest(0), ::testing::ExitedWithCode(1), "not every check was made");
  EXPECT_EXIT(
      {
        testkit::checksDone();
        testkit::endStuckTest(0);
      },
      ::testing::ExitedWithCode(0), "with its checks passed");
}
#endif

// A window with no description of its own: no place, no controls.
class PlainForm : public TForm {
 public:
  using TForm::TForm;
};

// Run with the windows it was asked for: none (it returns at once), the
// loop ended before it started (the window is made and shown, the loop never
// runs), or two windows, of which the first is the main one: closing the
// other leaves the loop running, and an error while the main window is
// hidden gets a box of its own, over no window. The other window, deleted
// early, is not deleted again.
TEST(MainRoutine, RunWithNoneOneOrTwoWindows) {
  enum Start { NoWindow, TerminatedFirst, TwoWindows };
  const struct {
    const char* name;
    Start start;
  } cases[] = {{"no window", NoWindow}, {"terminated first", TerminatedFirst}, {"two windows", TwoWindows}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlainForm* first = nullptr;
    PlainForm* second = nullptr;
    bool loopRan = false;
    bool firstShown = false;
    bool loopAfterSecondClosed = false;
    std::vector<BoxRecord> boxes;
    const int exitCode = runApplication(testkit::testArgc(), testkit::testArgv(), [&] {
      BoxWatcher watcher;
      Application->Initialize();
      if (c.start != NoWindow) Application->CreateForm(first);
      if (c.start == TwoWindows) Application->CreateForm(second);
      if (c.start == TerminatedFirst) Application->Terminate();
      testkit::whenLoopRuns([&] {
        loopRan = true;
        if (c.start != TwoWindows) return;
        EXPECT_EQ(Application->MainForm(), first);
        second->Close();
        delete second;  // a window may go before the application object
        QTimer::singleShot(0, [&] {
          loopAfterSecondClosed = true;
          first->hide();
          Application->ShowException(Exception(QStringLiteral("While hidden")));
          first->Close();
        });
      });
      QTimer::singleShot(20000, [] { QCoreApplication::exit(1); });
      Application->Run();
      firstShown = first != nullptr && first->isVisible();
      boxes = watcher.boxes();
      return 0;
    });
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(first, nullptr);  // the windows went with the application object
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(loopRan, c.start == TwoWindows);
    EXPECT_EQ(firstShown, c.start == TerminatedFirst);
    EXPECT_EQ(loopAfterSecondClosed, c.start == TwoWindows);
    if (c.start == TwoWindows) {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes.front().text, QStringLiteral("While hidden."));
      EXPECT_EQ(boxes.front().parent, nullptr);
    } else {
      EXPECT_TRUE(boxes.empty());
    }
  }
}

// A window is placed by its description only when it gives both Left and
// Top; with either missing it goes where the platform puts a window without
// a description.
TEST_F(ApplicationTest, PlacedByItsDescriptionOnlyWithLeftAndTop) {
  const auto placeShown = [](std::optional<int> left, std::optional<int> top) {
    PlainForm form(Application);
    form.resize(200, 100);
    if (left) form.setProperty("Left", *left);
    if (top) form.setProperty("Top", *top);
    form.Show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
    return form.frameGeometry().topLeft();
  };
  const QPoint platformsPlace = placeShown(std::nullopt, std::nullopt);
  const struct {
    std::optional<int> left;
    std::optional<int> top;
    std::optional<QPoint> place;  // none: the platform's
  } cases[] = {{137, 59, QPoint(137, 59)}, {137, std::nullopt, std::nullopt}, {std::nullopt, 59, std::nullopt}};
  for (const auto& c : cases) {
    EXPECT_EQ(placeShown(c.left, c.top), c.place.value_or(platformsPlace))
        << c.left.value_or(-1) << "," << c.top.value_or(-1);
  }
}

// Shown, a window leaves the focus with the control that already has it;
// else it takes the focus itself, so that no control has it until the user
// gives it one (not the first of the Tab chain, which Qt would choose).
TEST_F(ApplicationTest, ShownWindowKeepsTheFocusAControlHas) {
  for (const bool controlFocused : {true, false}) {
    SCOPED_TRACE(controlFocused ? "a control has the focus" : "no control has the focus");
    PlainForm form(Application);
    new QLineEdit(&form);  // the first of the Tab chain
    auto* second = new QLineEdit(&form);
    second->move(0, 30);
    if (controlFocused) second->setFocus();
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_EQ(QApplication::focusWidget(), controlFocused ? static_cast<QWidget*>(second) : &form);
  }
}

// To assistive technology a form is a window only where it is one: put
// inside another window it is offered as any plain widget is, a client area.
TEST_F(ApplicationTest, AFormInsideAWindowIsNoWindowToAssistiveTechnology) {
  PlainForm outer(Application);
  PlainForm inner(Application);
  inner.setParent(&outer);
  const std::pair<QWidget*, QAccessible::Role> roles[] = {{&outer, QAccessible::Window},
                                                          {&inner, QAccessible::Client}};
  for (const auto& [form, role] : roles) {
    EXPECT_EQ(QAccessible::queryAccessibleInterface(form)->role(), role) << (form == &inner ? "inner" : "outer");
  }
}

// A window that runs without the application object (Application is null,
// as before runApplication makes it or after it is gone): an error in its
// handler has no box to go to and goes no further, and closing it ends
// nothing, with no crash either way.
class HandlingForm : public TForm {
 public:
  using TForm::TForm;
  void handle(const std::function<void()>& handler) { dispatchHandler(handler); }
};

TEST(FormWithoutApplication, ErrorsAndClosingReachNoApplication) {
  QApplication qtApplication(testkit::testArgc(), testkit::testArgv());
  ASSERT_EQ(Application, nullptr);
  BoxWatcher watcher;
  HandlingForm form(nullptr);
  form.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  bool handled = false;
  form.handle([&] {
    handled = true;
    throw Exception(QStringLiteral("No one to show it"));
  });
  form.Close();
  EXPECT_TRUE(handled);
  EXPECT_FALSE(form.isVisible());
  EXPECT_TRUE(watcher.boxes().empty());
}

// Floating-point traps, as each platform's C library sets and reads them.
#ifdef _WIN32
void enableTraps() {
  unsigned int previous = 0;
  _controlfp_s(&previous, _MCW_EM & ~(_EM_ZERODIVIDE | _EM_INVALID | _EM_OVERFLOW), _MCW_EM);
}
int enabledTraps() {
  unsigned int control = 0;
  _controlfp_s(&control, 0, 0);
  return static_cast<int>(~control & _MCW_EM);
}
void disableTraps() {
  unsigned int previous = 0;
  _controlfp_s(&previous, _MCW_EM, _MCW_EM);
}
#else
void enableTraps() { feenableexcept(FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW); }
int enabledTraps() { return fegetexcept(); }
void disableTraps() { fedisableexcept(FE_ALL_EXCEPT); }
#endif

TEST(MainRoutine, StartUpMasksTrapsAndReadsTheSeparator) {
  enableTraps();
  int trapsInside = -1;
  QChar separator;
  double quotient = 0;
  const int exitCode = runApplication(testkit::testArgc(), testkit::testArgv(), [&] {
    trapsInside = enabledTraps();
    separator = FormatSettings.DecimalSeparator;
    volatile double zero = 0;
    quotient = 1 / zero;
    return 0;
  });
  disableTraps();
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(trapsInside, 0);
  EXPECT_TRUE(std::isinf(quotient));
  EXPECT_EQ(separator, expectedSeparator());
}

// A window class whose construction fails, as when its description
// cannot be read.
template <class Error>
class FailingForm : public TForm {
 public:
  explicit FailingForm(TComponent* owner) : TForm(owner) {
    auto* child = new QWidget(this);
    child->show();
    throw Error();
  }
};

struct PictureUnreadable : Exception {
  PictureUnreadable() : Exception(QStringLiteral("The picture cannot be read")) {}
};

template <class Form>
void expectOneBoxNoWindow(const QString& expectedText) {
  Form* form = nullptr;
  std::vector<BoxRecord> boxes;
  int visibleWindowsWhileOpen = -1;
  const int exitCode = runApplication(testkit::testArgc(), testkit::testArgv(), [&] {
    BoxWatcher watcher([&](QMessageBox& box) {
      visibleWindowsWhileOpen = 0;
      for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window != &box && window->isVisible()) ++visibleWindowsWhileOpen;
      }
    });
    const int result = runMainRoutine(form);
    boxes = watcher.boxes();
    return result;
  });
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(form, nullptr);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes.front().title, QStringLiteral("Error"));
  EXPECT_EQ(boxes.front().text, expectedText);
  EXPECT_EQ(boxes.front().icon, QMessageBox::Critical);
  EXPECT_EQ(visibleWindowsWhileOpen, 0);
}

TEST(MainRoutine, FailedWindowCreationShowsOneBoxAndNoWindow) {
  expectOneBoxNoWindow<FailingForm<PictureUnreadable>>(
      QStringLiteral("The picture cannot be read."));
}

TEST(MainRoutine, FailureOfAnotherKindShowsAnEmptyBox) {
  expectOneBoxNoWindow<FailingForm<std::bad_alloc>>(QString());
}

}  // namespace
}  // namespace sloperwin
