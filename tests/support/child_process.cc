/*
 * Forks a child, points its standard streams at the null device and two scratch files, runs the
 * program and reads the files back once it has ended. Files, unlike pipes, need no draining while
 * the parent waits.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

namespace testing_support {
namespace {

std::string ReadText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

}  // namespace

Finished RunAndCapture(const std::vector<std::string>& argv, const std::string& scratch_folder,
                       const std::string& cwd) {
  const std::string out_path = scratch_folder + "/stdout.txt";
  const std::string err_path = scratch_folder + "/stderr.txt";
  pid_t pid = ::fork();
  if (pid == 0) {
    int in = ::open("/dev/null", O_RDONLY);
    int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The files are opened before chdir, so a relative scratch folder means the same place to
    // child and parent. _exit skips the exit handlers and stream buffers copied from the test
    // process.
    if (in < 0 || out < 0 || err < 0 || (!cwd.empty() && ::chdir(cwd.c_str()) != 0)) ::_exit(127);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  Finished finished;
  int wait_status = 0;
  // A failed fork or a child ended by a signal leaves status at -1.
  if (pid > 0 && ::waitpid(pid, &wait_status, 0) == pid && WIFEXITED(wait_status)) {
    finished.status = WEXITSTATUS(wait_status);
  }
  finished.out = ReadText(out_path);
  finished.err = ReadText(err_path);
  return finished;
}

}  // namespace testing_support
