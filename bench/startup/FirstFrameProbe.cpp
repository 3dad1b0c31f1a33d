// Preloaded into a program under test: notes the wall-clock time at which the program first
// hands a painted image to the X server (Qt's backing store does that with xcb_shm_put_image,
// xcb_copy_area from a shared pixmap, or xcb_put_image without shared memory) and writes it, in
// nanoseconds, to the file named by FIRST_FRAME_FILE.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {
std::atomic<bool> g_noted{false};

void NoteFirstFrame() {
  if (g_noted.exchange(true)) return;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const char* file = std::getenv("FIRST_FRAME_FILE");
  if (file == nullptr) return;
  char text[32];
  const int n = std::snprintf(text, sizeof text, "%lld\n",
                              static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
  const int fd = open(file, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return;
  [[maybe_unused]] const ssize_t written = write(fd, text, static_cast<size_t>(n));
  close(fd);
}

// The real function. Qt's X11 plugin and the libraries it needs are loaded locally, out of
// RTLD_NEXT's reach, so look in the library itself, which is loaded by the time it is called.
template <class F>
F Next(const char* name, const char* library) {
  if (void* f = dlsym(RTLD_NEXT, name)) return reinterpret_cast<F>(f);
  void* handle = dlopen(library, RTLD_LAZY | RTLD_NOLOAD);
  return handle ? reinterpret_cast<F>(dlsym(handle, name)) : nullptr;
}
}  // namespace

// The cookie types are structs of one unsigned int; the arguments are passed through untouched.
struct Cookie {
  unsigned int sequence;
};

extern "C" Cookie xcb_shm_put_image(void* c, unsigned drawable, unsigned gc, unsigned short tw,
                                    unsigned short th, unsigned short sx, unsigned short sy,
                                    unsigned short sw, unsigned short sh, short dx, short dy,
                                    unsigned char depth, unsigned char format,
                                    unsigned char send_event, unsigned shmseg, unsigned offset) {
  using F = Cookie (*)(void*, unsigned, unsigned, unsigned short, unsigned short, unsigned short,
                       unsigned short, unsigned short, unsigned short, short, short, unsigned char,
                       unsigned char, unsigned char, unsigned, unsigned);
  static const F next = Next<F>("xcb_shm_put_image", "libxcb-shm.so.0");
  const Cookie cookie = next(c, drawable, gc, tw, th, sx, sy, sw, sh, dx, dy, depth, format,
                             send_event, shmseg, offset);
  NoteFirstFrame();
  return cookie;
}

extern "C" Cookie xcb_put_image(void* c, unsigned char format, unsigned drawable, unsigned gc,
                                unsigned short width, unsigned short height, short dst_x,
                                short dst_y, unsigned char left_pad, unsigned char depth,
                                unsigned data_len, const unsigned char* data) {
  using F = Cookie (*)(void*, unsigned char, unsigned, unsigned, unsigned short, unsigned short,
                       short, short, unsigned char, unsigned char, unsigned, const unsigned char*);
  static const F next = Next<F>("xcb_put_image", "libxcb.so.1");
  const Cookie cookie =
      next(c, format, drawable, gc, width, height, dst_x, dst_y, left_pad, depth, data_len, data);
  NoteFirstFrame();
  return cookie;
}

// With a shared-memory pixmap Qt copies the painted area from it into the window.
extern "C" Cookie xcb_copy_area(void* c, unsigned src, unsigned dst, unsigned gc, short src_x,
                                short src_y, short dst_x, short dst_y, unsigned short width,
                                unsigned short height) {
  using F = Cookie (*)(void*, unsigned, unsigned, unsigned, short, short, short, short,
                       unsigned short, unsigned short);
  static const F next = Next<F>("xcb_copy_area", "libxcb.so.1");
  const Cookie cookie = next(c, src, dst, gc, src_x, src_y, dst_x, dst_y, width, height);
  NoteFirstFrame();
  return cookie;
}
