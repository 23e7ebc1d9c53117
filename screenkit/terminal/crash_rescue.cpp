/*
 * Keeps a finished copy of unsaved bytes in memory and puts it in a file when the program ends too
 * abruptly to build one. Idle work passes the current bytes to update(), which alternates between
 * two buffers and publishes the finished one through an atomic index. The crash hook and the
 * out-of-memory handler both reach write(), which uses the names and path buffer the constructor
 * prepared. A requested stop tries the caller's own rescue first and falls back on write().
 */
#include "screenkit/terminal/crash_rescue.h"

#include <algorithm>
#include <new>

#include "screenkit/files/new_file.h"
#include "screenkit/terminal/terminal_backend.h"

namespace screenkit {

namespace {

// Builds text in a fixed buffer, dropping what does not fit.
struct FixedText {
    char* data;
    // Counts the terminator too, so it must be at least 1: with room 18, at most 17 characters are
    // kept.
    std::size_t room;
    std::size_t size = 0;
    void add(std::string_view text) {
        for (const char c : text)
            if (size + 1 < room) data[size++] = c;
        data[size] = '\0';
    }
};

void writeOnCrash(void* context) {
    const std::string_view line = static_cast<CrashRescue*>(context)->write("crashed");
    if (!line.empty()) sayInEmergency(line);
}

}  // namespace

CrashRescue::CrashRescue(std::string_view programName, std::string_view what, std::string_view extension,
                         const std::vector<std::filesystem::path>& folders)
    : programName_(programName), what_(what) {
    std::size_t longest = 0;
    for (const auto& folder : folders) {
        std::error_code ec;
        // Resolved now, so a later change of working directory does not move the rescue folder; on
        // an error the folder is used as given.
        const std::filesystem::path absolute = std::filesystem::absolute(folder, ec).lexically_normal();
        std::string text = (ec ? folder : absolute).string();
        if (text.empty() || text.back() != '/') text += '/';
        longest = std::max(longest, text.size());
        folders_.push_back(std::move(text));
    }
    // The names are made now: a crash allocates nothing.
    std::size_t longestName = 0;
    for (int number = 0; number <= LastRescueNumber; ++number) {
        names_.push_back(rescueFileName(number, extension));
        longestName = std::max(longestName, names_.back().size());
    }
    path_.resize(longest + longestName + 1);
    // Comes last because a crash may call write() from here on, and it needs the folders, names
    // and path buffer complete.
    setCrashWork(writeOnCrash, this);
}

CrashRescue::~CrashRescue() { setCrashWork(nullptr, nullptr); }

void CrashRescue::update(std::string_view bytes) {
    // The copy not in use is filled, then made the current one in one step: a crash at
    // any moment finds a complete copy.
    const int now = current_.load();
    if (now >= 0 && copies_[now] == bytes) return;
    // From -1 or 1 this picks copy 0, from 0 it picks copy 1.
    const int next = now == 0 ? 1 : 0;
    if (bytes.empty()) {
        current_ = -1;
        return;
    }
    // If this runs out of memory, current_ still names the earlier complete copy, which write()
    // can use.
    copies_[next].assign(bytes);
    current_ = next;
}

std::string_view CrashRescue::write(std::string_view why) {
    const int now = current_.load();
    if (now < 0) return {};
    const std::string& bytes = copies_[now];
    FixedText line{line_, LineSize};
    line.add(programName_);
    line.add(": ");
    line.add(why);
    line.add(" with ");
    line.add(what_);
    line.add(" not saved; ");
    for (const std::string& folder : folders_) {
        for (const std::string& name : names_) {
            FixedText path{path_.data(), path_.size()};
            path.add(folder);
            path.add(name);
            const NewFile::Created created = writeNewFile(path_.data(), bytes, 0600);
            // A taken name leads to the next name; once all are taken, the next folder is tried.
            if (created == NewFile::Created::NameTaken) continue;
            if (created == NewFile::Created::Failed) break;  // this folder cannot take it
            line.add("a rescue copy is in ");
            line.add(std::string_view(path_.data(), path.size));
            line.add("\n");
            return {line_, line.size};
        }
    }
    line.add("no rescue copy could be written\n");
    return {line_, line.size};
}

int runWithRescue(Console& console, CrashRescue& crash, const std::function<int()>& program,
                  const std::function<std::string()>& unsaved, const std::function<std::string()>& rescue,
                  std::string& lastWords) {
    return runWithRescue(
        console, crash, program, [&unsaved](CrashRescue& kept) { kept.update(unsaved()); }, rescue, lastWords);
}

int runWithRescue(Console& console, CrashRescue& crash, const std::function<int()>& program,
                  const std::function<void(CrashRescue&)>& keepReady, const std::function<std::string()>& rescue,
                  std::string& lastWords) {
    // The lambda holds references to this call's parameters, so the guard below must remove it on
    // return and on exceptions alike.
    console.setIdleWork([&crash, &keepReady] { keepReady(crash); });
    struct IdleWorkEnds {
        Console& console;
        ~IdleWorkEnds() { console.setIdleWork({}); }
    } ends{console};
    try {
        return program();
    } catch (const TerminateRequested&) {
        // The stop stays the way out, whatever happens to the copy.
        try {
            lastWords = rescue();
        } catch (...) {
            lastWords = crash.write("stopped");
        }
        // Rethrows the stop request itself, as the inner handler has already finished with its own
        // exception.
        throw;
    } catch (const std::bad_alloc&) {
        lastWords = crash.write("ran out of memory");
        // An empty line means nothing was unsaved, but the user still learns why the program
        // ended.
        if (lastWords.empty()) lastWords = crash.programName() + ": ran out of memory\n";
        return 1;
    }
}

}  // namespace screenkit
