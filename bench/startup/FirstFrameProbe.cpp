// Starts a program and times it from exec to its first frame as the X server sees it, the same
// way whatever toolkit draws it: the first top-level window the program maps is watched with the
// DAMAGE extension, and once no drawing has reached it for a calm period (300 ms unless told),
// its first frame is the last drawing before that calm. A toolkit may draw a window in several
// passes (a background, then the controls, then the focus), and only the last is what the user
// sees. Then it reads the program's resident memory and the processor time its threads have
// used, which a busy machine stretches less than the wall-clock times; once more its resident
// memory a while after the first frame (1000 ms unless told), when what a program starts after
// its first frame is up too; and ends the program.
//
// Usage: first_frame_probe [--calm MS] [--later MS] [--timeout MS] PROGRAM [ARGUMENT...]
// Prints one line, times in microseconds from exec:
//   MAPPED FIRST_DRAWING FIRST_FRAME RESIDENT_KIB PROCESSOR RESIDENT_LATER_KIB
// Exits 1 with a message when the program ends before the later reading, or has not settled
// within the time-out (30000 ms unless told).
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>

extern char** environ;

namespace {

using Micros = long long;

Micros Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<Micros>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

struct Options {
  Micros calm = 300000;
  Micros later = 1000000;
  Micros timeout = 30000000;
  char** program = nullptr;
};

bool ReadMilliseconds(const char* text, Micros& out) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || value <= 0) return false;
  out = static_cast<Micros>(value) * 1000;
  return true;
}

bool ParseOptions(int argc, char** argv, Options& options) {
  int i = 1;
  for (; i + 1 < argc; i += 2) {
    Micros* target = nullptr;
    if (std::strcmp(argv[i], "--calm") == 0) {
      target = &options.calm;
    } else if (std::strcmp(argv[i], "--later") == 0) {
      target = &options.later;
    } else if (std::strcmp(argv[i], "--timeout") == 0) {
      target = &options.timeout;
    } else {
      break;
    }
    if (!ReadMilliseconds(argv[i + 1], *target)) return false;
  }
  if (i >= argc || argv[i][0] == '-') return false;
  options.program = argv + i;
  return true;
}

long ResidentKib(pid_t pid) {
  const std::string path = "/proc/" + std::to_string(pid) + "/status";
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "r"), std::fclose);
  if (!file) return -1;
  char line[256];
  long kib = -1;
  while (std::fgets(line, sizeof line, file.get()) != nullptr) {
    if (std::sscanf(line, "VmRSS: %ld kB", &kib) == 1) break;
  }
  return kib;
}

// Microseconds on a processor of the program's threads still running, from the scheduler's
// own accounts, which count in nanoseconds where the process's totals count in ticks.
Micros ProcessorTime(pid_t pid) {
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(tasks.c_str()), closedir);
  if (!dir) return -1;
  long long total = 0;
  while (const dirent* entry = readdir(dir.get())) {
    if (entry->d_name[0] == '.') continue;
    const std::string path = tasks + "/" + entry->d_name + "/schedstat";
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "r"), std::fclose);
    long long ns = 0;
    if (file && std::fscanf(file.get(), "%lld", &ns) == 1) total += ns;
  }
  return total / 1000;
}

// The program's output would mix with the probe's one line; it is not what is measured.
pid_t Spawn(char** program) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  pid_t pid = -1;
  const int error = posix_spawnp(&pid, program[0], &actions, nullptr, program, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    std::fprintf(stderr, "first_frame_probe: cannot start %s: %s\n", program[0],
                 std::strerror(error));
    return -1;
  }
  return pid;
}

// Asks the program to end as a session's logout would, then insists.
void End(pid_t pid, int pidfd) {
  kill(pid, SIGTERM);
  pollfd ended{pidfd, POLLIN, 0};
  if (poll(&ended, 1, 5000) <= 0) kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

// What is known of the window under watch; all times are from Now().
struct Watch {
  xcb_window_t window = XCB_NONE;
  Micros mapped = -1;
  Micros first_drawing = -1;
  Micros last_drawing = -1;
};

class Probe {
 public:
  Probe(xcb_connection_t* connection, xcb_window_t root, uint8_t damage_event)
      : c_(connection), root_(root), damage_event_(damage_event) {}

  const Watch& watch() const { return watch_; }

  void Handle(const xcb_generic_event_t& event, Micros now) {
    const uint8_t type = event.response_type & 0x7f;
    if (type == damage_event_) {
      const auto& damage = reinterpret_cast<const xcb_damage_notify_event_t&>(event);
      if (damage.drawable != watch_.window || watch_.window == XCB_NONE) return;
      if (watch_.first_drawing < 0) watch_.first_drawing = now;
      watch_.last_drawing = now;
      return;
    }
    switch (type) {
      case XCB_CREATE_NOTIFY: {
        // Watched from its creation, so that no drawing after its mapping can come before the
        // watch; an unmapped window takes no drawing, so none is counted too early.
        const auto& create = reinterpret_cast<const xcb_create_notify_event_t&>(event);
        if (create.parent == root_ && !create.override_redirect) WatchDrawing(create.window);
        break;
      }
      case XCB_MAP_NOTIFY: {
        const auto& map = reinterpret_cast<const xcb_map_notify_event_t&>(event);
        if (map.event != root_ || map.override_redirect || watch_.window != XCB_NONE) break;
        watch_.window = map.window;
        watch_.mapped = now;
        break;
      }
      case XCB_UNMAP_NOTIFY:
      case XCB_DESTROY_NOTIFY: {
        // A window withdrawn before it settled (a splash screen) is not the one asked for.
        const xcb_window_t window =
            type == XCB_UNMAP_NOTIFY
                ? reinterpret_cast<const xcb_unmap_notify_event_t&>(event).window
                : reinterpret_cast<const xcb_destroy_notify_event_t&>(event).window;
        if (window == watch_.window) watch_ = Watch{};
        break;
      }
      default:
        // Errors land here too: a window can be destroyed before its watch is created.
        break;
    }
  }

 private:
  void WatchDrawing(xcb_window_t window) {
    // Every drawing is reported, each at once: nothing accumulates, so nothing needs clearing.
    xcb_damage_create(c_, xcb_generate_id(c_), window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    xcb_flush(c_);
  }

  xcb_connection_t* c_;
  xcb_window_t root_;
  uint8_t damage_event_;
  Watch watch_;
};

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::fprintf(stderr,
                 "usage: first_frame_probe [--calm MS] [--later MS] [--timeout MS] PROGRAM "
                 "[ARG...]\n");
    return 2;
  }
  int screen_number = 0;
  xcb_connection_t* c = xcb_connect(nullptr, &screen_number);
  if (xcb_connection_has_error(c)) {
    std::fprintf(stderr, "first_frame_probe: cannot open the display\n");
    return 1;
  }
  fcntl(xcb_get_file_descriptor(c), F_SETFD, FD_CLOEXEC);
  const xcb_query_extension_reply_t* damage = xcb_get_extension_data(c, &xcb_damage_id);
  if (damage == nullptr || !damage->present) {
    std::fprintf(stderr, "first_frame_probe: the X server has no DAMAGE extension\n");
    return 1;
  }
  // The server takes no other DAMAGE request from a client that has not said its version.
  std::free(xcb_damage_query_version_reply(
      c, xcb_damage_query_version(c, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION), nullptr));
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
  for (int i = 0; i < screen_number; ++i) xcb_screen_next(&screens);
  const xcb_window_t root = screens.data->root;
  const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  // Checked, so that the selection is in force before the program starts.
  if (xcb_generic_error_t* error = xcb_request_check(
          c, xcb_change_window_attributes_checked(c, root, XCB_CW_EVENT_MASK, &mask))) {
    std::free(error);
    std::fprintf(stderr, "first_frame_probe: cannot watch the root window\n");
    return 1;
  }

  const Micros start = Now();
  const pid_t pid = Spawn(options.program);
  if (pid < 0) return 1;
  // By the system call: glibc 2.36 declares pidfd_open without C linkage for C++.
  const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  if (pidfd < 0) {
    std::perror("first_frame_probe: pidfd_open");
    End(pid, -1);
    return 1;
  }

  Probe probe(c, root, static_cast<uint8_t>(damage->first_event + XCB_DAMAGE_NOTIFY));
  const Micros deadline = start + options.timeout;
  const char* failure = nullptr;
  for (;;) {
    const Micros now = Now();
    while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
      probe.Handle(*event, now);
      std::free(event);
    }
    if (xcb_connection_has_error(c)) {
      failure = "lost the display";
      break;
    }
    const Watch& watch = probe.watch();
    if (watch.last_drawing >= 0 && now - watch.last_drawing >= options.calm) break;
    if (now >= deadline) {
      failure = "did not settle in time";
      break;
    }
    Micros wait = deadline - now;
    if (watch.last_drawing >= 0) wait = std::min(wait, watch.last_drawing + options.calm - now);
    pollfd fds[2] = {{xcb_get_file_descriptor(c), POLLIN, 0}, {pidfd, POLLIN, 0}};
    poll(fds, 2, static_cast<int>((wait + 999) / 1000));
    if ((fds[1].revents & POLLIN) != 0) {
      failure = "ended before its first frame settled";
      break;
    }
  }

  const Watch watch = probe.watch();
  const long kib = failure == nullptr ? ResidentKib(pid) : -1;
  const Micros processor = failure == nullptr ? ProcessorTime(pid) : -1;
  long later_kib = -1;
  if (failure == nullptr) {
    // The program is left alone meanwhile: only its ending ends the wait.
    const Micros wait = watch.last_drawing + options.later - Now();
    pollfd ended{pidfd, POLLIN, 0};
    if (wait > 0 && poll(&ended, 1, static_cast<int>((wait + 999) / 1000)) > 0)
      failure = "ended before its later reading";
    else
      later_kib = ResidentKib(pid);
  }
  End(pid, pidfd);
  close(pidfd);
  xcb_disconnect(c);
  if (failure != nullptr) {
    std::fprintf(stderr, "first_frame_probe: %s %s\n", options.program[0], failure);
    return 1;
  }
  std::printf("%lld %lld %lld %ld %lld %ld\n", watch.mapped - start, watch.first_drawing - start,
              watch.last_drawing - start, kib, processor, later_kib);
  return 0;
}
