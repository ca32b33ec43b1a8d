// Measures what a save costs, F10 and set, for one or more builds of cnf-qx21
// side by side (round-robin, so drifts of the machine hit all alike), and what
// the lock itself costs: the calls a reader or writer adds to take it.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Pty.h"
#include "Samples.h"

namespace {

namespace fs = std::filesystem;
using bench::Ms;
using bench::NowNs;
using bench::PtyChild;
using bench::Samples;

constexpr std::string_view kF10 = "\x1b[21~";  // xterm's F10

struct Build {
  std::string binary;
  std::string dir;  // a folder of its own with QX.CNF and a stand-in QX
  Samples set, f10;
};

// One run of binary with arguments, its output dropped; the wall time in ms, or -1.
double TimeCommand(const std::vector<std::string>& argv) {
  const std::int64_t start = NowNs();
  const pid_t child = ::fork();
  if (child == 0) {
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, STDIN_FILENO);
    ::dup2(null, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  const std::int64_t end = NowNs();
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? Ms(end - start) : -1;
}

// The screens started, the menu waited for, then F10: the time from the key to
// the end of the stand-in QX it starts (the save, restoring the terminal, exec).
double TimeF10(const Build& build) {
  std::string error;
  const std::vector<std::string> env = {"TERM=xterm-256color", "LANG=C.UTF-8",
                                        "PATH=/usr/bin:/bin"};
  auto child = PtyChild::Start({build.binary}, env, build.dir, 25, 80, error);
  if (!child) return -1;
  const bench::Burst screen = child->ReadUntilIdle(5000, 150, 10000, false);
  if (screen.bytes == 0 || screen.ended) return -1;
  const std::int64_t start = NowNs();
  child->Write(kF10);
  const bench::Burst rest = child->ReadUntilIdle(5000, 5000, 10000, false);
  const std::int64_t end = NowNs();
  child->Stop();
  return rest.ended ? Ms(end - start) : -1;
}

// What taking the lock adds to opening the file, in microseconds: the lock
// itself and the second look at the name once it is held.
double LockMicroseconds(const std::string& path, bool locked) {
  constexpr int kTimes = 20000;
  const std::int64_t start = NowNs();
  for (int i = 0; i < kTimes; ++i) {
    const int fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    struct stat info {};
    ::fstat(fd, &info);
    if (locked) {
      struct flock lock {};
      lock.l_type = F_WRLCK;
      ::fcntl(fd, F_OFD_SETLK, &lock);
      ::lstat(path.c_str(), &info);
    }
    ::close(fd);
  }
  return static_cast<double>(NowNs() - start) / 1e3 / kTimes;
}

void Print(const char* what, const std::vector<Build>& builds, Samples Build::*samples) {
  std::printf("%-22s", what);
  for (const Build& build : builds) {
    const Samples& s = build.*samples;
    if (s.values.empty()) {
      std::printf("  %-26s", "-");
    } else {
      std::printf("  %6.2f (%.2f-%.2f)        ", s.Median(), s.Min(), s.Max());
    }
  }
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 30;
  std::vector<Build> builds;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--rounds" && i + 1 < argc) {
      rounds = std::atoi(argv[++i]);
    } else {
      builds.push_back({fs::absolute(argument).string(), "", {}, {}});
    }
  }
  if (builds.empty() || rounds < 1) {
    std::fprintf(stderr, "usage: cnf-bench-saves [--rounds N] CNF-QX21-BINARY...\n");
    return 2;
  }
  const fs::path base = fs::temp_directory_path() / ("cnf-bench-saves-" + std::to_string(getpid()));
  for (std::size_t i = 0; i < builds.size(); ++i) {
    builds[i].dir = (base / std::to_string(i)).string();
    fs::create_directories(builds[i].dir);
    std::ofstream(builds[i].dir + "/QX") << "#!/bin/sh\nexit 0\n";
    fs::permissions(builds[i].dir + "/QX", fs::perms::owner_all);
    if (TimeCommand({builds[i].binary, "-C", builds[i].dir, "reset"}) < 0) {
      std::fprintf(stderr, "cnf-bench-saves: %s: reset failed\n", builds[i].binary.c_str());
      return 1;
    }
  }
  for (int round = 0; round <= rounds; ++round) {  // round 0 warms the caches
    for (Build& build : builds) {
      const std::string copies = "copies=" + std::to_string(2 + round % 2);
      const double set = TimeCommand({build.binary, "-C", build.dir, "set", copies});
      const double f10 = TimeF10(build);
      if (round == 0) continue;
      if (set >= 0) build.set.values.push_back(set);
      if (f10 >= 0) build.f10.values.push_back(f10);
    }
  }
  std::printf("%d rounds, medians in ms (min-max), folder on %s\n", rounds, base.c_str());
  for (std::size_t i = 0; i < builds.size(); ++i) {
    std::printf("build %zu: %s\n", i + 1, builds[i].binary.c_str());
  }
  std::printf("%-22s", "");
  for (std::size_t i = 0; i < builds.size(); ++i) std::printf("  build %-20zu", i + 1);
  std::printf("\n");
  Print("set copies=N", builds, &Build::set);
  Print("F10 to QX's end", builds, &Build::f10);
  const std::string file = builds[0].dir + "/QX.CNF";
  const double open = LockMicroseconds(file, false), locked = LockMicroseconds(file, true);
  std::printf(
      "open and close: %.2f us; with the lock taken and the name looked at again: %.2f us\n", open,
      locked);
  std::error_code ignored;
  fs::remove_all(base, ignored);
  return 0;
}
