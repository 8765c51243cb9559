// A small JSON reader and writer for the program's own files: values are
// null, true/false, numbers (double), strings (UTF-8), arrays and objects
// (members kept in the order they were read or added).
//   ParseJson("{\"a\": [1, 2.5]}")  -> object {a: [1, 2.5]}
//   WriteJson(object {a: [1]})      -> "{\n  \"a\": [\n    1\n  ]\n}\n"
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/errors.h"

namespace tscsim {

// A text that is not JSON, or nested deeper than the reader allows; the
// message names the line and column, which are also kept (from 1) for a
// reader that words its own message.
class EJsonError : public Exception {
 public:
  EJsonError(const std::string& message, int line, int column)
      : Exception(message), Line(line), Column(column) {}
  int Line = 0;
  int Column = 0;
};

class TJsonValue {
 public:
  enum class TKind { Null, Bool, Number, String, Array, Object };
  using TMember = std::pair<std::string, TJsonValue>;

  TJsonValue() = default;
  static TJsonValue Bool(bool value);
  static TJsonValue Number(double value);
  static TJsonValue String(std::string value);
  static TJsonValue Array();
  static TJsonValue Object();

  TKind Kind() const { return kind_; }
  // The line (from 1) where a value read by ParseJson starts; 0 for one built.
  int Line() const { return line_; }
  bool IsNull() const { return kind_ == TKind::Null; }
  bool BoolValue() const { return bool_; }
  double NumberValue() const { return number_; }
  const std::string& StringValue() const { return string_; }
  const std::vector<TJsonValue>& Items() const { return items_; }
  const std::vector<TMember>& Members() const { return members_; }
  // The member of that name, nullptr when there is none.
  const TJsonValue* Find(const std::string& name) const;

  TJsonValue& Append(TJsonValue value);                 // to an array
  TJsonValue& Set(std::string name, TJsonValue value);  // to an object

 private:
  friend class TJsonLineSetter;
  TKind kind_ = TKind::Null;
  int line_ = 0;
  bool bool_ = false;
  double number_ = 0;
  std::string string_;
  std::vector<TJsonValue> items_;
  std::vector<TMember> members_;
};

inline constexpr int JsonMaxDepth = 64;

// Reads one value with nothing but white space around it. Numbers beyond the
// range of double are refused, as are invalid escapes and control characters
// in strings. Throws EJsonError.
TJsonValue ParseJson(const std::string& text);

// Writes the value indented by two spaces, numbers to 17 significant digits
// (so that they read back to the same double); a number that is not finite is
// written as null.
std::string WriteJson(const TJsonValue& value);

// The scalars as WriteJson writes them, for JSON written piece by piece:
//   0.1 -> 0.10000000000000001, inf -> null (with a point whatever the locale)
//   a"b -> "a\"b" (quoted), a line break -> "\n", a bell -> "\u0007"
std::string JsonNumberText(double value);
std::string JsonStringText(const std::string& text);

}  // namespace tscsim
