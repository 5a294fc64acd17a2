#pragma once
// A forked child process for crash tests: the child runs a function and
// reports lines to the parent through a pipe; the parent reads them, kills
// the child or waits for it.
#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace wh::test {

class ChildProcess {
 public:
  // Forks; the child runs `body(*this)` and exits with status 0 (without
  // running exit handlers, so the parent's test state is never touched).
  explicit ChildProcess(const std::function<void(ChildProcess&)>& body);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Child side: one line to the parent.
  void send(std::string_view line);

  // Parent side: the next line, or nothing once the child has closed the pipe.
  std::optional<std::string> receive();
  // Every line the child sends until it ends.
  std::string receive_all();
  void kill_now();
  // Waits for the child to end; the raw waitpid status.
  int wait();

 private:
  pid_t pid_ = -1;
  int read_fd_ = -1;
  int write_fd_ = -1;
  std::string buffer_;
  std::optional<int> status_;
};

// Human-readable form of a waitpid status, for test messages.
std::string describe_status(int status);

}  // namespace wh::test
