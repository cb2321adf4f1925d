/*
 * Turns script text into a list of steps and stops at the first line it cannot read. LoadFile
 * fetches the text and passes it to Parse, which goes line by line: it tests the raw line for a
 * quoted `type` step first, and otherwise cuts it at '#', splits it into words and takes the
 * branch of its verb. The helpers report failure by their return value, and Parse words the error,
 * except for Unquote, which words its own. Names and numbers are checked here, so the run can use
 * a step's fields as they are.
 */
#include "engine/script/Script.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/core/EscapeControlBytes.h"
#include "engine/input/Input.h"
#include "engine/store/SafeFile.h"

// Reading a script: its lines into steps, with the file and line of every error. Running it,
// frame by frame, is in Script.cpp.

namespace engine {
namespace {

// A line of blanks gives an empty list, which Parse takes as a line to skip.
std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> words;
  std::istringstream in{std::string(line)};
  std::string w;
  while (in >> w) words.push_back(w);
  return words;
}

// Decimal only: "0x10" is refused rather than read as sixteen, as are "inf" and "nan".
bool ToFloat(const std::string& s, float& out) {
  // from_chars takes no leading '+', so one is dropped here. The sign test below then refuses
  // "+-5": what is left starts with '-', but the word did not.
  std::string_view digits = s;
  if (digits.starts_with('+')) digits.remove_prefix(1);
  if (digits.empty() || digits.starts_with('-') != s.starts_with('-')) return false;
  float value = 0.0f;
  const char* end = digits.data() + digits.size();
  // The whole word must be used up: "1e3" reads as 1000, while "12abc" stops at 'a' and is
  // refused. `out` is written only on success.
  auto [stop, ec] = std::from_chars(digits.data(), end, value, std::chars_format::general);
  if (ec != std::errc() || stop != end || !std::isfinite(value)) return false;
  out = value;
  return true;
}

bool ToInt(const std::string& s, int& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  // strtol clamps a number too big for a long to the type's limit, so the range test below refuses
  // that as well. The upper bound also keeps the cast to int exact.
  long v = std::strtol(s.c_str(), &end, 10);
  if (!end || *end != '\0' || v < 0 || v > 100000000) return false;
  out = static_cast<int>(v);
  return true;
}

// The rest of the line after the first `skip` words, as written.
std::string Rest(std::string_view line, int skip) {
  // Skips words by position instead of joining them again, so inner spacing survives: "wait scene
  // Main  Menu " with skip 2 gives "Main  Menu".
  std::size_t i = 0;
  for (int w = 0; w < skip; ++w) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
  }
  while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
  std::string rest(line.substr(i));
  while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.back()))) rest.pop_back();
  return rest;
}

// The steps whose text is the rest of their line, and the error when it is missing (none: the
// text may be empty).
struct TextStep {
  std::string_view verb;
  ScriptStep::Kind kind;
  const char* withoutText;
};
// `type` is here for its unquoted form only; Parse takes a quoted one before it looks in this
// table.
constexpr TextStep kTextSteps[] = {
    {"tap", ScriptStep::Kind::Tap, "tap needs an object name"},
    {"type", ScriptStep::Kind::Type, "type needs the text to type: type Gloopy"},
    {"load", ScriptStep::Kind::Load, "load needs a scene name"},
    {"screenshot", ScriptStep::Kind::Screenshot, "screenshot needs a file name"},
    {"mark", ScriptStep::Kind::Mark, nullptr},
};

const TextStep* FindTextStep(std::string_view verb) {
  for (const TextStep& step : kTextSteps)
    if (step.verb == verb) return &step;
  return nullptr;
}

// The cast matters: isspace is undefined for negative values, which bytes of UTF-8 text are where
// char is signed.
bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Gives -1 for anything but a hex digit; Unquote tests both digits for that before it combines
// them.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The quoted text of a `type "..."` step, `at` just after the opening quote: \" \\ and \xHH
// stand for themselves; after the closing quote only blanks and a comment may follow.
std::optional<std::string> Unquote(std::string_view line, std::size_t at, std::string& why) {
  std::string text;
  for (std::size_t i = at; i < line.size(); ++i) {
    const char c = line[i];
    // An unescaped quote ends the text, so a '#' before it is part of the text and one after it
    // starts a comment.
    if (c == '"') {
      std::size_t j = i + 1;
      while (j < line.size() && IsBlank(line[j])) ++j;
      if (j < line.size() && line[j] != '#') {
        why = "type: nothing but a comment may follow the closing quote";
        return std::nullopt;
      }
      return text;
    }
    if (c != '\\') {
      text += c;
      continue;
    }
    if (i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
      text += line[++i];
    } else if (i + 3 < line.size() && line[i + 1] == 'x' && HexDigit(line[i + 2]) >= 0 && HexDigit(line[i + 3]) >= 0) {
      // \x41 gives 4 * 16 + 1 = 65, the letter A. The result is one raw byte, so a character of
      // several UTF-8 bytes takes several escapes.
      text += static_cast<char>(HexDigit(line[i + 2]) * 16 + HexDigit(line[i + 3]));
      // `i` stands on the backslash; three further is the last digit, and the loop's own step
      // moves past it.
      i += 3;
    } else {
      why = "type: inside quotes a backslash is followed by \", \\ or xHH";
      return std::nullopt;
    }
  }
  why = "type: the quoted text has no closing quote";
  return std::nullopt;
}

// Where a `type "..."` step's text begins (after its quote), or npos for any other line.
std::size_t QuotedTypeText(std::string_view line) {
  // For `type "hi"` the quote is at index 5 and the result is 6. A blank must follow the verb, so
  // `typed "hi"` is not taken.
  std::size_t i = 0;
  while (i < line.size() && IsBlank(line[i])) ++i;
  if (line.substr(i, 4) != "type" || i + 4 >= line.size() || !IsBlank(line[i + 4])) return std::string_view::npos;
  i += 4;
  while (i < line.size() && IsBlank(line[i])) ++i;
  return i < line.size() && line[i] == '"' ? i + 1 : std::string_view::npos;
}

}  // namespace

// Gives either the whole script or nothing: one bad line discards the steps before it. `error` may
// be null and is written only on failure; `origin` serves only to name the source in it.
std::optional<InputScript> InputScript::Parse(std::string_view text, std::string_view origin, std::string* error) {
  InputScript script;
  // Editors on some systems start a UTF-8 file with a byte-order mark.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::istringstream in{std::string(text)};
  std::string raw;
  int lineNo = 0;
  // Captures lineNo by reference, so the message carries the line being read at the time of the
  // call.
  auto fail = [&](const std::string& why) {
    if (error) *error = EscapeControlBytes(std::string(origin) + ":" + std::to_string(lineNo) + ": " + why);
    return std::nullopt;
  };
  // getline leaves the '\r' of a CRLF line end in place. Words, Rest and Unquote all count it as a
  // blank, so such files read the same.
  while (std::getline(in, raw)) {
    ++lineNo;
    ScriptStep step;
    step.line = lineNo;
    // Has to come before the cut at '#', which would shorten `type "a # b"` to an unclosed quote.
    if (const std::size_t quoted = QuotedTypeText(raw); quoted != std::string::npos) {
      std::string why;
      std::optional<std::string> typed = Unquote(raw, quoted, why);
      if (!typed) return fail(why);
      if (typed->empty()) return fail("type needs the text to type: type Gloopy");
      step.kind = ScriptStep::Kind::Type;
      step.text = std::move(*typed);
      script.steps_.push_back(std::move(step));
      continue;
    }
    std::string line = raw.substr(0, raw.find('#'));
    auto w = Words(line);
    if (w.empty()) continue;
    const std::string& verb = w[0];
    // Reads the words at `at` and `at + 1`, checking first that both exist. `out` may be half
    // written on failure, but the step is then dropped.
    auto point = [&](std::size_t at, glm::vec2& out) {
      return w.size() > at + 1 && ToFloat(w[at], out.x) && ToFloat(w[at + 1], out.y);
    };
    if (const TextStep* textStep = FindTextStep(verb)) {
      step.kind = textStep->kind;
      step.text = Rest(line, 1);
      if (step.text.empty() && textStep->withoutText) return fail(textStep->withoutText);
    } else if (verb == "press" || verb == "move") {
      step.kind = verb == "press" ? ScriptStep::Kind::Press : ScriptStep::Kind::Move;
      if (w.size() != 3 || !point(1, step.a)) return fail(verb + " needs two numbers: " + verb + " X Y");
    } else if (verb == "release") {
      step.kind = ScriptStep::Kind::Release;
      // Without a point the release happens wherever the pointer was last put when the step runs.
      step.atPoint = w.size() == 3;
      if (w.size() != 1 && !(step.atPoint && point(1, step.a)))
        return fail("release takes nothing after it, or a point: release X Y");
    } else if (verb == "touch") {
      // The five words include the verb. Fingers run from 0 to 31, as ToInt refuses negative
      // numbers.
      const bool phase = w.size() == 5 && (w[1] == "down" || w[1] == "move" || w[1] == "up");
      if (!phase || !ToInt(w[2], step.finger) || step.finger > 31 || !point(3, step.a))
        return fail("touch needs a phase, a finger and a point: touch down 1 X Y, touch move 1 X Y, touch up 1 X Y");
      step.kind = w[1] == "down" ? ScriptStep::Kind::TouchDown
                  : w[1] == "up" ? ScriptStep::Kind::TouchUp
                                 : ScriptStep::Kind::TouchMove;
    } else if (verb == "drag") {
      step.kind = ScriptStep::Kind::Drag;
      // Zero seconds is allowed: the run then reaches the end point in the first frame of the
      // drag.
      if (w.size() != 6 || !point(1, step.a) || !point(3, step.b) || !ToFloat(w[5], step.seconds) ||
          step.seconds < 0.0f)
        return fail("drag needs five numbers: drag X1 Y1 X2 Y2 SECONDS");
    } else if (verb == "key") {
      std::string name;
      // The phase counts only with a name after it, so `key down` on its own is a press of a key
      // called "down".
      if (w.size() == 3 && (w[1] == "down" || w[1] == "up")) {
        step.kind = w[1] == "down" ? ScriptStep::Kind::KeyDown : ScriptStep::Kind::KeyUp;
        name = w[2];
      } else if (w.size() == 2) {
        step.kind = ScriptStep::Kind::KeyPress;
        name = w[1];
      } else {
        return fail("key needs a key name: key NAME, key down NAME or key up NAME");
      }
      // The step keeps the name, and the run looks it up again; refusing unknown names here means
      // that lookup finds a key.
      if (KeyFromName(name) == Key::None) return fail("unknown key '" + name + "'");
      step.text = name;
    } else if (verb == "wait") {
      // Three words or more ensure that the scene name is not empty, and it may contain spaces. A
      // bare `wait scene` falls through to the error.
      if (w.size() >= 3 && w[1] == "scene") {
        step.kind = ScriptStep::Kind::WaitScene;
        step.text = Rest(line, 2);
      } else if (w.size() == 2 && ToFloat(w[1], step.seconds) && step.seconds >= 0.0f) {
        step.kind = ScriptStep::Kind::WaitSeconds;
      } else if (w.size() == 3 && w[2] == "frames" && ToInt(w[1], step.frames)) {
        step.kind = ScriptStep::Kind::WaitFrames;
      } else {
        return fail("wait needs seconds, a frame count or a scene: wait 0.5, wait 10 frames, wait scene MainMenu");
      }
    } else if (verb == "wheel") {
      // The notches travel in `seconds`, which the run copies into the event's wheel field.
      step.kind = ScriptStep::Kind::Wheel;
      if (w.size() != 2 || !ToFloat(w[1], step.seconds) || step.seconds == 0.0f)
        return fail("wheel needs the notches to turn: wheel -3 (down), wheel 2 (up)");
    } else if (verb == "quit") {
      step.kind = ScriptStep::Kind::Quit;
    } else {
      return fail("unknown step '" + verb + "'");
    }
    script.steps_.push_back(std::move(step));
  }
  return script;
}

// A std::system_error from reading becomes an empty result with a message, and the path then
// serves as the origin in Parse's errors.
std::optional<InputScript> InputScript::LoadFile(const std::string& path, std::string* error) {
  std::string text;
  try {
    text = ReadRegularFile(path, kMaxFileBytes, "the script file");
  } catch (const std::system_error& e) {
    if (error) *error = EscapeControlBytes(path) + ": " + e.what();
    return std::nullopt;
  }
  return Parse(text, path, error);
}

}  // namespace engine
