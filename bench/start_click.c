// Clicks into a window the moment it first shows a picture, as a player's click
// on a title screen but without a player's reaction time: the bench measures
// the game, not the clicker. Waits (without polling) for a top-level window
// whose name holds NAME to be mapped on $DISPLAY and then for its first drawing
// (a damage report), moves the pointer to (X, Y) inside it, clicks the left
// button and, 50 ms later, moves the pointer to (5, 5) in it.
//
// A click sent before the game has drawn would be lost: SDL drops a click that
// comes with the window's first focus (it is taken as the click that focused
// the window), and a game that is still loading reads both in one go.
//
//   start_click NAME X Y [TIMEOUT_MS]
//
// Exit code 0 after the click, 1 when no such window was mapped in time.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static long long now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (long long)t.tv_sec * 1000 + t.tv_nsec / 1000000;
}

static int named(Display* d, Window w, const char* name) {
  char* title = NULL;
  int match = XFetchName(d, w, &title) && title && strstr(title, name);
  if (title) XFree(title);
  return match;
}

static int viewable(Display* d, Window w) {
  XWindowAttributes a;
  return XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable && a.width >= 64 &&
         a.height >= 64;
}

static void click(Display* d, Window w, int x, int y) {
  Window root = DefaultRootWindow(d), child;
  int rx, ry;
  XTranslateCoordinates(d, w, root, x, y, &rx, &ry, &child);
  XTestFakeMotionEvent(d, -1, rx, ry, 0);
  XTestFakeButtonEvent(d, 1, True, 0);
  XTestFakeButtonEvent(d, 1, False, 0);
  XSync(d, False);
  // The game reads where the pointer is once a frame: it leaves the button a
  // few frames after the click, as a hand does.
  usleep(50000);
  XTranslateCoordinates(d, w, root, 5, 5, &rx, &ry, &child);
  XTestFakeMotionEvent(d, -1, rx, ry, 0);
  XSync(d, False);
}

// Waits for the window's first drawing, then clicks. The report that comes
// with the mapping itself (within kMapReportMs) is not a drawing. A window that
// drew before the clicker was looking may not draw again: after kLateMs it is
// clicked anyway.
static int click_when_drawn(Display* d, Window w, int x, int y, long long deadline) {
  const int kMapReportMs = 10, kLateMs = 500;
  int eventBase = 0, errorBase = 0;
  if (XDamageQueryExtension(d, &eventBase, &errorBase)) {
    const long long mapped = now_ms();
    const Damage damage = XDamageCreate(d, w, XDamageReportNonEmpty);
    XSync(d, False);
    const long long until = mapped + kLateMs < deadline ? mapped + kLateMs : deadline;
    struct pollfd p = {ConnectionNumber(d), POLLIN, 0};
    int drawn = 0;
    while (!drawn) {
      while (!drawn && XPending(d)) {
        XEvent e;
        XNextEvent(d, &e);
        if (e.type != eventBase + XDamageNotify) continue;
        XDamageSubtract(d, damage, None, None);  // the next drawing reports again
        drawn = now_ms() - mapped > kMapReportMs;
      }
      const long long left = until - now_ms();
      if (drawn || left <= 0) break;
      poll(&p, 1, (int)left);
    }
  }
  click(d, w, x, y);
  return 0;
}

int main(int argc, char** argv) {
  if (argc < 4) {
    fprintf(stderr, "usage: start_click NAME X Y [TIMEOUT_MS]\n");
    return 2;
  }
  const char* name = argv[1];
  const int x = atoi(argv[2]), y = atoi(argv[3]);
  const long long deadline = now_ms() + (argc > 4 ? atoll(argv[4]) : 30000);
  Display* d = NULL;
  while (!(d = XOpenDisplay(NULL))) {
    if (now_ms() > deadline) return 1;
    usleep(10000);
  }
  Window root = DefaultRootWindow(d);
  XSelectInput(d, root, SubstructureNotifyMask);
  XSync(d, False);
  // A window mapped before the clicker listened is found by looking once.
  Window parent, *children = NULL;
  unsigned int n = 0;
  if (XQueryTree(d, root, &root, &parent, &children, &n)) {
    for (unsigned int i = 0; i < n; i++) {
      if (viewable(d, children[i]) && named(d, children[i], name)) {
        const Window w = children[i];
        XFree(children);
        return click_when_drawn(d, w, x, y, deadline);
      }
    }
    if (children) XFree(children);
  }
  struct pollfd p = {ConnectionNumber(d), POLLIN, 0};
  for (;;) {
    while (XPending(d)) {
      XEvent e;
      XNextEvent(d, &e);
      if (e.type == MapNotify && named(d, e.xmap.window, name))
        return click_when_drawn(d, e.xmap.window, x, y, deadline);
    }
    const long long left = deadline - now_ms();
    if (left <= 0) return 1;
    poll(&p, 1, (int)left);
  }
}
