// Sending bytes whole to a descriptor: the one write loop of every writer. Interrupted
// writes are tried again, a write that takes nothing or fails ends it, and the policy says
// what happens while a descriptor that does not block has no room.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string_view>
#include <utility>

namespace screenkit {

struct WriteResult {
    enum class End { Whole, Failed, TimedOut, GaveUp };
    End end = End::Whole;
    std::size_t written = 0;  // the bytes the descriptor took, whatever the end
    int error = 0;            // the errno of a failed write; 0 when a write took nothing

    bool whole() const { return end == End::Whole; }
};

class WritePolicy;
// Without allocating, and with only write(), poll() and the monotonic clock in the
// blocking and deadline policies: safe inside a signal handler.
WriteResult writeWhole(int fd, std::string_view bytes, const WritePolicy& policy);

class WritePolicy {
public:
    // A file, or a descriptor that blocks: its room is waited for as long as it takes.
    static WritePolicy blocking() { return WritePolicy(Wait::Blocking, {}, {}); }
    // A descriptor that does not block, waited for until `limit` has passed; a limit of
    // zero gives up at the first write that finds no room.
    static WritePolicy within(std::chrono::milliseconds limit) { return WritePolicy(Wait::Deadline, limit, {}); }
    // A descriptor that may block and is not ours to change (standard error, shared with
    // the shell): a byte at a time, each once it says there is room (a single byte never
    // waits then), until `limit` has passed.
    static WritePolicy byteByByteWithin(std::chrono::milliseconds limit) {
        WritePolicy policy(Wait::Deadline, limit, {});
        policy.byteByByte_ = true;
        return policy;
    }
    // A descriptor that does not block, waited for by `wait`, which serves the signals
    // meanwhile: true when there may be room again, false to give the rest up. It may
    // also throw, which ends the write with the rest unsent.
    static WritePolicy servingSignals(std::function<bool()> wait) {
        return WritePolicy(Wait::Signals, {}, std::move(wait));
    }

private:
    enum class Wait { Blocking, Deadline, Signals };
    WritePolicy(Wait wait, std::chrono::milliseconds limit, std::function<bool()> waiter)
        : wait_(wait), limit_(limit), waiter_(std::move(waiter)) {}
    friend struct WriteLoop;
    friend WriteResult writeWhole(int fd, std::string_view bytes, const WritePolicy& policy);

    Wait wait_;
    std::chrono::milliseconds limit_;
    std::function<bool()> waiter_;
    bool byteByByte_ = false;
};


}  // namespace screenkit
