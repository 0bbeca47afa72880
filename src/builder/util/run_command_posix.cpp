/*
 * Runs a program with fork and execvp, optionally in another folder, and waits for it. A
 * close-on-exec pipe tells "could not start" apart from "ran and exited".
 */
#ifndef _WIN32
#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include "builder/util/run_command.h"

CommandResult RunProgram(const std::vector<std::string>& args, const std::string& folder) {
  CommandResult result;
  if (args.empty()) {
    result.error = "the command is empty";
    return result;
  }
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  int report[2];  // the child writes errno here when exec fails; closed on exec
  if (pipe(report) != 0) {
    result.error = strerror(errno);
    return result;
  }
  // A successful exec closes the write end, so the parent's read sees end of file; a failed chdir
  // or exec writes its errno into the pipe.
  fcntl(report[1], F_SETFD, FD_CLOEXEC);
  pid_t pid = fork();
  if (pid < 0) {
    result.error = strerror(errno);
    close(report[0]);
    close(report[1]);
    return result;
  }
  if (pid == 0) {
    close(report[0]);
    // A failed chdir skips the exec, so its errno is what gets reported.
    if (folder.empty() || chdir(folder.c_str()) == 0) execvp(argv[0], argv.data());
    int error = errno;
    if (write(report[1], &error, sizeof error) < 0) _exit(127);
    _exit(127);
  }
  close(report[1]);
  int error = 0;
  // Blocks until the child either execs or exits: 0 bytes means it started, and sizeof error bytes
  // carry the failure.
  ssize_t got = read(report[0], &error, sizeof error);
  close(report[0]);
  int status = 0;
  // Retries when a signal interrupts the wait.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (got == (ssize_t)sizeof error) {
    result.error = strerror(error);
    return result;
  }
  result.started = true;
  // A program killed by a signal gets 128 plus the signal number, for example 137 for signal 9.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}
#endif
