#include "platform/small_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kv {

std::string read_small_file(const std::string& path, std::size_t max_bytes, std::string& out) {
    out.clear();
    // Non-blocking, so that a pipe with no writer does not hold the game at the open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? "no such file" : std::string(std::strerror(errno));
    struct stat st {};
    std::string why;
    if (::fstat(fd, &st) != 0) why = std::string(std::strerror(errno));
    else if (S_ISDIR(st.st_mode)) why = "it is a folder";
    else if (!S_ISREG(st.st_mode)) why = "it is not a plain file";
    else if (static_cast<std::uint64_t>(st.st_size) > max_bytes)
        why = "it is larger than " + std::to_string(max_bytes) + " bytes";
    if (why.empty()) {
        out.resize(static_cast<std::size_t>(st.st_size) + 1);
        std::size_t got = 0;
        // One byte more than the size, to see a file that grew past the limit meanwhile.
        while (why.empty()) {
            if (got == out.size()) {
                if (got > max_bytes) {
                    why = "it is larger than " + std::to_string(max_bytes) + " bytes";
                    break;
                }
                out.resize(std::min(out.size() * 2, max_bytes + 1));
            }
            const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) why = std::string(std::strerror(errno));
            else if (n == 0) break;
            else got += static_cast<std::size_t>(n);
        }
        out.resize(got);
    }
    ::close(fd);
    if (!why.empty()) out.clear();
    return why;
}

} // namespace kv
