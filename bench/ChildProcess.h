#pragma once
// What the benchmarks of whole programs share: a program started as a child
// under the same display with an environment of its own, its CPU time as the
// kernel counts it, and a small X client (loaded at run time, so that no
// build needs X's headers) that sees top-level windows being mapped, types
// keys into them and pings them.
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "ShortRun.h"

// The program beside the benchmarks' folder (build/krtrc for build/bench/x),
// or the one KRT_BENCH_PROGRAM names.
inline std::string ProgramPath() {
  if (const char* chosen = std::getenv("KRT_BENCH_PROGRAM")) return chosen;
  char self[4096] = {};
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) return "krtrc";
  std::string path(self, size_t(length));
  path = path.substr(0, path.rfind('/'));
  return path.substr(0, path.rfind('/')) + "/krtrc";
}

// A child process that is ended (SIGTERM, then SIGKILL) when it goes.
class ChildProcess {
 public:
  ChildProcess() = default;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess() { Stop(); }

  // Starts `argv` with the current environment; its output goes nowhere.
  bool Start(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    pid = fork();
    if (pid == 0) {
      const int null = open("/dev/null", O_RDWR);
      dup2(null, STDOUT_FILENO);
      dup2(null, STDERR_FILENO);
      execv(args[0], args.data());
      _exit(127);
    }
    return pid > 0;
  }

  // Ends it and waits, up to `limit` for a clean end. Gives the
  // milliseconds it took to end, -1 when it had to be killed.
  double Stop(std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    if (pid <= 0) return 0;
    kill(pid, SIGTERM);
    const auto began = std::chrono::steady_clock::now();
    const auto end = began + limit;
    bool killed = false;
    while (!killed && waitpid(pid, nullptr, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() >= end) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        killed = true;
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    }
    pid = -1;
    return killed ? -1 : std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
  }

  // False once it has ended: it is reaped then, and forgotten, so that no
  // later Stop signals another process that took its id.
  bool Running() {
    if (pid <= 0) return false;
    if (waitpid(pid, &endStatus, WNOHANG) == 0) return true;
    pid = -1;
    return false;
  }
  // How it ended, once Running has seen it end: "exit code 1", "signal 6".
  std::string HowItEnded() const {
    if (WIFSIGNALED(endStatus)) return "signal " + std::to_string(WTERMSIG(endStatus));
    return "exit code " + std::to_string(WEXITSTATUS(endStatus));
  }
  pid_t Pid() const { return pid; }

  // utime + stime of every thread so far, in seconds; negative once gone.
  double CpuSeconds() const {
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The fields after the command name, which may hold spaces, start at ")".
    const size_t close = text.rfind(')');
    if (close == std::string::npos) return -1;
    std::vector<std::string> fields;
    size_t at = close + 2;
    while (at < text.size()) {
      const size_t space = text.find(' ', at);
      fields.push_back(text.substr(at, space - at));
      if (space == std::string::npos) break;
      at = space + 1;
    }
    // Fields 14 and 15 of the file: the 12th and 13th after the name.
    if (fields.size() < 13) return -1;
    const double ticks = std::stod(fields[11]) + std::stod(fields[12]);
    return ticks / double(sysconf(_SC_CLK_TCK));
  }

 private:
  pid_t pid = -1;
  int endStatus = 0;
};

// A value of /proc/<pid>/status ("Threads", "VmRSS" in kB); -1 when gone.
inline long ReadProcessStatus(pid_t pid, const std::string& key) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(file, line))
    if (line.compare(0, key.size() + 1, key + ":") == 0) return std::stol(line.substr(key.size() + 1));
  return -1;
}

// The few Xlib, XTest and XDamage calls the benchmarks need, looked up at
// run time.
class XSession {
 public:
  using Window = unsigned long;

  XSession() {
    x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    xtst = dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);
    xdamage = dlopen("libXdamage.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!x11) return;
    Load(x11, "XOpenDisplay", openDisplay);
    Load(x11, "XCloseDisplay", closeDisplay);
    Load(x11, "XDefaultRootWindow", defaultRoot);
    Load(x11, "XSelectInput", selectInput);
    Load(x11, "XPending", pending);
    Load(x11, "XNextEvent", nextEvent);
    Load(x11, "XConnectionNumber", connectionNumber);
    Load(x11, "XSync", sync);
    Load(x11, "XKeysymToKeycode", keysymToKeycode);
    Load(x11, "XSetInputFocus", setInputFocus);
    Load(x11, "XWarpPointer", warpPointer);
    Load(x11, "XInternAtom", internAtom);
    Load(x11, "XSendEvent", sendEvent);
    Load(x11, "XFlush", flush);
    Load(x11, "XSetErrorHandler", setErrorHandler);
    if (xtst) Load(xtst, "XTestFakeKeyEvent", fakeKey);
    if (xdamage) {
      Load(xdamage, "XDamageQueryExtension", damageQuery);
      Load(xdamage, "XDamageCreate", damageCreate);
    }
    if (openDisplay && closeDisplay && defaultRoot && selectInput && pending && nextEvent && connectionNumber && sync)
      display = openDisplay(nullptr);
    if (display) {
      selectInput(display, defaultRoot(display), kSubstructureNotifyMask);
      sync(display, 0);
      if (internAtom) {
        wmProtocols = internAtom(display, "WM_PROTOCOLS", 0);
        netWmPing = internAtom(display, "_NET_WM_PING", 0);
      }
      // A ping to a window that has just gone is no reason to end the
      // benchmark, which Xlib's own handler would do.
      if (setErrorHandler) setErrorHandler(IgnoreError);
    }
  }
  ~XSession() {
    if (display) closeDisplay(display);
    if (xdamage) dlclose(xdamage);
    if (xtst) dlclose(xtst);
    if (x11) dlclose(x11);
  }
  XSession(const XSession&) = delete;
  XSession& operator=(const XSession&) = delete;

  bool Ok() const { return display != nullptr; }
  bool CanType() const { return display && fakeKey && keysymToKeycode && setInputFocus && warpPointer; }

  // Drops what the server has reported so far: a map seen after this call
  // is a window mapped after it, not one of an earlier program's.
  void ForgetEarlierEvents() {
    sync(display, 0);
    while (pending(display) > 0) {
      Event event{};
      nextEvent(display, &event);
    }
  }

  // Waits until a top-level window (a child of the root, not a menu or a
  // tooltip, which bypass the window manager) is mapped; 0 when none was
  // within the limit.
  Window WaitForMappedWindow(std::chrono::milliseconds limit) {
    Event event{};
    const auto mapped = [](const Event& e) { return e.type == kMapNotify && !e.map.overrideRedirect; };
    return WaitForEvent(limit, mapped, &event) ? event.map.window : 0;
  }

  // Gives the window the keyboard and types Control+key into it.
  bool TypeControlKey(Window window, unsigned long keysym) {
    if (!CanType()) return false;
    warpPointer(display, 0, window, 0, 0, 0, 0, 20, 20);
    setInputFocus(display, window, kRevertToPointerRoot, 0);
    const unsigned control = keysymToKeycode(display, kControlL);
    const unsigned key = keysymToKeycode(display, keysym);
    fakeKey(display, control, 1, 0);
    fakeKey(display, key, 1, 0);
    fakeKey(display, key, 0, 0);
    fakeKey(display, control, 0, 0);
    sync(display, 0);
    return true;
  }

  // Pings: the toolkit of the window's program answers _NET_WM_PING on its
  // main thread, between two events it handles (the way a window manager
  // tells a frozen window), by sending the message on to the root window.
  bool CanPing() const { return display && sendEvent && flush && wmProtocols && netWmPing; }

  // Sends ping `id` (not 0) to `window`.
  bool SendPing(Window window, long id) {
    if (!CanPing()) return false;
    Event event{};
    event.message.type = kClientMessage;
    event.message.window = window;
    event.message.messageType = wmProtocols;
    event.message.format = 32;
    event.message.data[0] = long(netWmPing);
    event.message.data[1] = id;
    event.message.data[2] = long(window);
    const bool sent = sendEvent(display, window, 0, 0, &event) != 0;
    flush(display);
    return sent;
  }

  // Waits up to `limit` for the answer to a ping and gives its id; 0 when
  // none came. Other events are dropped.
  long WaitForPingAnswer(std::chrono::milliseconds limit) {
    Event event{};
    const auto answer = [this](const Event& e) {
      return e.type == kClientMessage && e.message.messageType == wmProtocols && e.message.data[0] == long(netWmPing);
    };
    return WaitForEvent(limit, answer, &event) ? event.message.data[1] : 0;
  }

  static constexpr unsigned long kPageDown = 0xff56;  // XK_Next

  // Notes, from now on, each time the program draws `window` whole (as it
  // does when its layout changes), as events are read by any wait here.
  bool WatchWholeWindowDrawn(Window window) {
    int errorBase = 0;
    if (!display || !damageQuery || !damageCreate || !damageQuery(display, &damageEventBase, &errorBase)) return false;
    damageCreate(display, window, kDamageReportRawRectangles);
    sync(display, 0);
    return true;
  }
  // When the watched window was last drawn whole; the epoch when never.
  std::chrono::steady_clock::time_point LastWholeWindowDrawn() const { return lastWholeWindowDrawn; }

 private:
  struct Display;
  // XMapEvent as Xlib lays it out; the event union is 24 longs.
  struct MapEvent {
    int type;
    unsigned long serial;
    int sendEvent;
    Display* display;
    Window event;
    Window window;
    int overrideRedirect;
  };
  // XClientMessageEvent, with its data as longs.
  struct ClientMessageEvent {
    int type;
    unsigned long serial;
    int sendEvent;
    Display* display;
    Window window;
    unsigned long messageType;
    int format;
    long data[5];
  };
  // XDamageNotifyEvent.
  struct Rectangle {
    short x, y;
    unsigned short width, height;
  };
  struct DamageEvent {
    int type;
    unsigned long serial;
    int sendEvent;
    Display* display;
    Window drawable;
    unsigned long damage;
    int level;
    int more;
    unsigned long timestamp;
    Rectangle area;
    Rectangle geometry;
  };
  union Event {
    int type;
    MapEvent map;
    ClientMessageEvent message;
    DamageEvent damage;
    long pad[24];
  };
  static int IgnoreError(Display*, void*) { return 0; }
  static constexpr int kMapNotify = 19;
  static constexpr int kClientMessage = 33;
  static constexpr long kSubstructureNotifyMask = 1L << 19;
  static constexpr int kRevertToPointerRoot = 1;
  static constexpr unsigned long kControlL = 0xffe3;
  static constexpr int kDamageReportRawRectangles = 0;

  template <typename F>
  static void Load(void* library, const char* name, F& function) {
    function = reinterpret_cast<F>(dlsym(library, name));
  }

  // Reads events until one that `wanted` accepts (into `found`) or until
  // `limit` has passed (false); the others are dropped.
  template <typename Predicate>
  bool WaitForEvent(std::chrono::milliseconds limit, Predicate wanted, Event* found) {
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
      while (pending(display) > 0) {
        nextEvent(display, found);
        NoteDamage(*found);
        if (wanted(*found)) return true;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      pollfd entry{connectionNumber(display), POLLIN, 0};
      poll(&entry, 1, int(left.count()));
    }
  }

  void NoteDamage(const Event& event) {
    if (damageEventBase < 0 || event.type != damageEventBase) return;
    const Rectangle& area = event.damage.area;
    const Rectangle& whole = event.damage.geometry;
    if (area.x == 0 && area.y == 0 && area.width == whole.width && area.height == whole.height)
      lastWholeWindowDrawn = std::chrono::steady_clock::now();
  }

  void* x11 = nullptr;
  void* xtst = nullptr;
  void* xdamage = nullptr;
  Display* display = nullptr;
  Display* (*openDisplay)(const char*) = nullptr;
  int (*closeDisplay)(Display*) = nullptr;
  Window (*defaultRoot)(Display*) = nullptr;
  int (*selectInput)(Display*, Window, long) = nullptr;
  int (*pending)(Display*) = nullptr;
  int (*nextEvent)(Display*, Event*) = nullptr;
  int (*connectionNumber)(Display*) = nullptr;
  int (*sync)(Display*, int) = nullptr;
  unsigned char (*keysymToKeycode)(Display*, unsigned long) = nullptr;
  int (*setInputFocus)(Display*, Window, int, unsigned long) = nullptr;
  int (*warpPointer)(Display*, Window, Window, int, int, unsigned, unsigned, int, int) = nullptr;
  int (*fakeKey)(Display*, unsigned, int, unsigned long) = nullptr;
  unsigned long (*internAtom)(Display*, const char*, int) = nullptr;
  int (*sendEvent)(Display*, Window, int, long, Event*) = nullptr;
  int (*flush)(Display*) = nullptr;
  void* (*setErrorHandler)(int (*)(Display*, void*)) = nullptr;
  int (*damageQuery)(Display*, int*, int*) = nullptr;
  unsigned long (*damageCreate)(Display*, Window, int) = nullptr;
  unsigned long wmProtocols = 0;
  unsigned long netWmPing = 0;
  int damageEventBase = -1;
  std::chrono::steady_clock::time_point lastWholeWindowDrawn;
};
