// Moving a portfolio's older records to an archive file, leaving in the portfolio opening
// records that carry each fund's shares and book cost, so that the file keeps within its
// 1,000 records while the reports show what they showed.
#pragma once

#include <memory>

#include "fundbook/calc/calendar_date.h"
#include "fundbook/calc/history.h"
#include "fundbook/calc/portfolio.h"

namespace fundbook::calc {

enum class ArchiveRefusal {
    None,
    UndatedRecord,     // `undated` names it (file 0 the portfolio, 1 the archive)
    ArchiveFundLost,   // the archive holds records of a fund the portfolio no longer has
    NotThisArchive,    // the portfolio's opening records do not stand for the archive's records
    AlreadyArchived,   // the portfolio's opening records are dated after the date given
    ArchiveFull,       // the archive would hold more than 1,000 records
    PortfolioFull,     // the portfolio would, with its opening records
};

struct ArchiveOutcome {
    ArchiveRefusal refusal = ArchiveRefusal::None;
    UndatedRecord undated;
    std::unique_ptr<Portfolio> archive;  // the archive's new content
    std::unique_ptr<Portfolio> live;     // the portfolio's
    int moved = 0;                       // records that went to the archive
    int openings = 0;                    // opening records the portfolio holds now
    // The archive already held the records (an archive stopped before it replaced the
    // portfolio): only the portfolio changes.
    bool resumed = false;
};

// Every record of `live` dated before `before` goes to the archive: `existing` when there
// is one (its funds taken into the portfolio's numbering), else a new one with the
// portfolio's funds. The opening records, dated `before`, come first in the portfolio,
// the records it keeps after them in their order.
ArchiveOutcome archiveBefore(const Portfolio& live, const Portfolio* existing, const CalendarDate& before);

}  // namespace fundbook::calc
