#include "platform/core/split_parse.hpp"

#include <algorithm>
#include <cstdint>
#include <future>
#include <vector>

#include "platform/core/content_json.hpp"

namespace wh {
namespace {

using json = nlohmann::json;

// Pieces are array elements of up to this many bytes (and at least the least,
// so that a piece is worth a parse of its own).
constexpr size_t PIECE_MAX = 32 * 1024, PIECE_MIN = 1024;
// Where a piece was cut, the skeleton holds a text with the piece's number:
// MARK as written in the skeleton, PARSED_MARK as it reads once parsed. A file
// that could hold it (one that writes the character \u0001) is not cut.
constexpr std::string_view MARK = "\\u0001wh-piece-";
constexpr std::string_view PARSED_MARK = "\x01wh-piece-";

struct Span {
  size_t begin, end;  // [begin, end)
};

class Cutter {
 public:
  explicit Cutter(std::string_view text) : text_(text), close_(text.size(), 0) {}
  // Offsets fit 32 bits: content files are far smaller.

  // Finds the pieces; false when the text is not plain enough to cut.
  bool cut() {
    if (text_.find("\\u0001") != std::string_view::npos) return false;
    if (!match_brackets()) return false;
    const size_t start = skip_ws(0);
    if (start >= text_.size() || (text_[start] != '{' && text_[start] != '[')) return false;
    return descend(start);
  }
  const std::vector<Span>& pieces() const { return pieces_; }

 private:
  bool match_brackets() {
    std::vector<size_t> open;
    for (size_t i = 0; i < text_.size(); ++i) {
      const char c = text_[i];
      if (c == '"') {
        for (++i; i < text_.size() && text_[i] != '"'; ++i)
          if (text_[i] == '\\') ++i;
        if (i >= text_.size()) return false;
      } else if (c == '{' || c == '[') {
        open.push_back(i);
      } else if (c == '}' || c == ']') {
        if (open.empty()) return false;
        close_[open.back()] = uint32_t(i);
        open.pop_back();
      }
    }
    return open.empty();
  }

  size_t skip_ws(size_t i) const {
    while (i < text_.size() &&
           (text_[i] == ' ' || text_[i] == '\n' || text_[i] == '\r' || text_[i] == '\t'))
      ++i;
    return i;
  }

  // The end of the scalar or container value that starts at `i`.
  size_t value_end(size_t i) const {
    if (text_[i] == '{' || text_[i] == '[') return close_[i] + 1;
    if (text_[i] == '"') {
      for (++i; i < text_.size() && text_[i] != '"'; ++i)
        if (text_[i] == '\\') ++i;
      return i + 1;
    }
    while (i < text_.size() && text_[i] != ',' && text_[i] != '}' && text_[i] != ']') ++i;
    return i;
  }

  // Walks the container at `at`, cutting elements of arrays that are of a piece's size.
  bool descend(size_t at) {
    const bool array = text_[at] == '[';
    const size_t close = close_[at];
    size_t i = skip_ws(at + 1);
    while (i < close) {
      if (!array) {  // "key" :
        if (text_[i] != '"') return false;
        i = skip_ws(value_end(i));
        if (i >= close || text_[i] != ':') return false;
        i = skip_ws(i + 1);
      }
      if (i >= close) return false;
      const size_t end = value_end(i);
      const bool container = text_[i] == '{' || text_[i] == '[';
      const size_t size = end - i;
      if (container && array && size <= PIECE_MAX && size >= PIECE_MIN)
        pieces_.push_back({i, end});
      else if (container && size > PIECE_MAX && !descend(i))
        return false;
      i = skip_ws(end);
      if (i < close) {
        if (text_[i] != ',') return false;
        i = skip_ws(i + 1);
      }
    }
    return true;
  }

  std::string_view text_;
  std::vector<uint32_t> close_;
  std::vector<Span> pieces_;
};

// Puts each parsed piece where its mark is; the number of marks replaced.
size_t graft(json& skeleton, std::vector<json>& parsed) {
  size_t grafted = 0;
  std::vector<json*> stack{&skeleton};
  while (!stack.empty()) {
    json* j = stack.back();
    stack.pop_back();
    if (j->is_string()) {
      const std::string& s = j->get_ref<const std::string&>();
      if (s.compare(0, PARSED_MARK.size(), PARSED_MARK) != 0) continue;
      const size_t n = std::stoul(s.substr(PARSED_MARK.size()));
      if (n >= parsed.size()) return 0;
      *j = std::move(parsed[n]);
      ++grafted;
    } else if (j->is_structured()) {
      for (json& x : *j) stack.push_back(&x);
    }
  }
  return grafted;
}

}  // namespace

size_t split_parse_pieces(std::string_view text) {
  if (text.size() < SPLIT_PARSE_MIN_BYTES || text.size() >= UINT32_MAX) return 0;
  Cutter cutter(text);
  return cutter.cut() && cutter.pieces().size() >= 2 ? cutter.pieces().size() : 0;
}

bool parse_content_json_split(std::string_view text, std::string_view label, json& doc,
                              std::string& error, int threads) {
  if (threads < 2 || text.size() < SPLIT_PARSE_MIN_BYTES || text.size() >= UINT32_MAX)
    return parse_content_json(text, label, doc, error);
  Cutter cutter(text);
  if (!cutter.cut() || cutter.pieces().size() < 2)
    return parse_content_json(text, label, doc, error);
  const std::vector<Span>& pieces = cutter.pieces();

  std::string skeleton;
  skeleton.reserve(text.size() / 8);
  size_t at = 0;
  for (size_t n = 0; n < pieces.size(); ++n) {
    skeleton.append(text.substr(at, pieces[n].begin - at));
    skeleton += '"';
    skeleton += MARK;
    skeleton += std::to_string(n);
    skeleton += '"';
    at = pieces[n].end;
  }
  skeleton.append(text.substr(at));

  // The pieces shared out by size, a run of them to each thread.
  std::vector<json> parsed(pieces.size());
  std::vector<char> good(pieces.size(), 0);
  const size_t share = text.size() / size_t(threads) + 1;
  std::vector<std::future<void>> work;
  for (size_t first = 0; first < pieces.size();) {
    size_t last = first, bytes = 0;
    while (last < pieces.size() && (bytes == 0 || bytes < share)) {
      bytes += pieces[last].end - pieces[last].begin;
      ++last;
    }
    work.push_back(std::async(std::launch::async, [&, first, last] {
      for (size_t n = first; n < last; ++n) {
        parsed[n] = json::parse(text.substr(pieces[n].begin, pieces[n].end - pieces[n].begin),
                                nullptr, false);
        good[n] = !parsed[n].is_discarded();
      }
    }));
    first = last;
  }
  json root = json::parse(skeleton, nullptr, false);
  for (auto& w : work) w.wait();
  const bool all_good = std::all_of(good.begin(), good.end(), [](char g) { return g != 0; });
  if (root.is_discarded() || !all_good || graft(root, parsed) != pieces.size())
    return parse_content_json(text, label, doc, error);
  // The pieces passed the number checks; the nesting is checked as a whole.
  if (nested_deeper_than(root, MAX_CONTENT_DEPTH))
    return parse_content_json(text, label, doc, error);
  doc = std::move(root);
  return true;
}

}  // namespace wh
