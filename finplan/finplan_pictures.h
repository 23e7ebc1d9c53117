// The number pictures of finplan's screens and printouts, set up once for all of them.
#pragma once

#include <string_view>

namespace finplan {

// The leading blanks make the amount, rate, decimal term and years pictures equally wide, 15
// columns with only the percent sign beyond, so figures shown again at one entry column end in
// line.
inline constexpr std::string_view AmountPicture = " $$#,###,###.##";
// The percent sign is plain text and scales nothing: a rate is kept as 10.25 and shown as 10.25%.
inline constexpr std::string_view RatePicture = "          ##.##%";
inline constexpr std::string_view DecimalTermPicture = "          ##.##";
inline constexpr std::string_view YearsPicture = "             ##";
inline constexpr std::string_view TableRowPicture =
    "    ###          #,###,###.##         ##,###,###.##        #,###,####.##";
// The word Total stands where a row has its month, so scheduleLineText gives this picture three
// values instead of four; the closing one gets two, without a balance.
inline constexpr std::string_view TableTotalPicture =
    "    Total     $$##,###,###.##        $$#,###,###.##       $$#,###,###.##";
inline constexpr std::string_view GrowthRowPicture =
    "    ###        $$#,###,###.##        #,###.####%         $$#,###,###.##";
inline constexpr std::string_view ComparisonRowPicture =
    " ###     ##.##%  $$#,###,###.##  $$###,###.##  $$#,###,###.##   $$#,###,###.##";
inline constexpr std::string_view YearsInterestPicture =
    " Total Interest Paid over ##.## Years at ##.##%    =  $$#,###,##.##";
inline constexpr std::string_view MonthsInterestPicture =
    " Total Interest Paid over ### Months at ##.##%     =  $$#,###,##.##";
inline constexpr std::string_view ClosingTotalPicture = "    Total      $$#,###,###.##        $$#,###,###.##";
inline constexpr std::string_view ScheduleValuesPicture =
    " $$#,###,###.##                   ##.##%                           ##.##";
inline constexpr std::string_view CategoryValuePicture = "#,###,###.##";
inline constexpr std::string_view StatementEntryPicture = "       \\                          \\ #,###,###.##";
inline constexpr std::string_view StatementNamePicture = "       \\                          \\";
// The $$ takes up two of the blanks, so the total ends in the same column as the amounts of the
// entries above it.
inline constexpr std::string_view StatementTotalPicture = "       Total                      $$#,###,###.##";
inline constexpr std::string_view NetWorthPicture = "  NET WORTH   =$$#,###,###.##";

}  // namespace finplan
