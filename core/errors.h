// The program's error types. Each carries the message text that the user sees
// (UTF-8); the window shows it in its error box, the command-line front end on
// standard error.
#pragma once

#include <stdexcept>
#include <string>

namespace tscsim {

class Exception : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A field text that is not a number.
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

// Floating-point faults of reading or computing.
class EMathError : public Exception {
 public:
  using Exception::Exception;
};
class EOverflow : public EMathError {
 public:
  EOverflow() : EMathError("浮動小数点数のオーバーフロー") {}
};
class EZeroDivide : public EMathError {
 public:
  EZeroDivide() : EMathError("0 による浮動小数点数除算") {}
};
class EInvalidOp : public EMathError {
 public:
  EInvalidOp() : EMathError("不正な浮動小数点数演算命令") {}
};

}  // namespace tscsim
