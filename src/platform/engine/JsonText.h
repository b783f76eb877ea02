#pragma once
// The one door through which outside JSON (content, scenarios, settings) comes in and reports go out.
//
// Parsing never throws: every fault the JSON library can raise (bad syntax, ill-formed UTF-8, a number
// beyond double range) and nesting deeper than kMaxJsonNesting come back as one line with the line and
// column. The nesting limit keeps every later walk of the value (copies, loaders, dumps) far from the
// bottom of the stack. Writing never throws either: text the game quotes from files may hold any byte.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

using Json = nlohmann::json;

// Far above anything designers write (scenes nest a dozen levels).
inline constexpr int kMaxJsonNesting = 256;

// `text` as JSON, or nothing with `*error` saying what is wrong and where ("line 4, column 16: ...").
std::optional<Json> ParseJson(std::string_view text, std::string* error);

// The file's JSON, or nothing with `*error` starting "FILE: " (a missing file, a folder, a read error or
// any fault of ParseJson).
std::optional<Json> ReadJsonFile(const std::filesystem::path& file, std::string* error);

// `value` as JSON text; ill-formed UTF-8 in strings is replaced, never an exception.
std::string DumpJson(const Json& value, int indent = -1);

// `text` fit to quote in a one-line message: ill-formed UTF-8 bytes as \xNN, control characters (a NUL
// or a line break included) as \uNNNN, and at most `limit` bytes of it followed by how long it was.
std::string Printable(std::string_view text, std::size_t limit = 4096);

}  // namespace engine
