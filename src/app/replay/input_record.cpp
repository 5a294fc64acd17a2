/*
 * Turns a run's input into lines of text and back, and hashes a content folder. The writer puts
 * out the header when it opens, then for each frame its events and only those values that differ
 * from the header or the last written size, and at the end a closing line. The reader walks the
 * same order and rebuilds a full list of frames, filling the gaps from those same defaults.
 * event_text and parse_event share the WORDS table and must agree field by field, so a change to
 * one needs the same change in the other. Reading gives up at the first line that does not fit.
 */
#include "app/replay/input_record.hpp"

#include "platform/input/controls.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace wh {
namespace {

namespace fs = std::filesystem;
using Kind = InputEvent::Kind;

// The word of each event kind in the file, in the order of InputEvent::Kind.
constexpr std::array<const char*, size_t(Kind::COUNT)> WORDS = {
    "key",   "pad",     "axis", "padlost", "motion", "mouse", "wheel",
    "touch", "release", "sa",   "sb",      "sp",     "sc"};

const char* MAGIC = "wildhaul-record";

// %.9g gives back the same float when read.
std::string num(float v) {
  // The float nearest 1/60 comes out as 0.0166666675; fewer digits could replay a slightly
  // different frame time.
  return fmt::format("{:.9g}", v);
}

// One event without its frame number. Names go last because they may hold spaces and have no
// quoting.
std::string event_text(const InputEvent& e) {
  std::string t = WORDS[size_t(e.kind)];
  switch (e.kind) {
    case Kind::Key:
      return t + fmt::format(" {} {}", e.code, e.down ? 1 : 0);
    case Kind::PadButton:
      return t + fmt::format(" {} {} {}", e.code, e.down ? 1 : 0, e.pad);
    case Kind::PadAxis:
      return t + fmt::format(" {} {} {}", e.code, num(e.value), e.pad);
    case Kind::PadLost:
      return t + fmt::format(" {}", e.pad);
    case Kind::MouseMotion:
      return t + fmt::format(" {} {} {} {}", num(e.position.x), num(e.position.y), num(e.delta.x),
                             num(e.delta.y));
    case Kind::MouseButton:
      return t + fmt::format(" {} {} {} {}", e.code, e.down ? 1 : 0, num(e.position.x),
                             num(e.position.y));
    case Kind::MouseWheel:
      return t + " " + num(e.value);
    case Kind::Touch:
      return t +
             fmt::format(" {} {} {} {}", e.finger, e.code, num(e.position.x), num(e.position.y));
    case Kind::ScriptAxis:
      return t + " " + num(e.value) + " " + e.name;
    case Kind::ScriptButton:
      return t + (e.down ? " 1 " : " 0 ") + e.name;
    case Kind::ScriptPress:
      return t + " " + e.name;
    default:
      return t;
  }
}

// The rest of the line after one space: a name may hold spaces.
bool rest(std::istringstream& in, std::string& out) {
  // Takes exactly one space, so a second one already belongs to the name. An empty name is
  // refused.
  if (in.get() != ' ') return false;
  std::getline(in, out);
  return !out.empty();
}

// Records from before pads had ids end the line without one: one pad, id 0.
void read_pad(std::istringstream& in, InputEvent& e) {
  // An earlier failure stays on the stream for parse_event's own check.
  if (!in) return;
  in >> std::ws;
  if (in.eof()) return;
  in >> e.pad;
}

// The inverse of event_text; `in` stands right after the word. On false, `e` may be half filled.
bool parse_event(const std::string& word, std::istringstream& in, InputEvent& e) {
  const auto* it =
      std::find_if(WORDS.begin(), WORDS.end(), [&](const char* w) { return word == w; });
  if (it == WORDS.end()) return false;
  // The position in WORDS is the enum value, which is why the table must keep the enum's order.
  e.kind = Kind(it - WORDS.begin());
  int down = 0;
  // The first code that is too large; 0 leaves only the check against negative codes.
  int limit = 0;
  switch (e.kind) {
    case Kind::Key:
      limit = int(Key::COUNT);
      in >> e.code >> down;
      break;
    case Kind::PadButton:
      limit = int(GamepadButton::COUNT);
      in >> e.code >> down;
      read_pad(in, e);
      break;
    case Kind::PadAxis:
      limit = int(AnalogAxis::COUNT);
      in >> e.code >> e.value;
      read_pad(in, e);
      break;
    case Kind::PadLost:
      read_pad(in, e);
      break;
    case Kind::MouseMotion:
      in >> e.position.x >> e.position.y >> e.delta.x >> e.delta.y;
      break;
    case Kind::MouseButton:
      limit = int(PointerButton::COUNT);
      in >> e.code >> down >> e.position.x >> e.position.y;
      break;
    case Kind::MouseWheel:
      in >> e.value;
      break;
    case Kind::Touch:
      // Codes 0, 1 and 2 pass.
      limit = 3;  // PointerPhase
      in >> e.finger >> e.code >> e.position.x >> e.position.y;
      break;
    case Kind::ScriptAxis:
      in >> e.value;
      if (!in || !rest(in, e.name)) return false;
      break;
    case Kind::ScriptButton:
      in >> down;
      if (!in || !rest(in, e.name)) return false;
      break;
    case Kind::ScriptPress:
      if (!rest(in, e.name)) return false;
      break;
    default:
      break;
  }
  // Tests fail() and not eof(), since a number that ends the line sets eof in a good line too. A
  // `down` of 2 is refused here.
  if (in.fail() || down < 0 || down > 1 || e.code < 0 || (limit && e.code >= limit)) return false;
  e.down = down == 1;
  // Named events have taken the whole line already. For the others a leftover word spoils the
  // line: "key 4 1 9" is refused.
  if (e.name.empty()) {
    std::string extra;
    if (in >> extra) return false;
  }
  return true;
}

// After a successful next(), `number` is the 1-based number of `line`, for the error texts.
struct Reader {
  std::ifstream in;
  std::string line;
  long number = 0;
  bool next() {
    if (!std::getline(in, line)) return false;
    ++number;
    return true;
  }
};

// Reads the next line, which must start with `key` and a space, and leaves the text after them in
// `value`. `error` must not be null here.
bool header_value(Reader& r, const char* key, std::istringstream& value, std::string* error) {
  if (!r.next()) {
    *error = "it is truncated: the header stops before its events";
    return false;
  }
  const std::string prefix = std::string(key) + " ";
  if (r.line.rfind(prefix, 0) != 0) {
    *error = fmt::format("line {}: \"{}\" where the header's {} belongs", r.number, r.line, key);
    return false;
  }
  value.str(r.line.substr(prefix.size()));
  // str() keeps the stream's state: the eof left by the previous value would make the next read
  // fail.
  value.clear();
  return true;
}

// The fixed lines must come in this order, then any number of store lines up to "events".
bool read_header(Reader& r, RecordHeader& h, std::string* error) {
  // Only the start of the line is tested, so "wildhaul-record 2" gets past here and is reported as
  // another version below.
  if (!r.next() || r.line.rfind(MAGIC, 0) != 0) {
    *error = "it is not a wildhaul input record";
    return false;
  }
  if (r.line != fmt::format("{} {}", MAGIC, RecordHeader::VERSION)) {
    *error =
        fmt::format("it is a record of another version (\"{}\"); this program plays version {}",
                    r.line, RecordHeader::VERSION);
    return false;
  }
  std::istringstream v;
  std::string hex;
  auto bad = [&](const char* what) {
    *error = fmt::format("line {}: cannot read the {} in \"{}\"", r.number, what, r.line);
    return false;
  };
  if (!header_value(r, "content", v, error)) return false;
  if (!(v >> hex) || hex.size() != 16) return bad("content hash");
  h.content = std::stoull(hex, nullptr, 16);
  if (!header_value(r, "seed", v, error)) return false;
  if (!(v >> h.seed)) return bad("seed");
  if (!header_value(r, "start", v, error)) return false;
  // The whole text, since >> would stop at the space in "level 1".
  h.start = v.str();
  if (!header_value(r, "screen", v, error)) return false;
  if (!(v >> h.screen.x >> h.screen.y) || h.screen.x < 1 || h.screen.y < 1)
    return bad("screen size");
  if (!header_value(r, "frame_s", v, error)) return false;
  // Must be above 0, as a frame time of 0 marks a frame without a dt line.
  if (!(v >> h.frame_seconds) || !(h.frame_seconds > 0)) return bad("frame time");
  for (;;) {
    if (!r.next()) {
      *error = "it is truncated: the header stops before its events";
      return false;
    }
    if (r.line == "events") return true;
    std::istringstream in(r.line);
    std::string word, key;
    int value = 0;
    // "store 2 levelUnlock" gives value 2 and key levelUnlock; the number comes first because the
    // key takes the rest of the line.
    if (!(in >> word >> value) || word != "store" || !rest(in, key)) return bad("stored value");
    h.store.emplace_back(std::move(key), value);
  }
}

}  // namespace

// `error` may be null. `out` is filled as the lines are read, so after a false it can hold part of
// a record.
bool InputRecord::read(const fs::path& file, InputRecord& out, std::string* error) {
  std::string why;
  auto fail = [&](std::string reason) {
    if (error) *error = std::move(reason);
    return false;
  };
  Reader r;
  r.in.open(file);
  if (!r.in) return fail(fmt::format("it cannot be opened ({})", std::strerror(errno)));
  // Without this a reused `out` would keep the frames of its earlier record.
  out = InputRecord{};
  if (!read_header(r, out.header, &why)) return fail(why);
  long last = 0;
  while (r.next()) {
    std::istringstream in(r.line);
    long frame = -1;
    std::string word;
    // Frame numbers may repeat or skip but not go down; starting from 0 also refuses negative
    // ones.
    if (!(in >> frame >> word) || frame < last)
      return fail(fmt::format("line {}: cannot read \"{}\"", r.number, r.line));
    last = frame;
    if (word == "end") {
      std::string hex, extra;
      // The digits are checked before stoull, which throws on text it cannot read; 16 of them just
      // fill 64 bits.
      if (!(in >> hex) || hex.size() != 16 || (in >> extra) ||
          hex.find_first_not_of("0123456789abcdef") != std::string::npos)
        return fail(fmt::format("line {}: cannot read the end \"{}\"", r.number, r.line));
      out.end_state = std::stoull(hex, nullptr, 16);
      if (r.next()) return fail(fmt::format("line {}: text after the end line", r.number));
      // The end line holds a count, one more than the last index: "5400 end" allows lines up to
      // frame 5399.
      if (out.frames.size() > size_t(frame))
        return fail(fmt::format("line {}: events after the last frame", r.number));
      // Adds the quiet frames after the last line.
      out.frames.resize(size_t(frame));
      // Frames without lines of their own: the header's frame time, the last size.
      Vec2 screen = out.header.screen;
      for (RecordFrame& f : out.frames) {
        // A dt line counts for its own frame only, while a screen line at frame 300 holds until
        // the next one.
        if (f.dt == 0) f.dt = out.header.frame_seconds;
        if (f.screen.x == 0) f.screen = screen;
        screen = f.screen;
      }
      return true;
    }
    // Skipped frames get dt 0 and screen 0, which the end line's pass fills in. Growing can move
    // the frames, so the reference is taken afterwards.
    if (size_t(frame) >= out.frames.size()) out.frames.resize(size_t(frame) + 1);
    RecordFrame& f = out.frames[size_t(frame)];
    bool ok = true;
    if (word == "dt") {
      ok = bool(in >> f.dt) && f.dt > 0;
    } else if (word == "screen") {
      ok = bool(in >> f.screen.x >> f.screen.y) && f.screen.x >= 1 && f.screen.y >= 1;
    } else {
      InputEvent e;
      ok = parse_event(word, in, e);
      f.events.push_back(std::move(e));
    }
    if (!ok) return fail(fmt::format("line {}: cannot read \"{}\"", r.number, r.line));
  }
  // A run that was cut off ends here even if all its lines are good.
  return fail(
      fmt::format("it is truncated: it stops after {} lines without its end line", r.number));
}

// ---- RecordWriter -------------------------------------------------------------

RecordWriter::~RecordWriter() {
  // Closing without finish() leaves no end line, so read() will refuse the file as truncated.
  if (file_) std::fclose(file_);
}

// Replaces an existing file. The header's order must match read_header.
bool RecordWriter::open(const fs::path& file, const RecordHeader& header, std::string* error) {
  file_ = std::fopen(file.c_str(), "w");
  if (!file_) {
    if (error) *error = fmt::format("cannot write {}: {}", file.string(), std::strerror(errno));
    return false;
  }
  header_ = header;
  // The size last written; frame() compares against it.
  screen_ = header.screen;
  line(fmt::format("{} {}", MAGIC, RecordHeader::VERSION));
  line(fmt::format("content {:016x}", header.content));
  line(fmt::format("seed {}", header.seed));
  line("start " + header.start);
  line(fmt::format("screen {} {}", num(header.screen.x), num(header.screen.y)));
  line("frame_s " + num(header.frame_seconds));
  for (const auto& [key, value] : header.store) line(fmt::format("store {} {}", value, key));
  line("events");
  return !failed_;
}

void RecordWriter::line(const std::string& text) {
  if (!file_) return;
  // A failure sticks until open() or finish() reports it.
  if (std::fputs(text.c_str(), file_) < 0 || std::fputc('\n', file_) == EOF) failed_ = true;
  bytes_ += long(text.size()) + 1;
}

// `index` must not go down from call to call, or read() refuses the file. A steady frame without
// events writes nothing.
void RecordWriter::frame(long index, float dt, Vec2 screen, const std::vector<InputEvent>& events) {
  if (!file_) return;
  if (dt != header_.frame_seconds) line(fmt::format("{} dt {}", index, num(dt)));
  if (screen != screen_) {
    line(fmt::format("{} screen {} {}", index, num(screen.x), num(screen.y)));
    screen_ = screen;
  }
  for (const InputEvent& e : events) line(fmt::format("{} {}", index, event_text(e)));
}

// `frames` is a count, so one above the last index given to frame().
bool RecordWriter::finish(long frames, uint64_t state) {
  if (!file_) return false;
  line(fmt::format("{} end {:016x}", frames, state));
  // Closing flushes the buffer, so a full disk may only show here.
  const bool closed = std::fclose(file_) == 0;
  // Cleared even when closing failed, so the destructor does not close it twice.
  file_ = nullptr;
  return closed && !failed_;
}

// ---- content hash -------------------------------------------------------------

uint64_t content_hash(const fs::path& dir) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::end(it);
       it.increment(ec))
    if (it->is_regular_file(ec)) files.push_back(fs::relative(it->path(), dir, ec));
  // Folders list their files in no fixed order; sorting gives equal content an equal hash on each
  // machine.
  std::sort(files.begin(), files.end());
  uint64_t h = 1469598103934665603ULL;
  auto add = [&h](const char* p, size_t n) {
    for (size_t i = 0; i < n; ++i) h = (h ^ uint8_t(p[i])) * 1099511628211ULL;
  };
  std::vector<char> buf(1 << 16);
  for (const fs::path& rel : files) {
    const std::string name = rel.generic_string();
    // The closing zero byte is hashed too: it keeps a file "ab" holding "c" apart from a file "a"
    // holding "bc".
    add(name.c_str(), name.size() + 1);
    std::ifstream in(dir / rel, std::ios::binary);
    // The last short block makes read() fail but still has bytes: 70000 bytes come as 65536 and
    // then 4464.
    while (in.read(buf.data(), std::streamsize(buf.size())) || in.gcount() > 0)
      add(buf.data(), size_t(in.gcount()));
  }
  return h;
}

}  // namespace wh
