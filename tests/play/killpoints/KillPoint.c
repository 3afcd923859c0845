// An LD_PRELOAD library for crash tests: it numbers every rename() and fsync()
// of the process (one sequence for both, in the order they are called, from any
// thread) and sends SIGKILL just before or just after the one numbered
// KILLPOINT_AT. KILLPOINT_LOG names a file that gets one line per call
// ("3 rename a.tmp a"), so a clean run tells how many points there are.
//
//   KILLPOINT_AT=N        1-based number of the call to kill at (unset: never)
//   KILLPOINT_WHEN=after  kill once the call has returned (default: before it)
//   KILLPOINT_LOG=FILE    append one line per call
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static atomic_long g_calls;

static void Note(long n, const char* what, const char* a, const char* b) {
  const char* log = getenv("KILLPOINT_LOG");
  if (!log || !*log) return;
  char line[1024];
  int len = snprintf(line, sizeof line, "%ld %s %s %s\n", n, what, a ? a : "-", b ? b : "-");
  if (len < 0) return;
  if (len >= (int)sizeof line) len = (int)sizeof line - 1;
  int fd = open(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return;
  ssize_t ignored = write(fd, line, (size_t)len);
  (void)ignored;
  close(fd);
}

// The number of this call, and whether to die on its "before" or "after" side.
static long Enter(const char* what, const char* a, const char* b, int* killAfter) {
  long n = atomic_fetch_add(&g_calls, 1) + 1;
  Note(n, what, a, b);
  *killAfter = 0;
  const char* at = getenv("KILLPOINT_AT");
  if (!at || atol(at) != n) return n;
  const char* when = getenv("KILLPOINT_WHEN");
  if (when && strcmp(when, "after") == 0) {
    *killAfter = 1;
    return n;
  }
  raise(SIGKILL);
  return n;
}

static void Leave(int killAfter) {
  if (killAfter) raise(SIGKILL);
}

static char* FdName(int fd, char* buf, size_t size) {
  char link[64];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  ssize_t n = readlink(link, buf, size - 1);
  buf[n < 0 ? 0 : n] = 0;
  return buf;
}

int rename(const char* from, const char* to) {
  static int (*real)(const char*, const char*);
  if (!real) real = (int (*)(const char*, const char*))dlsym(RTLD_NEXT, "rename");
  int killAfter;
  Enter("rename", from, to, &killAfter);
  int r = real(from, to);
  Leave(killAfter);
  return r;
}

int renameat(int fromFd, const char* from, int toFd, const char* to) {
  static int (*real)(int, const char*, int, const char*);
  if (!real) real = (int (*)(int, const char*, int, const char*))dlsym(RTLD_NEXT, "renameat");
  int killAfter;
  Enter("rename", from, to, &killAfter);
  int r = real(fromFd, from, toFd, to);
  Leave(killAfter);
  return r;
}

int fsync(int fd) {
  static int (*real)(int);
  if (!real) real = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
  char name[512];
  int killAfter;
  Enter("fsync", FdName(fd, name, sizeof name), NULL, &killAfter);
  int r = real(fd);
  Leave(killAfter);
  return r;
}

int fdatasync(int fd) {
  static int (*real)(int);
  if (!real) real = (int (*)(int))dlsym(RTLD_NEXT, "fdatasync");
  char name[512];
  int killAfter;
  Enter("fsync", FdName(fd, name, sizeof name), NULL, &killAfter);
  int r = real(fd);
  Leave(killAfter);
  return r;
}
