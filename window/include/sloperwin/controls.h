// The controls of the window description: text label, push button and
// picture, each a Qt widget with the behaviour the window relies on.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include "sloperwin/picture.h"

namespace sloperwin {

// Lets assistive technology see the window as a frame and the picture as an
// image (a plain QWidget is offered as a generic area). Qt forgets its
// factories when an application object is destroyed, so every window and
// picture calls this when it is made; a second call changes nothing.
void installAccessibleFactory();

// A plain-text label. With autoSize its box follows its text in width
// (height unchanged) whenever the text changes; otherwise the box is fixed.
// Assistive technology reads the text as the label's name.
class TLabel : public QLabel {
  Q_OBJECT
  Q_PROPERTY(bool autoSize READ autoSize WRITE setAutoSize)
  Q_PROPERTY(QString text READ text WRITE setText)

 public:
  explicit TLabel(QWidget* parent = nullptr);

  bool autoSize() const noexcept { return autoSize_; }
  void setAutoSize(bool autoSize);

  // Replaces QLabel::setText for every caller that knows the label as a
  // TLabel, which the window description and the commands do.
  void setText(const QString& text);

 private:
  void fitToText();

  bool autoSize_ = false;
};

// A push button that is never a default button, and that is clicked by
// Enter or Return (as by the space bar) while it has the focus.
class TButton : public QPushButton {
  Q_OBJECT

 public:
  explicit TButton(QWidget* parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

// A picture drawn from an SVG resource (see Picture), fitted into the box with its aspect
// ratio kept, centred, its edges on whole pixels, and rendered at the
// display's pixel density. Assistive technology sees an image whose
// description is the widget's accessibleDescription.
class TImage : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString source READ source WRITE setSource)

 public:
  explicit TImage(QWidget* parent = nullptr);

  QString source() const { return source_; }
  // Loads the picture from `path` (a file or a ":/" resource). Throws
  // Exception when it cannot be read.
  void setSource(const QString& path);

  // Where the picture stands in the box, in the widget's coordinates.
  // Example: a 478 x 336 picture in a 241 x 161 box -> (6, 0, 229 x 161).
  QRect pictureRect() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString source_;
  Picture picture_;
};

}  // namespace sloperwin
