/*
 * Keeps parsed template and scene files in two maps under one mutex and fills them from worker
 * threads. prefetch() adds an entry and starts its worker; the worker parses the file, then
 * prefetches the templates it names, so one request fans out through the whole tree of templates.
 * get() and parsed_scene() wait for workers and hand out the results. Waiting is done with the
 * mutex released, because a worker needs it to add further entries.
 */
#include "platform/core/template_docs.hpp"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/core/content_json.hpp"
#include "platform/core/scene_loader.hpp"
#include "platform/core/split_parse.hpp"

namespace wh {

using json = nlohmann::json;

TemplateDocs& TemplateDocs::instance() {
  static TemplateDocs docs;
  return docs;
}

// Workers hold `this`, so they must have finished before the members go.
TemplateDocs::~TemplateDocs() {
  forget();
}

std::string TemplateDocs::file_of(const std::filesystem::path& dir, std::string_view name) {
  return (dir / (std::string(name) + ".json")).string();
}

void TemplateDocs::prefetch(const std::filesystem::path& dir, std::string_view name) {
  if (!SceneLoader::valid_template_name(name)) return;  // the loader reports it
  const std::string file = file_of(dir, name);
  std::lock_guard lock(mutex_);
  // An entry counts as present from the moment its worker is started, which also ends cycles: if a
  // names b and b names a, the second request for a returns here.
  if (entries_.count(file)) return;
  auto entry = std::make_unique<Entry>();
  Entry* e = entry.get();
  entries_.emplace(file, std::move(entry));
  // The lock is still held, so nobody can find the entry before `done` is set; a worker that
  // reaches its own prefetch sooner waits for the lock. The Entry sits behind a unique_ptr, so `e`
  // stays good when the map changes.
  e->done = std::async(std::launch::async, [this, dir, file, e] { parse(dir, file, *e); }).share();
}

void TemplateDocs::prefetch_named(const std::filesystem::path& dir, const json& doc) {
  // An explicit stack in place of recursion, so deep nesting costs heap, not call stack. Inside an
  // object only "objects" and "children" are followed.
  std::vector<const json*> stack{&doc};
  while (!stack.empty()) {
    const json* j = stack.back();
    stack.pop_back();
    if (j->is_object()) {
      if (auto t = j->find("template"); t != j->end() && t->is_string())
        prefetch(dir, t->get_ref<const std::string&>());
      for (const char* key : {"objects", "children"})
        if (auto k = j->find(key); k != j->end()) stack.push_back(&*k);
    } else if (j->is_array()) {
      for (const json& x : *j) stack.push_back(&x);
    }
  }
}

void TemplateDocs::prefetch_scene(const std::filesystem::path& scene_file,
                                  const std::filesystem::path& dir) {
  auto job = std::async(std::launch::async, [this, scene_file, dir] {
    std::ifstream in(scene_file, std::ios::binary);
    if (!in) return;
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = std::make_shared<SceneDoc>();
    parsed->text = text.str();
    json& doc = parsed->doc;
    std::string error;
    if (!parse_content_json(parsed->text, scene_file.string(), doc, error)) return;
    // After the swap `old` holds the previous parse, or null the first time, while `parsed` keeps
    // this one alive for the walk below even if the map entry is replaced meanwhile.
    std::shared_ptr<const SceneDoc> old = parsed;
    {
      std::lock_guard lock(mutex_);
      scenes_[scene_file.string()].swap(old);
    }
    old.reset();  // an earlier parse of the file is freed here, off the loading thread
    if (!doc.is_object()) return;
    auto objects = doc.find("objects");
    if (objects == doc.end()) return;
    std::vector<const json*> stack{&*objects};
    while (!stack.empty()) {
      const json* j = stack.back();
      stack.pop_back();
      if (j->is_array()) {
        for (const json& x : *j) stack.push_back(&x);
        continue;
      }
      if (!j->is_object()) continue;
      // An object that waits for activation has its own template left out, but its children are
      // still walked.
      if (auto t = j->find("template");
          t != j->end() && t->is_string() && !SceneLoader::waits_for_activation(*j))
        prefetch(dir, t->get_ref<const std::string&>());
      if (auto k = j->find("children"); k != j->end()) stack.push_back(&*k);
    }
  });
  std::lock_guard lock(mutex_);
  // Only finished jobs may be dropped here: releasing the last future of a std::async task waits
  // for it, and a running worker may itself be waiting for this mutex.
  std::erase_if(scene_jobs_, [](const std::shared_future<void>& f) {
    return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  });
  scene_jobs_.push_back(job.share());
}

void TemplateDocs::parse(const std::filesystem::path& dir, const std::string& file, Entry& e) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    e.status = Status::MISSING;
    return;
  }
  std::stringstream text;
  text << in.rdbuf();
  // A large file is parsed in pieces side by side; the machine's own threads, a few at most.
  const int threads = int(std::min(8u, std::max(1u, std::thread::hardware_concurrency())));
  if (!parse_content_json_split(text.str(), file, e.doc, e.error, threads)) {
    e.status = Status::BAD;
    return;
  }
  // Runs before `done` becomes ready, so whoever has waited for this file finds the templates it
  // names already entered. forget() depends on that.
  prefetch_named(dir, e.doc);
}

std::shared_ptr<const TemplateDocs::SceneDoc> TemplateDocs::parsed_scene(
    const std::string& scene_file, std::string_view text) {
  std::vector<std::shared_future<void>> jobs;
  {
    std::lock_guard lock(mutex_);
    jobs = scene_jobs_;
  }
  // Waits for every scene job still listed, not just the one for this file.
  for (auto& j : jobs) j.wait();
  std::lock_guard lock(mutex_);
  auto it = scenes_.find(scene_file);
  if (it == scenes_.end() || it->second->text != text) return nullptr;
  return it->second;
}

TemplateDocs::Status TemplateDocs::get(const std::filesystem::path& dir, std::string_view name,
                                       const json*& doc, std::string& error) {
  prefetch(dir, name);
  const std::string file = file_of(dir, name);
  Entry* e = nullptr;
  {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(file);
    if (it == entries_.end()) return Status::MISSING;  // a name no file can have
    e = it->second.get();
  }
  // The worker has finished with the entry after this wait, so status, doc and error are read
  // without the lock.
  e->done.wait();
  if (e->status == Status::OK) {
    // Points into the entry, so it must not be used after forget().
    doc = &e->doc;
    return Status::OK;
  }
  // Copied out first, since the erase destroys the entry.
  const Status status = e->status;
  error = e->error;
  std::lock_guard lock(mutex_);
  entries_.erase(file);
  return status;
}

void TemplateDocs::forget() {
  std::vector<std::shared_future<void>> jobs;
  {
    std::lock_guard lock(mutex_);
    jobs.swap(scene_jobs_);
  }
  for (auto& j : jobs) j.wait();
  {
    // Declared before the lock, so the documents are destroyed after it is released.
    std::map<std::string, std::shared_ptr<const SceneDoc>, std::less<>> scenes;
    std::lock_guard lock(mutex_);
    scenes.swap(scenes_);
  }
  // A worker may still add the templates its file names: wait for it outside the
  // lock, then drop those too.
  for (;;) {
    std::map<std::string, std::unique_ptr<Entry>, std::less<>> gone;
    {
      std::lock_guard lock(mutex_);
      if (entries_.empty()) return;
      gone.swap(entries_);
    }
    // `gone` keeps each Entry alive while its worker still writes to it. If a worker names b after
    // the swap, b goes into the emptied map and the next round collects it.
    for (auto& [file, e] : gone) e->done.wait();
  }
}

}  // namespace wh
