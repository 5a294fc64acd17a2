/*
 * Parses content text in two passes. The library's parser runs first, and its result is kept if it
 * is valid and within the depth limit. Otherwise the text is parsed again through Builder, which
 * rebuilds the document event by event while tracking the path of open containers, so that the
 * first refusal can name its place. Builder's handlers return false to stop the parse, leaving the
 * pointer and reason to be read afterwards.
 */
#include "platform/core/content_json.hpp"

#include <cmath>
#include <vector>

namespace wh {
namespace {

using json = nlohmann::json;

// Builds the document from the parser's events, knowing at each step the
// JSON pointer of the value that comes next.
class Builder : public nlohmann::json_sax<json> {
 public:
  explicit Builder(json& root) : root_(root) {}

  bool null() override { return add(json(nullptr)); }
  bool boolean(bool v) override { return add(json(v)); }
  bool number_integer(number_integer_t v) override { return add(json(v)); }
  bool number_unsigned(number_unsigned_t v) override { return add(json(v)); }
  bool number_float(number_float_t v, const string_t& text) override {
    if (!std::isfinite(v)) return refuse("the number " + text + " is out of range");
    return add(json(v));
  }
  bool string(string_t& v) override { return add(json(std::move(v))); }
  bool binary(binary_t& v) override { return add(json::binary(std::move(v))); }
  bool start_object(std::size_t) override { return open(json::object()); }
  bool key(string_t& k) override {
    // Held until the value arrives: both its pointer and its slot in the parent object come from
    // this key.
    key_ = k;
    return true;
  }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override { return open(json::array()); }
  bool end_array() override { return close(); }
  bool parse_error(std::size_t byte, const std::string& token,
                   const nlohmann::detail::exception& e) override {
    // 406 is the library's error for a number that overflows a double. It arrives before the value
    // is placed, so the pointer still names that number.
    if (e.id == 406) return refuse("the number " + token + " is out of range");
    pointer_ = "/";
    what_ = "not valid JSON (byte " + std::to_string(byte) + ")";
    return false;
  }

  const std::string& pointer() const { return pointer_; }
  const std::string& what() const { return what_; }

 private:
  struct Open {
    json* node;
    std::string pointer;
  };

  // The pointer of the value that comes next.
  std::string next_pointer() const {
    if (stack_.empty()) return "/";
    const Open& top = stack_.back();
    // An array's size is the index of its next element: in {"a":[5,1e999]} the bad number is
    // reported at /a/1.
    const std::string step =
        top.node->is_array() ? std::to_string(top.node->size()) : json_pointer_token(key_);
    return top.pointer + "/" + step;
  }

  json* place(json&& v) {
    if (stack_.empty()) {
      root_ = std::move(v);
      return &root_;
    }
    // The node pointers on the stack stay valid because values are added only to the innermost
    // container; an outer array cannot grow, and so move its elements, until the inner one is
    // closed.
    json& parent = *stack_.back().node;
    if (parent.is_array()) {
      parent.push_back(std::move(v));
      return &parent.back();
    }
    // A repeated key reuses its slot, so the last value wins.
    json& slot = parent[key_];
    slot = std::move(v);
    return &slot;
  }

  bool add(json&& v) {
    place(std::move(v));
    return true;
  }

  bool open(json&& container) {
    // Taken before place(), which would grow a parent array and shift the index by one.
    std::string pointer = next_pointer();
    if (int(stack_.size()) >= MAX_CONTENT_DEPTH)
      return refuse("nested deeper than " + std::to_string(MAX_CONTENT_DEPTH) + " levels");
    json* node = place(std::move(container));
    // The root's "/" is stored as empty, so a child's pointer becomes "/a" and not "//a".
    stack_.push_back({node, pointer == "/" ? std::string() : std::move(pointer)});
    return true;
  }

  bool close() {
    stack_.pop_back();
    return true;
  }

  bool refuse(std::string what) {
    pointer_ = next_pointer();
    what_ = std::move(what);
    return false;
  }

  json& root_;
  std::vector<Open> stack_;
  std::string key_;
  std::string pointer_;
  std::string what_;
};

}  // namespace

bool nested_deeper_than(const json& doc, int limit) {
  // An explicit stack instead of recursion, so deep input cannot exhaust the call stack. The root
  // counts as level 1: [[]] exceeds a limit of 1 but not of 2.
  std::vector<std::pair<const json*, int>> stack{{&doc, 1}};
  while (!stack.empty()) {
    auto [j, depth] = stack.back();
    stack.pop_back();
    if (!j->is_structured()) continue;
    if (depth > limit) return true;
    for (const json& x : *j)
      if (x.is_structured()) stack.push_back({&x, depth + 1});
  }
  return false;
}

bool parse_content_json(std::string_view text, std::string_view label, json& doc,
                        std::string& error) {
  // Good files, the usual case, take the library's own parser; a file it refuses
  // or one nested too deep is read again to say where and why.
  json fast = json::parse(text, nullptr, false);
  if (!fast.is_discarded() && !nested_deeper_than(fast, MAX_CONTENT_DEPTH)) {
    doc = std::move(fast);
    return true;
  }
  // Built apart from doc, which stays untouched when the parse fails.
  json parsed;
  Builder builder(parsed);
  if (!json::sax_parse(text, &builder) || !builder.what().empty()) {
    error = std::string(label) + ": " + builder.pointer() + ": " + builder.what();
    return false;
  }
  doc = std::move(parsed);
  return true;
}

std::string json_pointer_token(std::string_view key) {
  // Escaping in a single pass keeps an added '~' from being escaped again: "a/b~c" becomes
  // "a~1b~0c".
  std::string out;
  for (char c : key) {
    if (c == '~')
      out += "~0";
    else if (c == '/')
      out += "~1";
    else
      out += c;
  }
  return out;
}

}  // namespace wh
