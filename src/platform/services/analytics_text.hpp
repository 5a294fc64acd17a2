#pragma once
// Text as analytics keeps it: valid UTF-8 of a bounded size, whatever the
// caller or a stored file gives.
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace wh {

// The longest stored event or parameter name, and the longest text value.
constexpr std::size_t ANALYTICS_NAME_BYTES = 100;
constexpr std::size_t ANALYTICS_TEXT_BYTES = 1000;
// The most parameters of one event, and the deepest nesting of stored
// parameters that is read back.
constexpr std::size_t ANALYTICS_MAX_PARAMS = 50;
constexpr int ANALYTICS_MAX_DEPTH = 16;

// `text` with every invalid UTF-8 sequence replaced by U+FFFD, cut at a
// character boundary to at most `max_bytes` bytes.
std::string valid_utf8(std::string_view text, std::size_t max_bytes = std::string_view::npos);

// The deepest nesting of arrays and objects in a JSON text (strings skipped),
// counted no further than `limit` + 1.
int json_depth(std::string_view text, int limit);

}  // namespace wh
