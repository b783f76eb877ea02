/*
 * Turns JSON text or whole files into values and back, and rewrites arbitrary bytes as one
 * printable line. A file is read completely and passed to the text parser, which scans the nesting
 * first and only then lets the library build a value. Failures come back as an empty optional plus
 * a message that has gone through the escaping routine. Nothing is kept between calls.
 */
#include "platform/engine/JsonText.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>

namespace engine {
namespace {

// Length of the well-formed UTF-8 sequence at the start of `s`, or 0.
std::size_t Utf8Length(std::string_view s) {
  // Reads the first byte unconditionally, so `s` must not be empty; the loop in Printable
  // guarantees that.
  const auto b0 = static_cast<unsigned char>(s[0]);
  std::size_t n = 0;
  unsigned lowest = 0;
  if (b0 < 0x80) return 1;
  if (b0 >= 0xC2 && b0 <= 0xDF)
    n = 2, lowest = 0x80;
  else if (b0 >= 0xE0 && b0 <= 0xEF)
    n = 3, lowest = 0x800;
  else if (b0 >= 0xF0 && b0 <= 0xF4)
    n = 4, lowest = 0x10000;
  else
    return 0;
  if (s.size() < n) return 0;
  // The mask drops the length marker of the lead byte: five bits stay for n = 2, four for 3, three
  // for 4. For C3 A9 that gives 3, then (3 << 6) | 0x29 = 0xE9.
  unsigned code = b0 & (0xFF >> (n + 1));
  for (std::size_t i = 1; i < n; ++i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if ((b & 0xC0) != 0x80) return 0;
    code = (code << 6) | (b & 0x3F);
  }
  // Refuses overlong forms, values past the end of Unicode and surrogates. E0 80 80 passes the bit
  // tests but decodes to 0, below the 0x800 a three-byte sequence must reach.
  if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return n;
}

// The first place where `text` opens more than kMaxJsonNesting arrays or objects, as "line L, column C".
// Only structure outside strings counts; what the parser would refuse anyway is left to it.
std::optional<std::string> TooDeep(std::string_view text) {
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  std::size_t line = 1;
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n') {
      ++line;
      lineStart = i + 1;
    }
    if (inString) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonNesting)
        return "line " + std::to_string(line) + ", column " + std::to_string(i - lineStart + 1) +
               ": values nest deeper than " + std::to_string(kMaxJsonNesting) +
               " levels of arrays and objects";
    } else if (c == ']' || c == '}') {
      // A stray closing bracket must not push the depth below zero, or later openings could exceed
      // the limit uncounted.
      if (depth > 0) --depth;
    }
  }
  return std::nullopt;
}

}  // namespace

std::string Printable(std::string_view text, std::size_t limit) {
  std::string out;
  std::size_t i = 0;
  // The limit is tested between pieces, so an escape or a multi-byte character is never cut in
  // half.
  while (i < text.size() && out.size() < limit) {
    const auto b = static_cast<unsigned char>(text[i]);
    char buf[8];
    if (b < 0x20 || b == 0x7F) {
      std::snprintf(buf, sizeof buf, "\\u%04x", b);
      out += buf;
      ++i;
      continue;
    }
    const std::size_t n = Utf8Length(text.substr(i));
    if (n == 0) {
      std::snprintf(buf, sizeof buf, "\\x%02x", b);
      out += buf;
      ++i;
      continue;
    }
    out.append(text.substr(i, n));
    i += n;
  }
  if (i < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
  return out;
}

std::optional<Json> ParseJson(std::string_view text, std::string* error) {
  auto fail = [&](std::string message) -> std::optional<Json> {
    if (error) *error = Printable(message, 1024);
    return std::nullopt;
  };
  // Runs before the parser so that a value nested too deep is never built.
  if (auto deep = TooDeep(text)) return fail(*deep);
  try {
    return Json::parse(text);
  } catch (const Json::exception& e) {
    // The library's "[json.exception.parse_error.101] " prefix says nothing to a designer; its message
    // after it carries the line and column.
    std::string what = e.what();
    if (what.rfind("[json.exception.", 0) == 0)
      if (const std::size_t cut = what.find("] "); cut != std::string::npos) what = what.substr(cut + 2);
    return fail(what);
  } catch (const std::exception& e) {
    return fail(e.what());
  }
}

std::optional<Json> ReadJsonFile(const std::filesystem::path& file, std::string* error) {
  const std::string name = Printable(file.string(), 1024);
  auto fail = [&](const std::string& message) -> std::optional<Json> {
    if (error) *error = name + ": " + message;
    return std::nullopt;
  };
  std::error_code ec;
  // Opening a folder as a stream succeeds on some platforms, so it is ruled out first. If this
  // query itself fails it yields false, and the open below decides.
  if (std::filesystem::is_directory(file, ec)) return fail("is a folder, not a JSON file");
  std::string text;
  try {
    std::ifstream in(file, std::ios::binary);
    if (!in) return fail("cannot be read");
    std::ostringstream all;
    all << in.rdbuf();
    // An empty file sets the fail state on `all`, not on `in`, so it passes here and ParseJson
    // reports it.
    if (in.bad()) return fail("a read error stopped reading it");
    text = std::move(all).str();
  } catch (const std::exception& e) {
    return fail(std::string("cannot be read: ") + e.what());
  }
  std::string why;
  auto parsed = ParseJson(text, &why);
  if (!parsed) return fail("not valid JSON: " + why);
  return parsed;
}

std::string DumpJson(const Json& value, int indent) {
  return value.dump(indent, ' ', false, Json::error_handler_t::replace);
}

}  // namespace engine
