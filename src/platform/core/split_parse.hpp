#pragma once
// Parsing of one large content file on several threads: the file is cut at
// array elements of moderate size, the pieces are parsed side by side and put
// back where they were cut. The document is the one parse_content_json makes;
// a file that does not parse, or that this cannot cut safely, is parsed whole
// by parse_content_json, with its message.
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace wh {

// Files smaller than this are parsed whole: cutting them saves nothing.
constexpr size_t SPLIT_PARSE_MIN_BYTES = 256 * 1024;

// How many pieces `text` is cut into (0: it is parsed whole).
size_t split_parse_pieces(std::string_view text);

bool parse_content_json_split(std::string_view text, std::string_view label, nlohmann::json& doc,
                              std::string& error, int threads);

}  // namespace wh
