/*
 * Holds the values in a map that answers every read, and carries changes to disk through StoreDb
 * in batches. Construction fills the map from the file, and a file StoreDb rejects as no store is
 * first renamed out of the way. From then on `set`, `erase` and `delete_all` change the map and
 * note what the file still lacks, as key names in `dirty_` and a flag for a full wipe. `flush`
 * hands both, with the map, to StoreDb and forgets them once the write succeeds. A null `db_`
 * means memory only: reads and changes work as usual, but nothing pending can be written.
 */
#include "platform/store/store.hpp"

#include <algorithm>
#include <ctime>
#include <system_error>

#include "platform/core/log.hpp"
#include "platform/store/store_db.hpp"

namespace fs = std::filesystem;

namespace wh {
namespace {

// SQLite keeps these beside the main file; they belong with it.
constexpr const char* SIDE_FILES[] = {"-wal", "-shm", "-journal"};

// Appends to the whole name instead of replacing the extension, as SQLite does: `a.db` gives
// `a.db-wal`.
fs::path with_suffix(const fs::path& file, const char* suffix) {
  return fs::path(file.string() + suffix);
}

std::string utc_stamp() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
  return text;
}

// A path that cannot be checked counts as taken, because `fs::rename` would silently replace a
// file already there.
bool taken(const fs::path& candidate) {
  std::error_code ec;
  if (fs::exists(candidate, ec) || ec) return true;
  for (const char* side : SIDE_FILES)
    if (fs::exists(with_suffix(candidate, side), ec) || ec) return true;
  return false;
}

// A name beside `file` that nothing uses yet, telling when it was set aside.
fs::path aside_name(const fs::path& file) {
  std::string base = file.string() + ".unreadable-" + utc_stamp();
  fs::path candidate = base;
  // A second file set aside within the same second gets `-2`, the next one `-3`.
  for (int n = 2; taken(candidate); ++n) candidate = base + "-" + std::to_string(n);
  return candidate;
}

// Moves the file and its side files to `aside`; false (and why) if the main
// file could not be moved, in which case it is where it was.
bool move_aside(const fs::path& file, const fs::path& aside, std::string& error) {
  std::error_code ec;
  // The main file goes first, so a failure here leaves the side files in place too.
  fs::rename(file, aside, ec);
  if (ec) {
    error = ec.message();
    return false;
  }
  for (const char* side : SIDE_FILES) {
    fs::path from = with_suffix(file, side);
    if (!fs::exists(from, ec)) continue;
    // The side file keeps its suffix under the new name, since SQLite finds it by the main file's
    // name. A failure is logged but does not undo the main move.
    fs::rename(from, with_suffix(aside, side), ec);
    if (ec)
      Log::warning("store: could not move {} beside {}: {}", from.string(), aside.string(),
                   ec.message());
  }
  return true;
}

}  // namespace

Store::Store(fs::path file) : path_(std::move(file)) {
  open();
}

Store::~Store() {
  // A clean close keeps everything; only a crash loses unflushed changes.
  if (has_pending()) flush();
}

void Store::open() {
  std::error_code ec;
  // The error is not checked here: without its directory the file cannot be opened, and the status
  // below reports that.
  if (path_.has_parent_path()) fs::create_directories(path_.parent_path(), ec);
  StoreDb::Opened opened = StoreDb::open(path_, values_);
  if (opened.status == StoreDb::Status::NotAStore) return set_aside_and_reopen(opened.error);
  if (opened.status == StoreDb::Status::Newer) {
    written_by_newer_ = true;
    report_memory_only(fmt::format(
        "store: {} was saved by a newer version of the game (data version {}; this one knows up "
        "to {}); it is left untouched, its values are read as they are and changes stay in "
        "memory only",
        path_.string(), opened.version, StoreDb::SCHEMA_VERSION));
  }
  if (opened.status == StoreDb::Status::Unwritable)
    report_memory_only(
        fmt::format("store: {} can be read but not written ({}); the saved values "
                    "are kept and changes stay in memory only",
                    path_.string(), opened.error));
  if (opened.status == StoreDb::Status::Failed)
    report_memory_only(fmt::format("store: cannot open {}: {}; changes are kept in memory only",
                                   path_.string(), opened.error));
  // StoreDb hands over a connection with status Ok alone, so after the other statuses `db_` stays
  // null while `values_` keeps whatever was read.
  db_ = std::move(opened.db);
}

void Store::report_memory_only(const std::string& line) {
  Log::error("{}", line);
  memory_only_reported_ = true;
}

void Store::set_aside_and_reopen(const std::string& reason) {
  fs::path aside = aside_name(path_);
  std::string error;
  if (!move_aside(path_, aside, error)) {
    report_memory_only(fmt::format(
        "store: {} cannot be read as a store ({}) and could not be moved aside ({}); it is left "
        "untouched and changes are kept in memory only",
        path_.string(), reason, error));
    return;
  }
  Log::warning(
      "store: {} cannot be read as a store ({}); it was moved to {} and the store starts empty",
      path_.string(), reason, aside.string());
  // Calls StoreDb directly and not `open()`, so a second rejection ends in memory-only mode
  // instead of another round of renaming.
  StoreDb::Opened opened = StoreDb::open(path_, values_);
  if (opened.status != StoreDb::Status::Ok)
    report_memory_only(
        fmt::format("store: cannot create a new store at {}: {}; changes are kept in memory only",
                    path_.string(), opened.error));
  db_ = std::move(opened.db);
}

int Store::get(std::string_view key, int fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

// Needs lo <= hi, as `std::clamp` does. With a range of 0 to 100, a stored 120 becomes 100 under
// Clamp and `fallback` under Missing. An absent key returns `fallback` without storing it.
int Store::get_in_range(std::string_view key, int fallback, int lo, int hi, OutOfRange rule) {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const int stored = it->second;
  if (stored >= lo && stored <= hi) return stored;
  const int corrected = rule == OutOfRange::Missing ? fallback : std::clamp(stored, lo, hi);
  Log::warning("store: \"{}\" holds {}, outside {} to {}; it is read as {}", key, stored, lo, hi,
               corrected);
  set(key, corrected);
  return corrected;
}

void Store::set(std::string_view key, int value) {
  auto it = values_.find(key);
  if (it != values_.end()) {
    // The file already holds an unchanged value (or it is pending): nothing to write.
    if (it->second == value) return;
    it->second = value;
  } else {
    values_.emplace(std::string(key), value);
  }
  // Just the name is noted; the value is looked up at flush time, so setting a key to 1, 2 and
  // then 3 writes one row holding 3.
  if (dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
}

bool Store::has(std::string_view key) const {
  return values_.find(key) != values_.end();
}

void Store::erase(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  // A name in `dirty_` that `values_` lacks is what tells StoreDb to delete the row.
  if (dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
}

void Store::delete_all() {
  values_.clear();
  // Earlier changes are covered by the wipe. Keys set afterwards become dirty again and are
  // written after the delete, in the same transaction.
  dirty_.clear();
  wipe_pending_ = true;
}

bool Store::has_pending() const {
  return wipe_pending_ || !dirty_.empty();
}

bool Store::flush() {
  if (!has_pending()) return true;
  if (!db_) {
    // Said once when the store was opened; every flush would repeat it.
    if (!memory_only_reported_)
      report_memory_only(fmt::format(
          "store: cannot write {}: the file is not open; changes are kept in memory only",
          path_.string()));
    return false;
  }
  std::string error;
  if (!db_->write(wipe_pending_, dirty_, values_, error)) {
    Log::error("store: flush of {} failed: {}; the changes stay pending for the next flush",
               path_.string(), error);
    return false;
  }
  // Reached after a successful commit; clearing any earlier would lose the changes a failed write
  // must retry.
  dirty_.clear();
  wipe_pending_ = false;
  return true;
}

}  // namespace wh
