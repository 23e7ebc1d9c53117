/*
 * Turns each presented screen into Unicode rows and files it as a page when a key is read while
 * its last row shows the pause prompt. Each present refreshes the copy and clears recorded_,
 * readKey sets it, and pages then joins the filed pages with the final screen.
 */
#include "support/page_recorder.h"

#include <algorithm>

#include "screenkit/text/cp437.h"

namespace testing_support {

void PageRecorder::present(const screenkit::Screen& screen, int cursorRow, int cursorColumn, bool cursorVisible) {
    ScriptedBackend::present(screen, cursorRow, cursorColumn, cursorVisible);
    shown.clear();
    for (int r = 1; r <= screenkit::ScreenRows; ++r) {
        std::string row;
        for (int c = 1; c <= screenkit::ScreenColumns; ++c) row.push_back(static_cast<char>(screen.at(r, c).ch));
        shown.push_back(screenkit::cp437ToUtf8(row));
    }
    recorded_ = false;
}

std::string PageRecorder::readKey(int timeoutMs) {
    // recorded_ keeps repeated reads on one frame from filing it twice; the test for empty guards
    // back() before the first frame.
    if (!recorded_ && !shown.empty() && shown.back().find("Press <ENTER> to Continue") != std::string::npos) {
        pauses.push_back(shown);
        recorded_ = true;
    }
    return ScriptedBackend::readKey(timeoutMs);
}

std::vector<Page> RecordedConsole::pages(int fromRow) const {
    std::vector<Page> all = backend.pauses;
    all.push_back(backend.shown);
    std::vector<Page> distinct;
    const auto from = static_cast<std::ptrdiff_t>(fromRow - 1);
    // Each page is compared only with the last one kept, so a page that comes back later is listed
    // again.
    for (const Page& page : all) {
        // The pause's last row is its prompt; the rows above it are the page.
        if (!distinct.empty() &&
            std::equal(page.begin() + from, page.end() - 1, distinct.back().begin() + from, distinct.back().end() - 1))
            continue;
        distinct.push_back(page);
    }
    return distinct;
}

}  // namespace testing_support
