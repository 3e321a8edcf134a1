/*
 * Starts built programs with posix_spawn, without a shell, in one of two ways. runProgram waits
 * for the program to end, with standard output and error going to temporary files that are read
 * back and removed afterwards. BackgroundProgram leaves it running, its output on a pipe that
 * readLine reads one byte at a time under a poll timeout. stop sends a signal, waits up to
 * kGenerousMs through a pidfd, kills with SIGKILL when that runs out, and then reaps the child.
 */
#include "run_program.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

// Passed to posix_spawn so the child inherits the test's environment.
extern char** environ;

namespace vantor::test {
namespace {

// How long a program may take to print a line or to end once asked: far beyond what
// it needs, so that only a program that hangs runs into it.
constexpr int kGenerousMs = 10000;

std::string programPath(const std::string& name) {
    // A name starting with a slash is used as is; any other name is looked up in VANTOR_BIN_DIR.
    return name.starts_with('/') ? name : std::string(VANTOR_BIN_DIR) + "/" + name;
}

std::vector<char*> argumentVector(const std::string& program, const std::vector<std::string>& args) {
    // argv[0] is the program path; the pointers point into strings the caller keeps alive until
    // the spawn, and the const_cast only matches posix_spawn's char* array.
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    return argv;
}

int exitStatus(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal has no exit code and yields -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

std::string readWholeFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

ProgramRun runProgram(const std::string& name, const std::vector<std::string>& args) {
    const std::string program = programPath(name);
    // mkstemp overwrites the XXXXXX in these arrays, so afterwards they hold the real paths used
    // for reading and removal.
    char outPath[] = "/tmp/vantor-run-out-XXXXXX";
    char errPath[] = "/tmp/vantor-run-err-XXXXXX";
    const int outFd = mkstemp(outPath);
    const int errFd = mkstemp(errPath);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outFd, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errFd, STDERR_FILENO);
    std::vector<char*> argv = argumentVector(program, args);

    ProgramRun run;
    pid_t pid = 0;
    // status keeps its -1 when the spawn fails; files rather than pipes let the child write any
    // amount while the test only waits for it to end.
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) run.status = exitStatus(pid);
    posix_spawn_file_actions_destroy(&actions);
    close(outFd);
    close(errFd);
    // Read by path after the program has ended and the descriptors are closed, so each file holds
    // the complete output.
    run.out = readWholeFile(outPath);
    run.err = readWholeFile(errPath);
    std::remove(outPath);
    std::remove(errPath);
    return run;
}

BackgroundProgram::BackgroundProgram(const std::string& name, const std::vector<std::string>& args, bool withErrors) {
    int out[2];
    // Without a pipe nothing is spawned: pid_ and output_ stay -1, and stop returns -1.
    if (pipe(out) != 0) return;
    const std::string program = programPath(name);
    std::vector<char*> argv = argumentVector(program, args);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    if (withErrors) posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
    // The child closes the read end, so its copies are not kept open in the program.
    posix_spawn_file_actions_addclose(&actions, out[0]);
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops its write end, so once the child exits, read reports end of file instead of
    // blocking.
    close(out[1]);
    output_ = out[0];
}

BackgroundProgram::~BackgroundProgram() {
    stop();
    if (output_ >= 0) close(output_);
}

std::string BackgroundProgram::readLine() {
    std::string line;
    char c = 0;
    pollfd ready{output_, POLLIN, 0};
    while (poll(&ready, 1, kGenerousMs) > 0 && read(output_, &c, 1) == 1 && c != '\n') line.push_back(c);
    return line;
}

int BackgroundProgram::stop(int signal) {
    // Once stopped, or never started, the stored status is returned, so the destructor's call
    // after an explicit stop sends nothing.
    if (pid_ <= 0) return status_;
    kill(pid_, signal);
    // A pidfd becomes readable when the process ends, which gives a bounded wait for the signal to
    // take effect.
    const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
    pollfd ended{pidfd, POLLIN, 0};
    // Without a pidfd the process is killed at once rather than waited on.
    if (pidfd < 0 || poll(&ended, 1, kGenerousMs) <= 0) kill(pid_, SIGKILL);
    if (pidfd >= 0) close(pidfd);
    // Reaping after SIGKILL gives -1, since the child did not exit normally.
    status_ = exitStatus(pid_);
    pid_ = -1;
    return status_;
}

}  // namespace vantor::test
