/*
 * Forks a child and carries its lines to the parent over a pipe. The constructor returns only in
 * the parent, because the child leaves through _exit once the body is done. The parent reads until
 * the pipe ends and collects the status, which is kept for later calls.
 */
#include "child_process.hpp"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace wh::test {

ChildProcess::ChildProcess(const std::function<void(ChildProcess&)>& body) {
  int fds[2];
  if (pipe(fds) != 0) std::abort();
  pid_ = fork();
  if (pid_ < 0) std::abort();
  if (pid_ == 0) {
    close(fds[0]);
    write_fd_ = fds[1];
    body(*this);
    _exit(0);
  }
  // While the parent held this end open, its reads would never see the pipe end, and receive()
  // would block after the child died.
  close(fds[1]);
  read_fd_ = fds[0];
}

ChildProcess::~ChildProcess() {
  if (pid_ > 0 && !status_) {
    kill_now();
    wait();
  }
  if (read_fd_ >= 0) close(read_fd_);
}

void ChildProcess::send(std::string_view line) {
  std::string text = std::string(line) + "\n";
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = write(write_fd_, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += size_t(n);
  }
}

// One read may bring several lines or part of one: from "7\n8" this returns "7" and keeps "8". A
// last line without its newline is dropped.
std::optional<std::string> ChildProcess::receive() {
  for (;;) {
    size_t end = buffer_.find('\n');
    if (end != std::string::npos) {
      std::string line = buffer_.substr(0, end);
      buffer_.erase(0, end + 1);
      return line;
    }
    char chunk[4096];
    ssize_t n = read(read_fd_, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::nullopt;
    buffer_.append(chunk, size_t(n));
  }
}

std::string ChildProcess::receive_all() {
  std::string all;
  while (std::optional<std::string> line = receive()) all += *line + "\n";
  return all;
}

void ChildProcess::kill_now() {
  ::kill(pid_, SIGKILL);
}

int ChildProcess::wait() {
  // A child can be reaped only once, so later calls return the kept status.
  if (status_) return *status_;
  int status = 0;
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  status_ = status;
  return status;
}

std::string describe_status(int status) {
  if (WIFEXITED(status)) return "exited with status " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return std::string("killed by signal ") + strsignal(WTERMSIG(status));
  return "ended oddly (" + std::to_string(status) + ")";
}

}  // namespace wh::test
