/*
 * Reads JSON text into a tree of TJsonValue and writes such a tree, or a single number or string,
 * back as text. Reading is recursive descent over one position that moves forward through the
 * text: each method starts at the first character of its part and leaves the position just after
 * it. The first mistake throws an EJsonError with line and column, so no partial tree is returned.
 * Writing appends to one string that is passed down the recursion, and the single-value functions
 * share the same helpers, so JSON joined by hand follows the same number and escape rules.
 */
#include "presentation/json_text.h"

#include <locale.h>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tscsim {

TJsonValue TJsonValue::Bool(bool value) {
  TJsonValue v;
  v.kind_ = TKind::Bool;
  v.bool_ = value;
  return v;
}
TJsonValue TJsonValue::Number(double value) {
  TJsonValue v;
  v.kind_ = TKind::Number;
  v.number_ = value;
  return v;
}
TJsonValue TJsonValue::String(std::string value) {
  TJsonValue v;
  v.kind_ = TKind::String;
  v.string_ = std::move(value);
  return v;
}
TJsonValue TJsonValue::Array() {
  TJsonValue v;
  v.kind_ = TKind::Array;
  return v;
}
TJsonValue TJsonValue::Object() {
  TJsonValue v;
  v.kind_ = TKind::Object;
  return v;
}

// Compares the names one by one in the order they were added. The result is null when no member
// has the name, and the pointer refers to the stored value, not to a copy.
const TJsonValue* TJsonValue::Find(const std::string& name) const {
  for (const TMember& member : members_) {
    if (member.first == name) return &member.second;
  }
  return nullptr;
}

// The returned reference is to the stored item, so a nested value can be filled in place. The kind
// is not checked; Write shows items for an Array alone.
TJsonValue& TJsonValue::Append(TJsonValue value) {
  items_.push_back(std::move(value));
  return items_.back();
}

// Names stay unique: a known name has its value replaced and keeps its place. Reading {"a": 1,
// "b": 2, "a": 3} therefore gives a = 3 followed by b = 2.
TJsonValue& TJsonValue::Set(std::string name, TJsonValue value) {
  for (TMember& member : members_) {
    if (member.first == name) return member.second = std::move(value);
  }
  members_.emplace_back(std::move(name), std::move(value));
  return members_.back().second;
}

// The reader's way to mark a value with its line.
class TJsonLineSetter {
 public:
  static TJsonValue WithLine(TJsonValue value, int line) {
    value.line_ = line;
    return value;
  }
};

namespace {

class TJsonReader {
 public:
  // The text is held by reference, so it must outlive the reader.
  explicit TJsonReader(const std::string& text) : text_(text) {}

  // Accepts exactly one value of any kind with blanks around it. Empty text fails too, because the
  // number branch finds no digit.
  TJsonValue Document() {
    SkipBlanks();
    TJsonValue value = Value(0);
    SkipBlanks();
    if (at_ != text_.size()) Fail("JSON の値の後に余分な文字があります");
    return value;
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const {
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < at_ && i < text_.size(); ++i) {
      if (text_[i] == '\n') {
        ++line;
        column = 1;
      } else {
        ++column;
      }
    }
    throw EJsonError(std::to_string(line) + " 行 " + std::to_string(column) + " 列: " + what,
                     static_cast<int>(line), static_cast<int>(column));
  }

  void SkipBlanks() {
    while (at_ < text_.size() &&
           (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r')) {
      // Strings hold no raw line break, so the blanks count every line.
      if (text_[at_] == '\n') ++line_;
      ++at_;
    }
  }

  // The end of the text reads as a zero character, which matches no token, so truncated input
  // falls into the same failure branches as a wrong character.
  char Peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }

  void Expect(char c) {
    if (Peek() != c) Fail(std::string("\"") + c + "\" がありません");
    ++at_;
  }

  // Checks just the letters of the word. In "truex" the word is accepted here and the x is
  // rejected by the caller, which expects a comma, a bracket or the end.
  void Word(const char* word) {
    const std::size_t length = std::strlen(word);
    if (text_.compare(at_, length, word) != 0) Fail("JSON の値ではありません");
    at_ += length;
  }

  TJsonValue Value(int depth) {
    // Each nested array or object adds 1 to the depth, starting from 0, so this bounds the
    // recursion and with it the stack that hostile or broken nesting could use.
    if (depth >= JsonMaxDepth) Fail("入れ子が深すぎます");
    // Taken before reading, because a value that spans several lines moves line_ on; an object is
    // thus marked with the line of its opening brace.
    const int line = line_;
    return TJsonLineSetter::WithLine(BareValue(depth), line);
  }

  TJsonValue BareValue(int depth) {
    switch (Peek()) {
      case '{':
        return ObjectValue(depth);
      case '[':
        return ArrayValue(depth);
      case '"':
        return TJsonValue::String(StringValue());
      case 't':
        Word("true");
        return TJsonValue::Bool(true);
      case 'f':
        Word("false");
        return TJsonValue::Bool(false);
      case 'n':
        Word("null");
        return TJsonValue();
      default:
        // Any other character is tried as a number, so a stray letter is reported by NumberValue
        // as not being a JSON value.
        return TJsonValue::Number(NumberValue());
    }
  }

  TJsonValue ObjectValue(int depth) {
    TJsonValue object = TJsonValue::Object();
    Expect('{');
    SkipBlanks();
    // The empty object is handled before the loop, since the loop demands a name on each pass.
    // That also makes {"a": 1,} fail: after the comma a quote must follow.
    if (Peek() == '}') {
      ++at_;
      return object;
    }
    for (;;) {
      SkipBlanks();
      std::string name = StringValue();
      SkipBlanks();
      Expect(':');
      SkipBlanks();
      object.Set(std::move(name), Value(depth + 1));
      SkipBlanks();
      if (Peek() == ',') {
        ++at_;
        continue;
      }
      Expect('}');
      return object;
    }
  }

  TJsonValue ArrayValue(int depth) {
    TJsonValue array = TJsonValue::Array();
    Expect('[');
    SkipBlanks();
    // As with objects, "[]" is accepted here alone; in [1,] the loop asks for a value after the
    // comma and finds the bracket.
    if (Peek() == ']') {
      ++at_;
      return array;
    }
    for (;;) {
      SkipBlanks();
      array.Append(Value(depth + 1));
      SkipBlanks();
      if (Peek() == ',') {
        ++at_;
        continue;
      }
      Expect(']');
      return array;
    }
  }

  // -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
  double NumberValue() {
    const std::size_t start = at_;
    // Moves over a run of digits and tells whether there was at least one, which is what each part
    // of the number requires.
    const auto digits = [&] {
      const std::size_t from = at_;
      while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') ++at_;
      return at_ > from;
    };
    if (Peek() == '-') ++at_;
    // A leading zero stands alone: in "01" the number ends after the 0, and the caller then fails
    // on the 1.
    if (Peek() == '0') {
      ++at_;
    } else if (!digits()) {
      Fail("JSON の値ではありません");
    }
    if (Peek() == '.') {
      ++at_;
      if (!digits()) Fail("数の小数部がありません");
    }
    if (Peek() == 'e' || Peek() == 'E') {
      ++at_;
      if (Peek() == '+' || Peek() == '-') ++at_;
      if (!digits()) Fail("数の指数部がありません");
    }
    const std::string number = text_.substr(start, at_ - start);
    // strtod in the "C" locale, whatever the program's locale is.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    // strtod_l sets errno on a range error but does not clear it on success, so an older error
    // would otherwise be taken for this number's.
    errno = 0;
    const double value = strtod_l(number.c_str(), nullptr, cLocale);
    // ERANGE is also set for numbers too close to zero, and those are accepted: 1e-400 passes as a
    // tiny value or 0, while 1e400 becomes infinite and fails.
    if (!std::isfinite(value) || (errno == ERANGE && std::fabs(value) > 1)) {
      // The position goes back so that the error points to the beginning of the number and not to
      // what follows it.
      at_ = start;
      Fail("数が大きすぎます: " + number.substr(0, 40));
    }
    return value;
  }

  // Reads exactly four digits, the highest first: "00e9" gives 14 * 16 + 9 = 233. The position
  // moves after a digit is accepted, so a failure points to the wrong character.
  unsigned Hex4() {
    unsigned code = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = Peek();
      unsigned digit;
      if (c >= '0' && c <= '9') {
        digit = c - '0';
      } else if (c >= 'a' && c <= 'f') {
        digit = c - 'a' + 10;
      } else if (c >= 'A' && c <= 'F') {
        digit = c - 'A' + 10;
      } else {
        Fail("\\u の後に 16 進数 4 桁がありません");
      }
      code = code * 16 + digit;
      ++at_;
    }
    return code;
  }

  // Splits the code into groups of six bits behind a lead byte that tells the length. 0xE9 needs
  // two bytes, 0xC0 | 3 and 0x80 | 0x29, that is C3 A9. Surrogates must not come here; EscapedCode
  // joins or rejects them.
  static void AppendUtf8(std::string& out, unsigned code) {
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (code >> 18));
      out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }

  unsigned EscapedCode() {
    unsigned code = Hex4();
    if (code >= 0xD800 && code < 0xDC00) {
      if (text_.compare(at_, 2, "\\u") != 0) Fail("サロゲートの組が欠けています");
      at_ += 2;
      const unsigned low = Hex4();
      if (low < 0xDC00 || low >= 0xE000) Fail("サロゲートの組が欠けています");
      // Each half of the pair carries ten bits above 0x10000. For D83D and DE00 that is 0x10000 +
      // (0x3D << 10) + 0x200 = 0x1F600.
      code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
    } else if (code >= 0xDC00 && code < 0xE000) {
      Fail("サロゲートの組が欠けています");
    }
    return code;
  }

  std::string StringValue() {
    Expect('"');
    std::string out;
    for (;;) {
      if (at_ >= text_.size()) Fail("文字列が閉じていません");
      const char c = text_[at_++];
      if (c == '"') return out;
      // The cast matters where char is signed: bytes of UTF-8 text would be negative and look like
      // control characters. Rejecting raw line breaks here is what lets SkipBlanks alone keep the
      // line count.
      if (static_cast<unsigned char>(c) < 0x20) Fail("文字列の中に制御文字があります");
      if (c != '\\') {
        out += c;
        continue;
      }
      const char e = Peek();
      ++at_;
      switch (e) {
        case '"':
        case '\\':
        case '/':
          out += e;
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'u':
          AppendUtf8(out, EscapedCode());
          break;
        default:
          // Steps back onto the character after the backslash, so the error points to it; at the
          // end of the text it undoes the step past the end.
          --at_;
          Fail("文字列の中に不正なエスケープがあります");
      }
    }
  }

  const std::string& text_;
  // Index of the next unread byte.
  std::size_t at_ = 0;
  int line_ = 1;
};

void WriteString(std::string& out, const std::string& s) {
  out += '"';
  for (const char c : s) {
    // Unsigned for the same reason as in the reader: bytes from 0x80 up must pass through
    // unchanged as UTF-8 and not be escaped.
    const auto b = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\r') {
      out += "\\r";
    } else if (b < 0x20) {
      char code[8];
      std::snprintf(code, sizeof code, "\\u%04x", b);
      out += code;
    } else {
      out += c;
    }
  }
  out += '"';
}

void WriteNumber(std::string& out, double value) {
  // JSON has no NaN or infinity, so both become null and are read back as Null, not as a Number.
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  char text[40];
  // Seventeen significant digits bring every finite double back exactly, at the price of texts
  // such as 0.10000000000000001 for 0.1.
  std::snprintf(text, sizeof text, "%.17g", value);
  // Written in the "C" style whatever the locale: a comma becomes a point.
  for (char* c = text; *c != '\0'; ++c) {
    if (*c == ',') *c = '.';
  }
  out += text;
}

// The opening bracket goes where the caller stopped, so it can follow a member's name on the same
// line. Items are indented two spaces deeper than the value, and the closing bracket returns to
// the value's own indent.
void Write(std::string& out, const TJsonValue& value, int indent) {
  const std::string inner(2 * (indent + 1), ' ');
  switch (value.Kind()) {
    case TJsonValue::TKind::Null:
      out += "null";
      return;
    case TJsonValue::TKind::Bool:
      out += value.BoolValue() ? "true" : "false";
      return;
    case TJsonValue::TKind::Number:
      WriteNumber(out, value.NumberValue());
      return;
    case TJsonValue::TKind::String:
      WriteString(out, value.StringValue());
      return;
    case TJsonValue::TKind::Array:
      if (value.Items().empty()) {
        out += "[]";
        return;
      }
      out += "[\n";
      for (std::size_t i = 0; i < value.Items().size(); ++i) {
        out += inner;
        Write(out, value.Items()[i], indent + 1);
        out += i + 1 < value.Items().size() ? ",\n" : "\n";
      }
      out += std::string(2 * indent, ' ') + "]";
      return;
    case TJsonValue::TKind::Object:
      if (value.Members().empty()) {
        out += "{}";
        return;
      }
      out += "{\n";
      for (std::size_t i = 0; i < value.Members().size(); ++i) {
        out += inner;
        WriteString(out, value.Members()[i].first);
        out += ": ";
        Write(out, value.Members()[i].second, indent + 1);
        out += i + 1 < value.Members().size() ? ",\n" : "\n";
      }
      out += std::string(2 * indent, ' ') + "}";
      return;
  }
}

}  // namespace

// The reader lives for this one call, so it can safely refer to the caller's text. An EJsonError
// passes through to the caller.
TJsonValue ParseJson(const std::string& text) {
  return TJsonReader(text).Document();
}

std::string JsonNumberText(double value) {
  std::string out;
  WriteNumber(out, value);
  return out;
}

// The result includes the surrounding quotes, so it can be put into JSON as it is.
std::string JsonStringText(const std::string& text) {
  std::string out;
  WriteString(out, text);
  return out;
}

std::string WriteJson(const TJsonValue& value) {
  std::string out;
  Write(out, value, 0);
  // The text ends with a line break, which ParseJson skips as a blank when it reads the text back.
  out += '\n';
  return out;
}

}  // namespace tscsim
