#pragma once
// The parsed template files of the run. A scene load asks for the templates
// it will build before it builds them: each is read and parsed on a worker
// thread, and so, once it is parsed, is every template it names. The loader
// takes them in its own order and waits only for one that is not parsed yet.
// Parsing has no other effect, so the threads change nothing but the time.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace wh {

class TemplateDocs {
 public:
  static TemplateDocs& instance();

  // Starts reading `name` from `templates_dir` unless that file is parsed or on its way.
  void prefetch(const std::filesystem::path& templates_dir, std::string_view name);
  // Every template named by the objects of `doc` (at any depth), prefetched.
  void prefetch_named(const std::filesystem::path& templates_dir, const nlohmann::json& doc);

  // Reads the scene file on a worker and prefetches the templates its load will build.
  // Nothing is reported: the load itself reads the scene and says what is wrong.
  void prefetch_scene(const std::filesystem::path& scene_file,
                      const std::filesystem::path& templates_dir);

  // A scene file as a worker of `prefetch_scene` read and parsed it (waiting for that
  // worker), or null if none did or the file it read differs from `text`. The document
  // stays here, so a load neither parses it again nor frees it.
  struct SceneDoc {
    std::string text;
    nlohmann::json doc;
  };
  std::shared_ptr<const SceneDoc> parsed_scene(const std::string& scene_file,
                                               std::string_view text);

  enum class Status { OK, MISSING, BAD };
  // The parsed file, waiting for its worker if need be. A file that is missing or
  // does not parse (message in `error`) is forgotten, so a later call tries again.
  Status get(const std::filesystem::path& templates_dir, std::string_view name,
             const nlohmann::json*& doc, std::string& error);

  // Drops every parsed file (waiting for the workers under way).
  void forget();

  ~TemplateDocs();

 private:
  struct Entry {
    std::shared_future<void> done;
    Status status = Status::OK;
    nlohmann::json doc;
    std::string error;
  };
  static std::string file_of(const std::filesystem::path& dir, std::string_view name);
  void parse(const std::filesystem::path& dir, const std::string& file, Entry& entry);

  std::mutex mutex_;
  std::map<std::string, std::unique_ptr<Entry>, std::less<>> entries_;
  std::vector<std::shared_future<void>> scene_jobs_;
  std::map<std::string, std::shared_ptr<const SceneDoc>, std::less<>> scenes_;
};

}  // namespace wh
