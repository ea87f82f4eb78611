/*
 * Reads the local clock into plain calendar fields and converts them to and from one fixed-width
 * text. Parse checks length, separators, digits and ranges in that order, and the steps build on
 * each other: the fixed positions exist only once the length is known to be 19, and the month must
 * be within 1 to 12 before it indexes the table of days.
 */
#include "game/state/LocalDateTime.h"

#include <cstdio>
#include <ctime>

namespace lw {

LocalDateTime LocalDateTime::Now() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    // std::tm counts years from 1900 and months from 0, so 126 and 6 become 2026 and 7.
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

std::string LocalDateTime::ToString() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", month, day, year, hour, minute, second);
    return buf;
}

static bool IsLeap(int y) {
    // 2024 and 2000 are leap years, 1900 is not.
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

std::optional<LocalDateTime> LocalDateTime::Parse(std::string_view text) {
    // Exactly "MM/dd/yyyy HH:mm:ss".
    if (text.size() != 19) return std::nullopt;
    // Takes plain digits only, so a sign or a blank fails; "07" gives 0 * 10 + 7 = 7.
    auto digits = [&](size_t at, size_t n, int& out) {
        out = 0;
        for (size_t i = at; i < at + n; ++i) {
            if (text[i] < '0' || text[i] > '9') return false;
            out = out * 10 + (text[i] - '0');
        }
        return true;
    };
    if (text[2] != '/' || text[5] != '/' || text[10] != ' ' || text[13] != ':' || text[16] != ':') return std::nullopt;
    LocalDateTime d;
    if (!digits(0, 2, d.month) || !digits(3, 2, d.day) || !digits(6, 4, d.year) || !digits(11, 2, d.hour) ||
        !digits(14, 2, d.minute) || !digits(17, 2, d.second))
        return std::nullopt;
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (d.year < 1 || d.month < 1 || d.month > 12 || d.hour > 23 || d.minute > 59 || d.second > 59) return std::nullopt;
    // 02/29/2024 passes with 28 + 1 = 29 days, while 02/29/2023 is refused at 28.
    int maxDay = days[d.month - 1] + (d.month == 2 && IsLeap(d.year) ? 1 : 0);
    if (d.day < 1 || d.day > maxDay) return std::nullopt;
    return d;
}

} // namespace lw
