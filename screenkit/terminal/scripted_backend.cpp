/*
 * Plays queued keys back in order without waiting, counts frames instead of drawing them, and
 * gathers printed bytes to be split into lines on request.
 */
#include "screenkit/terminal/scripted_backend.h"

namespace screenkit {

void ScriptedBackend::type(std::string_view text) {
    for (char ch : text) keys_.emplace_back(1, ch);
}

void ScriptedBackend::press(const std::string& key) { keys_.push_back(key); }

std::string ScriptedBackend::readKey(int) {
    if (keys_.empty()) {
        // With 200 allowed, the 201st empty read in a row throws; a delivered key restarts the
        // count.
        if (++idleReads_ > idleReadsAllowed) throw ScriptExhausted();
        return {};
    }
    idleReads_ = 0;
    std::string key = keys_.front();
    keys_.pop_front();
    return key;
}

void ScriptedBackend::present(const Screen&, int, int, bool) { ++presents; }

void ScriptedBackend::printerWrite(std::string_view bytes) {
    ++printerWrites_;
    // The count already includes this write: a limit of 2 lets two through, and the third throws
    // with nothing stored.
    if (printerFails || (printerFailsAfterWrites >= 0 && printerWrites_ > printerFailsAfterWrites))
        throw PrinterFailure{};
    printerBytes.append(bytes);
}

std::vector<std::string> ScriptedBackend::printerLines() const {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const auto end = printerBytes.find("\r\n", start);
        if (end == std::string::npos) break;
        lines.push_back(printerBytes.substr(start, end - start));
        start = end + 2;
    }
    // Output ending in CR LF leaves start at the size, so no empty line is added.
    if (start < printerBytes.size()) lines.push_back(printerBytes.substr(start));
    return lines;
}

}  // namespace screenkit
