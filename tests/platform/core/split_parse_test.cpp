// A large content file parsed in pieces on several threads must give the
// document, or the message, that one whole parse gives.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/content_json.hpp"
#include "platform/core/split_parse.hpp"

namespace wh::test {
namespace {

using json = nlohmann::json;

// A scene-like file past the size that is cut: objects with children, numbers,
// texts that hold brackets, quotes and escapes, and `inner` in the middle of it.
std::string big_file(const std::string& inner = "{}") {
  std::string points = "[1.5, 2, 3]";
  for (int i = 0; i < 100; ++i) points += ", [4, 5, 6.125]";
  std::string s = R"({"objects": [{"name": "Root", "children": [)";
  for (int i = 0; s.size() < 2 * SPLIT_PARSE_MIN_BYTES; ++i) {
    if (i) s += ",";
    if (i == 150) s += inner + ",";
    s += R"({"name": "N)" + std::to_string(i) + R"(", "position": [)" + std::to_string(i * 0.25) +
         R"(, -1e-3, 7], "tag": "a [b] {c} \"d\" \\ \u00e9 /", "dup": 1, "dup": 2,
           "components": [{"type": "Path", "points": [)" +
         points + R"(]}],
           "children": [{"name": "Leaf", "list": [true, false, null, 12345678901]}]})";
  }
  return s + "]}]}";
}

TEST(SplitParse, GivesTheDocumentOfOneWholeParse) {
  EXPECT_GT(split_parse_pieces(big_file()), 50u);
  EXPECT_EQ(split_parse_pieces(big_file(R"({"note": "\u0001"})")), 0u) << "could hold a mark";
  for (const std::string& text : {big_file(), big_file(R"({"note": "\u0001 stays"})")}) {
    json whole, split;
    std::string e1, e2;
    ASSERT_TRUE(parse_content_json(text, "f", whole, e1)) << e1;
    ASSERT_TRUE(parse_content_json_split(text, "f", split, e2, 4)) << e2;
    EXPECT_EQ(split, whole);
    EXPECT_EQ(split["objects"][0]["children"][3]["dup"], 2) << "the last of two keys, as before";
  }
}

// An element big enough to be a piece of its own, holding `fields`.
std::string piece(const std::string& fields) {
  std::string pad = "0";
  for (int i = 0; i < 800; ++i) pad += ", 0";
  return R"({"pad": [)" + pad + "], " + fields + "}";
}

TEST(SplitParse, BadFilesGetTheMessageOfAWholeParse) {
  std::string deep;
  for (int i = 0; i < 140; ++i) deep += "[";
  for (int i = 0; i < 140; ++i) deep += "]";
  const struct {
    const char* name;
    std::string text;
    const char* message;
  } cases[] = {
      {"number out of range in a piece", big_file(piece(R"("speed": 1e999)")),
       "f: /objects/0/children/150/speed: the number 1e999 is out of range"},
      {"syntax error in a piece", big_file(piece(R"("speed": 1,,)")), "f: /: not valid JSON"},
      {"nested too deep across a cut", big_file(piece(R"("deep": )" + deep)),
       "nested deeper than 128 levels"},
      {"cut short", big_file().substr(0, SPLIT_PARSE_MIN_BYTES + 7), "f: /: not valid JSON"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    json whole, split;
    std::string e1, e2;
    if (c.text.size() > SPLIT_PARSE_MIN_BYTES + 7) {
      EXPECT_GT(split_parse_pieces(c.text), 50u) << "the fault is met in a piece";
    }
    EXPECT_FALSE(parse_content_json(c.text, "f", whole, e1));
    EXPECT_FALSE(parse_content_json_split(c.text, "f", split, e2, 4));
    EXPECT_EQ(e2, e1);
    EXPECT_NE(e2.find(c.message), std::string::npos) << e2;
  }
}

}  // namespace
}  // namespace wh::test
