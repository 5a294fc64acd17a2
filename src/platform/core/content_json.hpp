#pragma once
// Parsing of content files (scenes, templates, input maps): JSON whose every
// number fits a double and whose nesting stays within a bound, refused
// otherwise with one message that names the file and where in it.
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace wh {

// Arrays and objects nested deeper than this are refused; content nests
// objects a few levels deep, and the loaders walk it recursively.
constexpr int MAX_CONTENT_DEPTH = 128;

// Parses `text` into `doc`. On failure `error` is "<label>: <pointer>: <what>"
// (the pointer "/" for a syntax error, with its byte) and false is returned.
bool parse_content_json(std::string_view text, std::string_view label, nlohmann::json& doc,
                        std::string& error);

// Arrays or objects nested more than `limit` deep somewhere in `doc`.
bool nested_deeper_than(const nlohmann::json& doc, int limit);

// One key as a JSON pointer token ('~' and '/' escaped).
std::string json_pointer_token(std::string_view key);

}  // namespace wh
