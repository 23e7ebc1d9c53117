// A scripted console that keeps each page a report pauses on, so that a test can read
// every row of a report longer than one screen.
#pragma once

#include <string>
#include <vector>

#include "screenkit/console/console.h"
#include "screenkit/terminal/scripted_backend.h"

namespace testing_support {

using Page = std::vector<std::string>;  // rows 1 to 25 as Unicode

class PageRecorder : public screenkit::ScriptedBackend {
public:
    std::string readKey(int timeoutMs) override;
    void present(const screenkit::Screen& screen, int cursorRow, int cursorColumn, bool cursorVisible) override;

    // The screen at every "Press <ENTER> to Continue" pause, in order.
    std::vector<Page> pauses;
    Page shown;  // the screen presented last

private:
    bool recorded_ = false;
};

struct RecordedConsole {
    PageRecorder backend;
    screenkit::Console console{backend};

    // The pauses and then the screen as it stands, a page left out when its rows
    // from `fromRow` on repeat the page before.
    std::vector<Page> pages(int fromRow) const;
};

}  // namespace testing_support
