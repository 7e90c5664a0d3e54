#pragma once
// Runs a benchmark's main twice: as started, then once more in a child of the same program and
// arguments pinned to one CPU, so the one-core figures always print beside the others (a
// program started on one CPU runs once). The child is marked in its environment and runs only
// once. Returns the worse of the two exit
// codes (0 when both met their targets).
//
//     int main(int argc, char** argv) { return iw::bench::alsoPinned(argc, argv, [&] { return run(argc, argv); }); }

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace iw::bench {

inline constexpr const char* kPinnedMark = "IW_BENCH_PINNED";

template <typename Run>
int alsoPinned(int argc, char** argv, Run run) {
    if (std::getenv(kPinnedMark)) return run();
    // The benchmark library takes its flags out of argv; the child gets them as given.
    std::vector<std::string> arguments(argv, argv + argc);
    const int unpinned = run();
    std::fflush(stdout);
    // The last CPU the process may use: the one other work is least likely to start on.
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof(allowed), &allowed) != 0 || CPU_COUNT(&allowed) == 1) return unpinned;
    int core = 0;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &allowed)) core = cpu;
    std::printf("\n--- the same, pinned to CPU %d ---\n", core);
    std::fflush(stdout);
    // Everything the child needs is made before the fork: it only pins itself and starts over.
    setenv(kPinnedMark, "1", 1);
    std::vector<char*> pointers;
    for (std::string& argument : arguments) pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(core, &one);
    const pid_t child = fork();
    if (child == 0) {
        if (sched_setaffinity(0, sizeof(one), &one) != 0) std::perror("sched_setaffinity");
        execv("/proc/self/exe", pointers.data());
        std::perror("execv");
        _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return 1;
    const int pinned = WIFEXITED(status) ? WEXITSTATUS(status) : 1;
    return unpinned != 0 ? unpinned : pinned;
}

}  // namespace iw::bench
