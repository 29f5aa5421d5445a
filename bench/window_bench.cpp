// Window benchmarks: the game in a real window against the smallest SDL window program on the same machine,
// each in a process of its own (probes/): start-up to the first shown frame, peak resident memory over a
// played session, and the processor time an idle window takes. Without a DISPLAY they start an X server of
// their own (Xvfb, software drawing, as on a machine without a GPU).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The X display the programs open their windows on.
class XDisplay {
  public:
    XDisplay() {
        if (const char* d = std::getenv("DISPLAY"); d && *d) {
            _name = d;
            return;
        }
        int fds[2];
        if (pipe(fds) != 0) return;
        _server = fork();
        if (_server == 0) {
            close(fds[0]);
            int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1400x24", "-nolisten",
                   "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // The server writes its display number once it accepts clients.
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (!number.empty()) _name = ":" + number;
    }
    ~XDisplay() {
        if (_server > 0) {
            kill(_server, SIGTERM);
            waitpid(_server, nullptr, 0);
        }
    }
    const std::string& name() const { return _name; }

  private:
    std::string _name;
    pid_t _server = -1;
};

XDisplay& Display() {
    static XDisplay display;
    return display;
}

struct Run {
    bool ok = false;
    double firstFrameMs = -1;  // from the fork to the "first-frame" line
    double peakMB = 0;
    std::vector<std::string> lines;
    std::optional<double> Value(const std::string& name) const {
        for (const std::string& l : lines)
            if (l.rfind(name + "=", 0) == 0) return std::stod(l.substr(name.size() + 1));
        return std::nullopt;
    }
};

Run RunProgram(std::vector<std::string> args) {
    Run run;
    int fds[2];
    if (pipe(fds) != 0) return run;
    auto t0 = std::chrono::steady_clock::now();
    pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        dup2(fds[1], 1);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 2);
        setenv("DISPLAY", Display().name().c_str(), 1);
        setenv("TENFOLD_OFFLINE", "1", 1);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(fds[1]);
    FILE* out = fdopen(fds[0], "r");
    char buf[256];
    while (out && std::fgets(buf, sizeof buf, out)) {
        std::string line(buf);
        while (!line.empty() && line.back() == '\n') line.pop_back();
        if (line == "first-frame" && run.firstFrameMs < 0)
            run.firstFrameMs =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        run.lines.push_back(line);
    }
    if (out) std::fclose(out);
    int status = 0;
    rusage ru{};
    wait4(child, &status, 0, &ru);
    run.peakMB = ru.ru_maxrss / 1024.0;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && run.firstFrameMs >= 0;
    return run;
}

// A data folder of its own for each run of the game, so every start-up is a first one.
struct TempDir {
    fs::path path;
    TempDir() {
        std::string tmpl = (fs::temp_directory_path() / "tenfold-window-XXXXXX").string();
        if (mkdtemp(tmpl.data())) path = tmpl;
    }
    ~TempDir() {
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
};

Run Game(const std::string& mode) {
    TempDir dir;
    return RunProgram({TENFOLD_WINDOW_PROBE, mode, dir.path.string()});
}

// The trivial window with SDL's default accelerated renderer, or with the software one on its surface.
Run Trivial(int frames, bool software = false) {
    std::vector<std::string> args{TENFOLD_TRIVIAL_WINDOW, std::to_string(frames)};
    if (software) args.push_back("software");
    return RunProgram(args);
}

bool HaveDisplay(benchmark::State& state) {
    if (!Display().name().empty()) return true;
    state.SkipWithError("no X display and no Xvfb to start one");
    return false;
}

// Best of a few alternating runs: the machine is shared, and the best run is the least disturbed one. The
// ratio is against the trivial window as SDL makes it by default; the software one (what the game itself
// draws with where OpenGL runs on the processor) is shown beside it.
void BM_WindowStartupToFirstFrame_GameVsTrivialWindow(benchmark::State& state) {
    if (!HaveDisplay(state)) return;
    double game = 1e30, trivial = 1e30, trivialSoftware = 1e30;
    for (auto _ : state) {
        for (int i = 0; i < 3; ++i) {
            Run t = Trivial(1), g = Game("startup"), s = Trivial(1, true);
            if (!t.ok || !g.ok || !s.ok) return state.SkipWithError("a window program failed");
            trivial = std::min(trivial, t.firstFrameMs);
            game = std::min(game, g.firstFrameMs);
            trivialSoftware = std::min(trivialSoftware, s.firstFrameMs);
        }
    }
    state.counters["game_ms"] = game;
    state.counters["trivial_window_ms"] = trivial;
    state.counters["ratio"] = game / trivial;
    state.counters["trivial_software_window_ms"] = trivialSoftware;
    state.counters["ratio_to_software"] = game / trivialSoftware;
}
BENCHMARK(BM_WindowStartupToFirstFrame_GameVsTrivialWindow)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_WindowPeakMemory_PlayedSessionVsTrivialWindow(benchmark::State& state) {
    if (!HaveDisplay(state)) return;
    Run g, t, s;
    for (auto _ : state) {
        g = Game("play");
        t = Trivial(120);
        s = Trivial(120, true);
    }
    if (!t.ok || !g.ok || !s.ok) return state.SkipWithError("a window program failed");
    state.counters["game_peak_MB"] = g.peakMB;
    state.counters["trivial_window_peak_MB"] = t.peakMB;
    state.counters["difference_MB"] = g.peakMB - t.peakMB;
    state.counters["trivial_software_window_peak_MB"] = s.peakMB;
    state.counters["difference_to_software_MB"] = g.peakMB - s.peakMB;
    // Where the game's memory lies at the end of the session: anonymous (heap, textures, frame buffers),
    // file-backed (the libraries' and fonts' pages), shared (the window surface), and the cached textures.
    for (const char* part : {"rss_anon_mb", "rss_file_mb", "rss_shmem_mb", "textures_mb"}) {
        if (std::optional<double> v = g.Value(part)) state.counters[std::string("game_end_") + part] = *v;
        if (std::optional<double> v = s.Value(part))
            state.counters[std::string("trivial_software_end_") + part] = *v;
    }
}
BENCHMARK(BM_WindowPeakMemory_PlayedSessionVsTrivialWindow)->Iterations(1)->Unit(benchmark::kMillisecond);

void IdleBench(benchmark::State& state, const char* mode) {
    if (!HaveDisplay(state)) return;
    Run g;
    for (auto _ : state) g = Game(mode);
    std::optional<double> cpu = g.Value("cpu_percent");
    if (!g.ok || !cpu) return state.SkipWithError("the window program failed");
    state.counters["cpu_percent_of_a_core"] = *cpu;
}
void BM_IdleWindowCpu_Menu(benchmark::State& state) {
    IdleBench(state, "idle-menu");
}
void BM_IdleWindowCpu_PausedGame(benchmark::State& state) {
    IdleBench(state, "idle-paused");
}
BENCHMARK(BM_IdleWindowCpu_Menu)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdleWindowCpu_PausedGame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
