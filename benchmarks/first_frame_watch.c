// Times a window coming back to the screen, for show_bench.sh: from a
// listener's action to the first frame drawn into the window of a given name
// once it is mapped, seen by the X server itself through the DAMAGE
// extension, so that every program is timed the same way whatever it draws
// with.
//
//   first_frame_watch [--name NAME] [--quiet MS] [--timeout MS] [--shot FILE.ppm] ACTION
//   ACTION: --write FIFO LINE   a line written to a pipe (the tray host's "activate")
//           --click X Y         a pointer click there (XTEST), the pointer moved there first
//           --run COMMAND...    a command started
//
// It prints one line, times in milliseconds from the action:
//   window 0xID map MS first MS settled MS
// map: the window of that name (WM_NAME or _NET_WM_NAME), a child of the
// root as a top-level window is without a window manager, mapped; first: the
// first drawing into it after which it shows more than one flat colour (a
// window background the server paints on mapping is not a frame); settled:
// its last drawing before QUIET ms (500 by default) without any. Exits 1 on
// TIMEOUT ms (20000 by default) without a first frame.
//
// One connection only reads events, in a thread of its own that stamps each
// the moment it arrives; the other asks for names and pixels, which takes
// round trips that would otherwise hold events back and late-stamp them.
//
// Built by show_bench.sh: cc -O2 first_frame_watch.c -lX11 -lXdamage -lXtst -lpthread
#define _GNU_SOURCE
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/XTest.h>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

enum { Mapped, Unmapped, Drawn };

typedef struct {
    int kind;
    Window window;
    double at; // ms, CLOCK_MONOTONIC
} Seen;

#define QUEUE 65536
static Seen queue[QUEUE];
static unsigned head, tail;
static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
static pthread_cond_t arrived = PTHREAD_COND_INITIALIZER;

static Display *events, *queries;
static Window root;
static int damageEvent;

static double now(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Windows go away while they are looked at; what fails is skipped.
static int ignoreErrors(Display *display, XErrorEvent *error)
{
    (void)display;
    (void)error;
    return 0;
}

static void push(int kind, Window window, double at)
{
    pthread_mutex_lock(&lock);
    if (head - tail < QUEUE) {
        queue[head % QUEUE] = (Seen){kind, window, at};
        head++;
    }
    pthread_cond_signal(&arrived);
    pthread_mutex_unlock(&lock);
}

static void *readEvents(void *unused)
{
    (void)unused;
    struct pollfd connection = {.fd = ConnectionNumber(events), .events = POLLIN};
    for (;;) {
        while (XPending(events)) {
            XEvent event;
            XNextEvent(events, &event);
            const double at = now();
            if (event.type == CreateNotify && event.xcreatewindow.parent == root) {
                // Watched from its creation, before it can be drawn into.
                XDamageCreate(events, event.xcreatewindow.window, XDamageReportRawRectangles);
                XFlush(events);
            } else if (event.type == MapNotify && event.xmap.event == root) {
                push(Mapped, event.xmap.window, at);
            } else if (event.type == UnmapNotify && event.xunmap.event == root) {
                push(Unmapped, event.xunmap.window, at);
            } else if (event.type == damageEvent + XDamageNotify) {
                push(Drawn, ((XDamageNotifyEvent *)&event)->drawable, at);
            }
        }
        poll(&connection, 1, -1);
    }
    return NULL;
}

// The next thing seen, waiting until the time DEADLINE at most; 0 if none.
static int next(Seen *seen, double deadline)
{
    pthread_mutex_lock(&lock);
    while (head == tail) {
        const double left = deadline - now();
        if (left <= 0) {
            pthread_mutex_unlock(&lock);
            return 0;
        }
        struct timespec until;
        clock_gettime(CLOCK_REALTIME, &until);
        const long long ns = until.tv_nsec + (long long)(left * 1e6);
        until.tv_sec += ns / 1000000000LL;
        until.tv_nsec = ns % 1000000000LL;
        pthread_cond_timedwait(&arrived, &lock, &until);
    }
    *seen = queue[tail % QUEUE];
    tail++;
    pthread_mutex_unlock(&lock);
    return 1;
}

// Whether WINDOW is a top-level window of that name: not one that bypasses
// the window manager, as a tooltip or a menu does.
static int named(Window window, const char *name)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(queries, window, &attributes) || attributes.override_redirect)
        return 0;
    int match = 0;
    char *title = NULL;
    if (XFetchName(queries, window, &title) && title) {
        match = strcmp(title, name) == 0;
        XFree(title);
    }
    if (match)
        return 1;
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char *value = NULL;
    if (XGetWindowProperty(queries, window, XInternAtom(queries, "_NET_WM_NAME", False), 0, 1024, False,
            XInternAtom(queries, "UTF8_STRING", False), &type, &format, &count, &after, &value)
            == Success
        && value) {
        match = strcmp((const char *)value, name) == 0;
        XFree(value);
    }
    return match;
}

// Whether what WINDOW shows on the screen holds more than one flat colour:
// more than one pixel in 200 differs from its first. Kept in SHOT (a PPM
// file) when it does and SHOT is given.
static const char *shot;
static void keep(XImage *image, int width, int height)
{
    FILE *file = fopen(shot, "wb");
    if (!file)
        return;
    fprintf(file, "P6\n%d %d\n255\n", width, height);
    for (int row = 0; row < height; row++)
        for (int column = 0; column < width; column++) {
            const unsigned long pixel = XGetPixel(image, column, row);
            const unsigned char rgb[3] = {(pixel >> 16) & 255, (pixel >> 8) & 255, pixel & 255};
            fwrite(rgb, 1, 3, file);
        }
    fclose(file);
}
static int drawn(Window window)
{
    XWindowAttributes attributes, screen;
    if (!XGetWindowAttributes(queries, window, &attributes) || attributes.map_state != IsViewable)
        return 0;
    XGetWindowAttributes(queries, root, &screen);
    int x, y;
    Window child;
    XTranslateCoordinates(queries, window, root, 0, 0, &x, &y, &child);
    const int left = x < 0 ? -x : 0, top = y < 0 ? -y : 0;
    int width = attributes.width - left, height = attributes.height - top;
    if (x + left + width > screen.width)
        width = screen.width - x - left;
    if (y + top + height > screen.height)
        height = screen.height - y - top;
    if (width <= 1 || height <= 1)
        return 0;
    XImage *image = XGetImage(queries, window, left, top, width, height, AllPlanes, ZPixmap);
    if (!image)
        return 0;
    const unsigned long first = XGetPixel(image, 0, 0);
    long differing = 0;
    for (int row = 0; row < height; row++)
        for (int column = 0; column < width; column++)
            differing += XGetPixel(image, column, row) != first;
    const int frame = differing * 200 > (long)width * height;
    if (frame && shot)
        keep(image, width, height);
    XDestroyImage(image);
    return frame;
}

static void usage(void)
{
    fprintf(stderr, "usage: first_frame_watch [--name NAME] [--quiet MS] [--timeout MS] [--shot FILE.ppm] "
                    "(--write FIFO LINE | --click X Y | --run COMMAND...)\n");
    exit(2);
}

int main(int argc, char **argv)
{
    const char *name = "Tavuro Radio", *fifo = NULL, *line = NULL;
    double quiet = 500, timeout = 20000;
    int clickX = -1, clickY = -1;
    char **command = NULL;
    for (int i = 1; i < argc; i++) {
        if (!strcmp(argv[i], "--name") && i + 1 < argc)
            name = argv[++i];
        else if (!strcmp(argv[i], "--shot") && i + 1 < argc)
            shot = argv[++i];
        else if (!strcmp(argv[i], "--quiet") && i + 1 < argc)
            quiet = atof(argv[++i]);
        else if (!strcmp(argv[i], "--timeout") && i + 1 < argc)
            timeout = atof(argv[++i]);
        else if (!strcmp(argv[i], "--write") && i + 2 < argc) {
            fifo = argv[++i];
            line = argv[++i];
        } else if (!strcmp(argv[i], "--click") && i + 2 < argc) {
            clickX = atoi(argv[++i]);
            clickY = atoi(argv[++i]);
        } else if (!strcmp(argv[i], "--run") && i + 1 < argc) {
            command = argv + i + 1;
            break;
        } else
            usage();
    }
    if (!fifo && clickX < 0 && !command)
        usage();

    XInitThreads();
    XSetErrorHandler(ignoreErrors);
    events = XOpenDisplay(NULL);
    queries = XOpenDisplay(NULL);
    if (!events || !queries) {
        fprintf(stderr, "no display\n");
        return 2;
    }
    int damageError, ignored;
    if (!XDamageQueryExtension(events, &damageEvent, &damageError)
        || (clickX >= 0 && !XTestQueryExtension(queries, &ignored, &ignored, &ignored, &ignored))) {
        fprintf(stderr, "the X server lacks DAMAGE or XTEST\n");
        return 2;
    }
    root = DefaultRootWindow(events);
    // New top-level windows first, then those already there (a window hidden
    // and shown again keeps its own), so that none is missed between the two.
    XSelectInput(events, root, SubstructureNotifyMask);
    XSync(events, False);
    Window rootReturn, parent, *children = NULL;
    unsigned count = 0;
    if (XQueryTree(events, root, &rootReturn, &parent, &children, &count)) {
        for (unsigned i = 0; i < count; i++)
            XDamageCreate(events, children[i], XDamageReportRawRectangles);
        XFree(children);
    }
    XSync(events, False);
    pthread_t reader;
    pthread_create(&reader, NULL, readEvents, NULL);

    double start;
    if (fifo) {
        char text[512];
        const int length = snprintf(text, sizeof text, "%s\n", line);
        const int pipe = open(fifo, O_WRONLY);
        if (pipe < 0) {
            perror(fifo);
            return 2;
        }
        start = now();
        if (write(pipe, text, length) != length) {
            perror(fifo);
            return 2;
        }
        close(pipe);
    } else if (clickX >= 0) {
        XTestFakeMotionEvent(queries, -1, clickX, clickY, 0);
        XSync(queries, False);
        start = now();
        XTestFakeButtonEvent(queries, 1, True, 0);
        XTestFakeButtonEvent(queries, 1, False, 0);
        XFlush(queries);
    } else {
        start = now();
        const pid_t child = fork();
        if (child == 0) {
            execvp(command[0], command);
            _exit(127);
        }
    }

    // Windows mapped since the action, by the time they were; those of
    // another name, once asked.
    enum { Most = 256 };
    Window mappedWindow[Most], other[Most];
    double mappedAt[Most];
    int mappedCount = 0, otherCount = 0;
    Window target = 0;
    double mapped = 0, first = 0, last = 0;
    Seen seen;
    for (;;) {
        double deadline = start + timeout;
        if (target && last + quiet < deadline)
            deadline = last + quiet;
        if (!next(&seen, deadline))
            break;
        if (seen.at < start)
            continue;
        if (seen.kind == Mapped && mappedCount < Most) {
            mappedWindow[mappedCount] = seen.window;
            mappedAt[mappedCount++] = seen.at;
        } else if (seen.kind == Unmapped) {
            for (int i = 0; i < mappedCount; i++)
                if (mappedWindow[i] == seen.window)
                    mappedWindow[i] = 0;
        } else if (seen.kind == Drawn) {
            if (target) {
                if (seen.window == target)
                    last = seen.at;
                continue;
            }
            int i = 0;
            while (i < mappedCount && mappedWindow[i] != seen.window)
                i++;
            if (i == mappedCount)
                continue;
            int skip = 0;
            for (int j = 0; j < otherCount; j++)
                skip |= other[j] == seen.window;
            if (skip)
                continue;
            if (!named(seen.window, name)) {
                if (otherCount < Most)
                    other[otherCount++] = seen.window;
                continue;
            }
            if (drawn(seen.window)) {
                target = seen.window;
                mapped = mappedAt[i];
                first = last = seen.at;
            }
        }
    }
    if (!target) {
        fprintf(stderr, "no frame of a window named \"%s\" within %.0f ms\n", name, timeout);
        return 1;
    }
    printf("window 0x%lx map %.1f first %.1f settled %.1f\n", target, mapped - start, first - start, last - start);
    fflush(stdout);
    _exit(0); // the reading thread is left blocked in poll
}
