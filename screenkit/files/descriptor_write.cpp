#include "screenkit/files/descriptor_write.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace screenkit {

struct WriteLoop {
    using Clock = std::chrono::steady_clock;

    // True when the descriptor may have room again; false when the policy gives up
    // (`end` says how).
    static bool waitForRoom(int fd, const WritePolicy& policy, Clock::time_point deadline, WriteResult::End& end) {
        switch (policy.wait_) {
        case WritePolicy::Wait::Blocking:
            for (;;) {
                pollfd out{fd, POLLOUT, 0};
                if (::poll(&out, 1, -1) >= 0 || errno != EINTR) return true;
            }
        case WritePolicy::Wait::Deadline:
            for (;;) {
                const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
                pollfd out{fd, POLLOUT, 0};
                // A signal that cuts the wait short is no sign of a descriptor without room.
                const int ready = left.count() > 0 ? ::poll(&out, 1, static_cast<int>(left.count())) : 0;
                if (ready > 0) return true;
                if (ready < 0 && errno == EINTR) continue;
                end = ready == 0 ? WriteResult::End::TimedOut : WriteResult::End::Failed;
                return false;
            }
        case WritePolicy::Wait::Signals:
            if (policy.waiter_()) return true;
            end = WriteResult::End::GaveUp;
            return false;
        }
        return false;
    }
};

WriteResult writeWhole(int fd, std::string_view bytes, const WritePolicy& policy) {
    const WriteLoop::Clock::time_point deadline = WriteLoop::Clock::now() + policy.limit_;
    WriteResult result;
    while (!bytes.empty()) {
        if (policy.byteByByte_ && !WriteLoop::waitForRoom(fd, policy, deadline, result.end)) return result;
        const ssize_t n = ::write(fd, bytes.data(), policy.byteByByte_ ? 1 : bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
            result.written += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (WriteLoop::waitForRoom(fd, policy, deadline, result.end)) continue;
            return result;
        }
        // A full disk, EFBIG under a file size limit, a terminal that hung up.
        result.end = WriteResult::End::Failed;
        result.error = n < 0 ? errno : 0;
        return result;
    }
    return result;
}

}  // namespace screenkit
