// Faults of reading, for the tests: loaded into a command the tests start (LD_PRELOAD), it
// changes what reads of the files whose name starts with $VORA_READ_FAULT_NAME give, as a medium
// that does not give back what was written would. VORA_READ_FAULT=corrupt changes one byte of
// every read that reaches it; VORA_READ_FAULT=fail makes every read fail with an I/O error.
// Other files, and a command without the variables, read as usual.

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <unistd.h>

namespace {

using ReadFunction = ssize_t (*)(int, void*, size_t);

// Far enough into a file to lie inside a line, not on its end.
constexpr ssize_t kChangedByte = 100;

bool isFaulted(int descriptor) {
    const char* prefix = std::getenv("VORA_READ_FAULT_NAME");
    if (prefix == nullptr || *prefix == '\0')
        return false;
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", descriptor);
    char path[PATH_MAX];
    const ssize_t size = readlink(link, path, sizeof path - 1);
    if (size <= 0)
        return false;
    path[size] = '\0';
    const char* slash = std::strrchr(path, '/');
    const char* name = slash != nullptr ? slash + 1 : path;
    return std::strncmp(name, prefix, std::strlen(prefix)) == 0;
}

bool failsReads() {
    const char* fault = std::getenv("VORA_READ_FAULT");
    return fault != nullptr && std::strcmp(fault, "fail") == 0;
}

} // namespace

extern "C" ssize_t read(int descriptor, void* buffer, size_t count) {
    static const auto realRead = reinterpret_cast<ReadFunction>(dlsym(RTLD_NEXT, "read"));
    if (!isFaulted(descriptor))
        return realRead(descriptor, buffer, count);
    if (failsReads()) {
        errno = EIO;
        return -1;
    }
    const ssize_t got = realRead(descriptor, buffer, count);
    if (got > kChangedByte)
        static_cast<char*>(buffer)[kChangedByte] ^= 0x01;
    return got;
}

// The fortified form of read, which a caller built with _FORTIFY_SOURCE may call instead.
extern "C" ssize_t __read_chk(int descriptor, void* buffer, size_t count, size_t) {
    return read(descriptor, buffer, count);
}
