// runtime: runs a command and prints its wall time in seconds (microsecond
// resolution) and its peak resident memory in kilobytes, on one line:
//   runtime COMMAND [ARGS...]   ->   "0.123456 30512"
// The command's own output goes to stderr so that stdout holds only the result.
// Exits with the command's exit status (127 when it cannot be started).
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: runtime COMMAND [ARGS...]\n");
        return 2;
    }
    const auto Start = std::chrono::steady_clock::now();
    const pid_t Child = fork();
    if (Child < 0) {
        std::perror("runtime: fork");
        return 127;
    }
    if (Child == 0) {
        dup2(STDERR_FILENO, STDOUT_FILENO);
        execvp(argv[1], argv + 1);
        std::perror(argv[1]);
        _exit(127);
    }
    int Status = 0;
    rusage Usage{};
    if (wait4(Child, &Status, 0, &Usage) < 0) {
        std::perror("runtime: wait4");
        return 127;
    }
    const double Seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
    std::printf("%.6f %ld\n", Seconds, Usage.ru_maxrss);
    if (WIFEXITED(Status)) return WEXITSTATUS(Status);
    return 128 + (WIFSIGNALED(Status) ? WTERMSIG(Status) : 0);
}
