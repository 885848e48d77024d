// Times programs from exec to their first painted window, interleaved run by run so that
// both see the same machine: vellmarch_startup PROBE RUNS PROGRAM... (see
// scripts/startup-bench.sh). Prints each program's median and the ratio of each to the first.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

long long now()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// Nanoseconds from just before exec to the probe's word that the window is painted; -1 on failure.
long long timeOnce(const std::string& probe, const std::string& program)
{
    int out[2];
    if (pipe(out) != 0)
        return -1;
    const long long start = now();
    const pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        setenv("LD_PRELOAD", probe.c_str(), 1);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    std::string said;
    char buffer[64];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, std::size_t(n));
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || said.empty())
        return -1;
    return std::atoll(said.c_str()) - start;
}

double median(std::vector<long long> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? double(values[n / 2]) : (double(values[n / 2 - 1]) + double(values[n / 2])) / 2;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s PROBE RUNS PROGRAM...\n", argv[0]);
        return 2;
    }
    const std::string probe = argv[1];
    const int runs = std::atoi(argv[2]);
    const std::vector<std::string> programs(argv + 3, argv + argc);
    std::vector<std::vector<long long>> times(programs.size());
    for (std::size_t p = 0; p < programs.size(); ++p) // one run each unmeasured: disk caches, fonts
        timeOnce(probe, programs[p]);
    for (int run = 0; run < runs; ++run) {
        for (std::size_t p = 0; p < programs.size(); ++p) {
            const long long t = timeOnce(probe, programs[p]);
            if (t < 0) {
                std::fprintf(stderr, "%s did not show a painted window\n", programs[p].c_str());
                return 1;
            }
            times[p].push_back(t);
        }
    }
    const double floor = median(times[0]);
    for (std::size_t p = 0; p < programs.size(); ++p) {
        const auto [low, high] = std::minmax_element(times[p].begin(), times[p].end());
        std::printf("%-40s median %7.1f ms  (min %6.1f, max %6.1f)  %.2fx\n",
                    programs[p].substr(programs[p].find_last_of('/') + 1).c_str(), median(times[p]) / 1e6,
                    double(*low) / 1e6, double(*high) / 1e6, median(times[p]) / floor);
    }
    return 0;
}
