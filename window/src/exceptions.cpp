/*
 * Holds an error's message and an optional shared inner error, which together form a chain that
 * GetBaseException follows to its end for errorBoxText.
 */
#include "sloperwin/exceptions.h"

#include <utility>

namespace sloperwin {

Exception::Exception(QString message) : Message(std::move(message)) {}

Exception::Exception(QString message, std::shared_ptr<const Exception> inner)
    : Message(std::move(message)), inner_(std::move(inner)) {}

Exception::~Exception() = default;

const Exception* Exception::InnerException() const noexcept { return inner_.get(); }

const Exception& Exception::GetBaseException() const noexcept {
  // With no inner exception the result is this object itself, which errorBoxText recognises by
  // comparing addresses.
  const Exception* innermost = this;
  while (const Exception* inner = innermost->InnerException()) innermost = inner;
  return *innermost;
}

}  // namespace sloperwin
