#pragma once
// Numbers from data files converted without undefined behaviour: a JSON number outside the target type's range
// (1e40 where an int belongs, NaN never occurs in JSON) saturates or is refused instead of being cast blindly.

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

namespace lw {

/// v cut toward zero and clamped to [lowest, max] of T.
template <class T> T SaturatingCast(double v) {
    if (std::isnan(v)) return 0;
    constexpr double lowest = static_cast<double>(std::numeric_limits<T>::lowest());
    // The largest double below T's max + 1: max itself may round up past it for 64-bit types.
    const double highest = std::nextafter(static_cast<double>(std::numeric_limits<T>::max()) + 1.0, 0.0);
    if (v <= lowest) return std::numeric_limits<T>::lowest();
    if (v >= highest) return std::numeric_limits<T>::max();
    return static_cast<T>(v);
}

/// The int a JSON number holds, fractions cut toward zero; throws nlohmann's out_of_range (as get<int>() throws
/// its type_error for a non-number) when the number lies outside int.
inline int JsonInt(const nlohmann::json& j) {
    if (j.is_number_integer()) {
        const bool fits = j.is_number_unsigned()
                              ? j.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                              : j.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                    j.get<std::int64_t>() <= std::numeric_limits<int>::max();
        if (fits) return static_cast<int>(j.get<std::int64_t>());
    } else if (j.is_number_float()) {
        const double v = j.get<double>();
        if (v > -2147483649.0 && v < 2147483648.0) return static_cast<int>(v);
    } else {
        return j.get<int>(); // throws the usual type_error
    }
    throw nlohmann::json::out_of_range::create(406, "number out of the range of int: " + j.dump(), &j);
}

} // namespace lw
