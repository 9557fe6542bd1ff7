/*
 * Preloaded into the game by the crash test (LD_PRELOAD). It watches the system calls of the
 * atomic saves made into one folder and kills the process with SIGKILL just before the chosen
 * one, having first written down what the files should hold after the kill.
 *
 * Environment:
 *   VORLIX_CRASH_DIR     the data folder whose saves are watched
 *   VORLIX_CRASH_AT      the point to die at (1 = the first call of the first save); 0 counts only
 *   VORLIX_CRASH_REPORT  where the report goes (also written at a normal exit)
 *   VORLIX_CRASH_SIGNAL  if set, the signal to send at the chosen point instead of SIGKILL: the
 *                        call is then made, and the game is to finish the save and exit
 *
 * Points, in the order a save makes them: before creating the temporary file, before each
 * write and half-way through it, before the flush, before the close, before the rename, and
 * after the rename before the folder is opened, flushed and closed.
 *
 * The report is lines of text, byte strings in hex ("-" for no file):
 *   points N / killed 0|1 / point NAME / saving FILE / renamed 0|1 / previous HEX / new HEX /
 *   temporary NAME / file NAME SAVED_IN_THIS_RUN HEX / signalled POINT / signalled-saving FILE
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#define MAX_FILES 8
#define MAX_PATH 4096
#define MAX_NAME 256

struct Bytes {
    unsigned char* data;
    size_t size;
    int present;
};

struct WatchedFile {
    char name[MAX_NAME];
    int savedInRun;
    struct Bytes last;
};

static struct {
    int enabled;
    char dir[MAX_PATH];
    size_t dirLength;
    long killAt;
    int signal;
    const char* signalledAt;
    int signalledFile;
    char report[MAX_PATH];
    long points;
    struct WatchedFile files[MAX_FILES];
    int fileCount;
    /* The save under way. */
    int active;
    int file;
    int tempFd;
    int dirFd;
    int renamed;
    char temp[MAX_PATH];
    struct Bytes previous;
    struct Bytes written;
} watch = {.tempFd = -1, .dirFd = -1, .signalledFile = -1};

static void append(struct Bytes* bytes, const void* data, size_t size) {
    unsigned char* grown = realloc(bytes->data, bytes->size + size + 1);
    if (!grown) return;
    bytes->data = grown;
    memcpy(bytes->data + bytes->size, data, size);
    bytes->size += size;
    bytes->present = 1;
}

static void copyBytes(struct Bytes* to, const struct Bytes* from) {
    free(to->data);
    to->data = NULL;
    to->size = 0;
    to->present = 0;
    if (from->present) append(to, from->data ? from->data : (const unsigned char*)"", from->size);
    to->present = from->present;
}

/* Raw system calls, so that the shim's own file work is neither watched nor counted. */
static int rawOpen(const char* path, int flags, int mode) { return (int)syscall(SYS_openat, AT_FDCWD, path, flags, mode); }
static void rawWrite(int fd, const void* data, size_t size) {
    const char* p = data;
    while (size > 0) {
        long n = syscall(SYS_write, fd, p, size);
        if (n <= 0) return;
        p += n;
        size -= (size_t)n;
    }
}

static void readWhole(const char* path, struct Bytes* out) {
    free(out->data);
    out->data = NULL;
    out->size = 0;
    out->present = 0;
    int fd = rawOpen(path, O_RDONLY | O_CLOEXEC, 0);
    if (fd < 0) return;
    out->present = 1;
    unsigned char buffer[4096];
    long n;
    while ((n = syscall(SYS_read, fd, buffer, sizeof buffer)) > 0) append(out, buffer, (size_t)n);
    syscall(SYS_close, fd);
}

static void writeText(int fd, const char* text) { rawWrite(fd, text, strlen(text)); }
static void writeNumber(int fd, long value) {
    char digits[32];
    int i = 31;
    digits[i] = '\0';
    int negative = value < 0;
    unsigned long v = negative ? (unsigned long)(-value) : (unsigned long)value;
    do {
        digits[--i] = (char)('0' + v % 10);
        v /= 10;
    } while (v);
    if (negative) digits[--i] = '-';
    writeText(fd, digits + i);
}
static void writeHex(int fd, const struct Bytes* bytes) {
    if (!bytes->present) {
        writeText(fd, "-");
        return;
    }
    static const char HEX[] = "0123456789abcdef";
    char chunk[512];
    size_t used = 0;
    for (size_t i = 0; i < bytes->size; ++i) {
        chunk[used++] = HEX[bytes->data[i] >> 4];
        chunk[used++] = HEX[bytes->data[i] & 15];
        if (used == sizeof chunk) {
            rawWrite(fd, chunk, used);
            used = 0;
        }
    }
    rawWrite(fd, chunk, used);
}

static void writeReport(const char* point) {
    if (!watch.report[0]) return;
    int fd = rawOpen(watch.report, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    writeText(fd, "points "), writeNumber(fd, watch.points), writeText(fd, "\n");
    writeText(fd, "killed "), writeText(fd, point ? "1" : "0"), writeText(fd, "\n");
    if (point) writeText(fd, "point "), writeText(fd, point), writeText(fd, "\n");
    if (point && watch.active) {
        writeText(fd, "saving "), writeText(fd, watch.files[watch.file].name), writeText(fd, "\n");
        writeText(fd, "renamed "), writeText(fd, watch.renamed ? "1" : "0"), writeText(fd, "\n");
        writeText(fd, "previous "), writeHex(fd, &watch.previous), writeText(fd, "\n");
        writeText(fd, "new "), writeHex(fd, &watch.written), writeText(fd, "\n");
        const char* slash = strrchr(watch.temp, '/');
        writeText(fd, "temporary "), writeText(fd, slash ? slash + 1 : watch.temp), writeText(fd, "\n");
    }
    if (watch.signalledAt) {
        writeText(fd, "signalled "), writeText(fd, watch.signalledAt), writeText(fd, "\n");
        if (watch.signalledFile >= 0)
            writeText(fd, "signalled-saving "), writeText(fd, watch.files[watch.signalledFile].name), writeText(fd, "\n");
    }
    for (int i = 0; i < watch.fileCount; ++i) {
        writeText(fd, "file "), writeText(fd, watch.files[i].name), writeText(fd, " ");
        writeText(fd, watch.files[i].savedInRun ? "1 " : "0 ");
        writeHex(fd, &watch.files[i].last);
        writeText(fd, "\n");
    }
    syscall(SYS_close, fd);
}

/* One more point; at the chosen one the process dies here, before the call is made, or gets
 * the signal and goes on. */
static void point(const char* name) {
    if (++watch.points != watch.killAt) return;
    if (watch.signal) {
        watch.signalledAt = name;
        watch.signalledFile = watch.active ? watch.file : -1;
        syscall(SYS_kill, getpid(), watch.signal);
        return;
    }
    writeReport(name);
    syscall(SYS_kill, getpid(), SIGKILL);
}

__attribute__((constructor)) static void start(void) {
    const char* dir = getenv("VORLIX_CRASH_DIR");
    const char* at = getenv("VORLIX_CRASH_AT");
    const char* report = getenv("VORLIX_CRASH_REPORT");
    if (!dir || !*dir || strlen(dir) >= MAX_PATH || (report && strlen(report) >= MAX_PATH)) return;
    strcpy(watch.dir, dir);
    watch.dirLength = strlen(dir);
    while (watch.dirLength > 1 && watch.dir[watch.dirLength - 1] == '/') watch.dir[--watch.dirLength] = '\0';
    watch.killAt = at ? atol(at) : 0;
    const char* signalNumber = getenv("VORLIX_CRASH_SIGNAL");
    watch.signal = signalNumber ? atoi(signalNumber) : 0;
    if (report) strcpy(watch.report, report);
    watch.enabled = 1;
}

__attribute__((destructor)) static void finish(void) {
    if (watch.enabled) writeReport(NULL);
}

/* "DIR/.NAME.tmp-XXXXXX" gives NAME; anything else is not a save into the folder. */
static int saveTarget(const char* temp, char* name) {
    if (strncmp(temp, watch.dir, watch.dirLength) != 0 || temp[watch.dirLength] != '/' || temp[watch.dirLength + 1] != '.') return 0;
    const char* start = temp + watch.dirLength + 2;
    const char* mark = strstr(start, ".tmp-");
    if (!mark || strchr(start, '/') || (size_t)(mark - start) >= MAX_NAME || mark == start) return 0;
    memcpy(name, start, (size_t)(mark - start));
    name[mark - start] = '\0';
    return 1;
}

static int fileIndex(const char* name) {
    for (int i = 0; i < watch.fileCount; ++i) {
        if (strcmp(watch.files[i].name, name) == 0) return i;
    }
    if (watch.fileCount == MAX_FILES) return -1;
    strcpy(watch.files[watch.fileCount].name, name);
    return watch.fileCount++;
}

typedef ssize_t (*WriteCall)(int, const void*, size_t);
typedef int (*FdCall)(int);
typedef int (*RenameCall)(const char*, const char*);
typedef int (*PathCall)(const char*);
#define REAL(name, type)       \
    static type real_##name;   \
    if (!real_##name) real_##name = (type)dlsym(RTLD_NEXT, #name)

static int onCreate(char* pattern, int flags, const char* realName) {
    typedef int (*Make)(char*, int);
    Make real = (Make)dlsym(RTLD_NEXT, realName);
    char name[MAX_NAME];
    if (!watch.enabled || !saveTarget(pattern, name)) return real(pattern, flags);
    const int index = fileIndex(name);
    if (index < 0) return real(pattern, flags);
    /* The save has begun: what the file holds now is its previous record. */
    watch.active = 1;
    watch.file = index;
    watch.renamed = 0;
    watch.tempFd = -1;
    watch.dirFd = -1;
    watch.temp[0] = '\0';
    free(watch.written.data);
    watch.written = (struct Bytes){NULL, 0, 1};
    char target[MAX_PATH];
    memcpy(target, watch.dir, watch.dirLength);
    target[watch.dirLength] = '/';
    strcpy(target + watch.dirLength + 1, name);
    readWhole(target, &watch.previous);
    point("before creating the temporary file");
    const int fd = real(pattern, flags);
    watch.tempFd = fd;
    strncpy(watch.temp, pattern, MAX_PATH - 1);
    if (fd < 0) watch.active = 0;
    return fd;
}

int mkostemp(char* pattern, int flags) { return onCreate(pattern, flags, "mkostemp"); }
int mkostemp64(char* pattern, int flags) { return onCreate(pattern, flags, "mkostemp64"); }

ssize_t write(int fd, const void* data, size_t size) {
    REAL(write, WriteCall);
    if (!watch.active || fd != watch.tempFd) return real_write(fd, data, size);
    point("before a write");
    if (size < 2) {
        const ssize_t done = real_write(fd, data, size);
        if (done > 0) append(&watch.written, data, (size_t)done);
        return done;
    }
    /* Every write goes in two halves, so that a kill can leave half of it on the disk. */
    const ssize_t half = real_write(fd, data, size / 2);
    if (half <= 0) return half;
    append(&watch.written, data, (size_t)half);
    point("half-way through a write");
    const ssize_t rest = real_write(fd, (const char*)data + half, size - (size_t)half);
    if (rest <= 0) return half;
    append(&watch.written, (const char*)data + half, (size_t)rest);
    return half + rest;
}

int fsync(int fd) {
    REAL(fsync, FdCall);
    if (watch.active && fd == watch.tempFd) point("before flushing the temporary file");
    if (watch.active && fd == watch.dirFd) point("before flushing the folder");
    return real_fsync(fd);
}

int close(int fd) {
    REAL(close, FdCall);
    if (watch.active && fd == watch.tempFd) {
        point("before closing the temporary file");
        watch.tempFd = -1;
    } else if (watch.active && fd == watch.dirFd) {
        point("before closing the folder");
        watch.dirFd = -1;
        watch.active = 0; /* the save is complete */
    }
    return real_close(fd);
}

int rename(const char* from, const char* to) {
    REAL(rename, RenameCall);
    if (!watch.active || strcmp(from, watch.temp) != 0) return real_rename(from, to);
    point("before the rename");
    const int result = real_rename(from, to);
    if (result == 0) {
        watch.renamed = 1;
        struct WatchedFile* file = &watch.files[watch.file];
        file->savedInRun = 1;
        copyBytes(&file->last, &watch.written);
    } else {
        watch.active = 0;
    }
    return result;
}

int unlink(const char* path) {
    REAL(unlink, PathCall);
    /* A failed save removes its temporary file; that ends the save. */
    if (watch.active && strcmp(path, watch.temp) == 0) watch.active = 0;
    return real_unlink(path);
}

static int onOpen(const char* path, int flags, mode_t mode, const char* realName) {
    typedef int (*Open)(const char*, int, ...);
    Open real = (Open)dlsym(RTLD_NEXT, realName);
    const int isFolder = watch.active && watch.renamed && (flags & O_DIRECTORY) && strncmp(path, watch.dir, watch.dirLength) == 0 &&
                         (path[watch.dirLength] == '\0' || (path[watch.dirLength] == '/' && path[watch.dirLength + 1] == '\0'));
    if (isFolder) point("after the rename, before opening the folder");
    const int fd = real(path, flags, mode);
    if (isFolder) {
        watch.dirFd = fd;
        if (fd < 0) watch.active = 0;
    }
    return fd;
}

/* The mode argument that open takes only when it creates a file. */
#define MODE_OF(flags, mode)                    \
    mode_t mode = 0;                            \
    if ((flags) & (O_CREAT | O_TMPFILE)) {      \
        va_list args;                           \
        va_start(args, flags);                  \
        mode = va_arg(args, mode_t);            \
        va_end(args);                           \
    }

int open(const char* path, int flags, ...) {
    MODE_OF(flags, mode)
    return onOpen(path, flags, mode, "open");
}

int open64(const char* path, int flags, ...) {
    MODE_OF(flags, mode)
    return onOpen(path, flags, mode, "open64");
}
