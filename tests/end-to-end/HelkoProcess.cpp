// Starting helko with pipes for its three standard streams.
#include "HelkoProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <random>
#include <stdexcept>

// The process's own environment: a null-terminated array of "NAME=value" strings that Environment
// walks to build the child's.
extern char** environ;

namespace helko::e2e {

// The folder name joins two random numbers under the system temp folder, so tests running side by
// side get separate folders. The config subfolder is where the fixtures point HELKO_CONFIG_DIR.
// create_directories throws if the folder cannot be made.
Workspace::Workspace() {
    std::random_device rd;
    dir = std::filesystem::temp_directory_path() / ("helko-e2e-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(dir / "config");
}

Workspace::~Workspace() {
    // The error_code overload keeps the destructor from throwing; a folder that cannot be removed
    // is simply left behind.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

namespace {
std::vector<std::string> Arguments(const std::vector<std::string>& args) {
    // argv[0] is the program path itself, and the test's own arguments follow it.
    std::vector<std::string> all{HELKO_BIN};
    all.insert(all.end(), args.begin(), args.end());
    return all;
}

// The test's environment; a variable given here replaces the inherited one (the program would read the first of two).
std::vector<std::string> Environment(const std::vector<std::string>& extraEnv) {
    std::vector<std::string> all;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        // The name keeps its '=', so "PATH=" does not match "PATHEXT=...". For example, "HOME=/x"
        // gives "HOME=", and an extra "HOME=/y" replaces it.
        const auto name = entry.substr(0, entry.find('=') + 1);
        bool replaced = false;
        // rfind(name, 0) == 0 is a prefix test: does this extra variable set the same name?
        for (const auto& extra : extraEnv) replaced = replaced || extra.rfind(name, 0) == 0;
        if (!replaced) all.push_back(entry);
    }
    all.insert(all.end(), extraEnv.begin(), extraEnv.end());
    return all;
}

// The pointers point into `texts`, so they hold only while those strings live and are not changed.
// The trailing nullptr ends the list, as argv and envp require.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> out;
    for (auto& t : texts) out.push_back(t.data());
    out.push_back(nullptr);
    return out;
}

int ExitCode(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    // Gives the code as a shell reports it: the exit status, or 128 plus the signal number when
    // the child was killed. For example, SIGKILL (9) gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
} // namespace

Result RunHelko(const std::vector<std::string>& args, const std::string& input, const std::vector<std::string>& extraEnv) {
    int in[2], out[2], err[2];
    // In each pair, [0] is the read end and [1] is the write end.
    if (pipe(in) || pipe(out) || pipe(err)) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child, stdin reads from in[0], and stdout and stderr write to out[1] and err[1].
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    // File actions run in order, so these closes come after the dup2s and leave only 0, 1 and 2
    // open in the child. If the child kept in[1] open, its stdin would never reach end of file.
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) posix_spawn_file_actions_addclose(&actions, fd);

    std::vector<std::string> argStore = Arguments(args), envStore = Environment(extraEnv);
    pid_t pid = 0;
    // The temporary pointer vectors live until the end of this full expression, which is long
    // enough for posix_spawn to hand argv and envp to the new process.
    const int rc = posix_spawn(&pid, HELKO_BIN, &actions, nullptr, Pointers(argStore).data(), Pointers(envStore).data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops the child's ends. If out[1] or err[1] stayed open here, the reads below
    // would never see end of file.
    close(in[0]);
    close(out[1]);
    close(err[1]);
    if (rc != 0) throw std::runtime_error("cannot start helko");
    // The input is written before any output is read. Closing in[1] afterwards is what gives the
    // child end of file on stdin.
    if (!input.empty()) (void)!write(in[1], input.data(), input.size());
    close(in[1]);

    Result r;
    // Both pipes are polled together, so a child writing a lot to one stream is not left waiting
    // while the other is read.
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    int open = 2;
    char buf[4096];
    while (open > 0) {
        if (poll(fds, 2, -1) < 0) break;
        for (int i = 0; i < 2; ++i) {
            // POLLHUP is accepted too: a pipe whose writer has closed then gets a read that
            // returns 0, which marks the pipe done.
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
            const ssize_t n = read(fds[i].fd, buf, sizeof buf);
            // Zero (end of file) or an error retires the pipe. A negative fd makes poll ignore
            // that entry from then on.
            if (n <= 0) {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            } else {
                (i == 0 ? r.out : r.err).append(buf, static_cast<std::size_t>(n));
            }
        }
    }
    // The child is reaped only after both of its output streams have closed.
    r.code = ExitCode(pid);
    return r;
}

Result RunHelkoOnTerminal(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv) {
    // O_NOCTTY keeps the master from becoming the test's controlling terminal.
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) throw std::runtime_error("no pseudo-terminal");
    const std::string terminal = ptsname(master);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child closes the master and opens the terminal's other side as fd 0, then copies it onto
    // 1 and 2. This is why stderr text arrives in `out`.
    posix_spawn_file_actions_addclose(&actions, master);
    posix_spawn_file_actions_addopen(&actions, 0, terminal.c_str(), O_RDWR, 0);
    posix_spawn_file_actions_adddup2(&actions, 0, 1);
    posix_spawn_file_actions_adddup2(&actions, 0, 2);
    std::vector<std::string> argStore = Arguments(args), envStore = Environment(extraEnv);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, HELKO_BIN, &actions, nullptr, Pointers(argStore).data(), Pointers(envStore).data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        close(master);
        throw std::runtime_error("cannot start helko");
    }
    Result r;
    char buf[4096];
    // Reading ends when the program's side of the terminal is closed (EIO).
    for (ssize_t n; (n = read(master, buf, sizeof buf)) > 0;) r.out.append(buf, static_cast<std::size_t>(n));
    close(master);
    r.code = ExitCode(pid);
    return r;
}

} // namespace helko::e2e
