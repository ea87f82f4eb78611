#pragma once
// A local calendar date and time to the second, written "07/03/2026 14:05:09" (month/day/year, 24-hour clock).

#include <optional>
#include <string>
#include <string_view>

namespace lw {

struct LocalDateTime {
    int year = 1;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;

    /// The earliest representable date, 01/01/0001 00:00:00.
    static LocalDateTime Min() { return {}; }
    static LocalDateTime Now();
    std::string ToString() const;
    /// Reads the form ToString writes; nullopt for anything else (also impossible dates).
    static std::optional<LocalDateTime> Parse(std::string_view text);

    bool operator==(const LocalDateTime&) const = default;
};

} // namespace lw
