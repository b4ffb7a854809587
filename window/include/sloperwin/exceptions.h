// The error classes of the windowed program. Errors travel as C++
// exceptions of these classes; the application object shows those that
// escape an event handler or start-up in the error box (error_box.h).
#pragma once

#include <QString>

#include <memory>

namespace sloperwin {

// The root error class: a message and, optionally, the error that caused
// it (an inner exception, itself possibly with an inner one).
class Exception {
 public:
  // Example: Exception(u"Disk full"_s).Message == u"Disk full".
  explicit Exception(QString message);
  // The new error wraps `inner`, which may be null (no inner error).
  Exception(QString message, std::shared_ptr<const Exception> inner);
  Exception(const Exception&) = default;
  Exception& operator=(const Exception&) = default;
  Exception(Exception&&) noexcept = default;
  Exception& operator=(Exception&&) noexcept = default;
  virtual ~Exception();

  // The error this one wraps; null when there is none.
  const Exception* InnerException() const noexcept;
  // The innermost error of the chain; this error itself when it wraps none.
  const Exception& GetBaseException() const noexcept;

  QString Message;

 private:
  std::shared_ptr<const Exception> inner_;
};

// The silent error: the event loop drops it without showing anything.
class EAbort : public Exception {
 public:
  using Exception::Exception;
};

// A text that is not a number in the form the conversion expects.
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

}  // namespace sloperwin
