// The portfolio's dates are the suite's calendar dates.
#pragma once

#include "screenkit/text/calendar_date.h"

namespace fundbook {

using screenkit::addMonths;
using screenkit::CalendarDate;
using screenkit::commandDate;
using screenkit::dateOfDays;
using screenkit::daysSinceEpoch;
using screenkit::FirstRecordYear;
using screenkit::isoDate;
using screenkit::isoDateText;
using screenkit::isRealDate;
using screenkit::LastRecordYear;
using screenkit::recordDate;
using screenkit::recordDateText;
using screenkit::yearOfTwoDigits;

}  // namespace fundbook
