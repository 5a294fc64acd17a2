#pragma once
// Reads a component's designer fields from its JSON object, noting every key
// it used, so unknown fields can be refused.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "platform/core/fields.hpp"
#include "platform/core/scene_loader.hpp"

namespace wh {

class JsonFieldReader : public FieldVisitor {
 public:
  JsonFieldReader(const nlohmann::json& object, std::string pointer, SceneLoader::Unit& unit);

  bool writes() const override { return true; }
  void visit(std::string_view name, bool& v) override;
  void visit(std::string_view name, int& v) override;
  void visit(std::string_view name, float& v) override;
  void visit(std::string_view name, std::string& v) override;
  void visit(std::string_view name, Vec2& v) override;
  void visit(std::string_view name, Vec3& v) override;
  void visit(std::string_view name, Vec4& v) override;
  void visit_ref(std::string_view name, const RefTarget& ref) override;
  std::size_t begin_array(std::string_view name, std::size_t current) override;
  void end_array() override;
  bool begin_record(std::string_view name) override;
  void end_record() override;

  // Keys of the outermost object that no field used (apart from `ignored`).
  std::string first_unknown(const std::set<std::string, std::less<>>& ignored) const;
  const std::string& error() const { return error_; }
  const std::string& error_pointer() const { return error_pointer_; }

 private:
  struct Frame {
    const nlohmann::json* node;  // null: absent, fields keep their defaults
    std::string pointer;
    std::vector<std::string_view> used;  // keys of `node`, a few per object
    bool uses(std::string_view key) const {
      return std::find(used.begin(), used.end(), key) != used.end();
    }
  };
  const nlohmann::json* lookup(std::string_view name, std::string& pointer);
  void fail(const std::string& pointer, const std::string& what);
  bool read_floats(std::string_view name, float* out, int n);
  void check_unknown(const Frame& f);

  std::vector<Frame> stack_;
  SceneLoader::Unit& unit_;
  std::string error_;
  std::string error_pointer_;
};

}  // namespace wh
