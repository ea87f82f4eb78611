#pragma once
// List helpers: an unbiased shuffle (drawn from the engine's seeded generator, so a run with a seed and a
// recorded input replays the same props), wrapping next/previous, integer ranges and a
// printable form; RandomList hands out every item once per cycle in random order; a coin toss; a colour set
// that tolerates a missing sprite renderer.

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Random.h"

namespace lw {

class SpriteRenderer;

struct ListExtensions final {
    template <class T> static void Shuffle(std::vector<T>& list) {
        for (size_t n = list.size(); n > 1; --n) {
            const size_t k = static_cast<size_t>(Random::Range(0, static_cast<int>(n)));
            std::swap(list[k], list[n - 1]);
        }
    }
    template <class T> static int NextIndex(const std::vector<T>& list, int index) {
        return index + 1 == static_cast<int>(list.size()) ? 0 : index + 1;
    }
    template <class T> static int PreviousIndex(const std::vector<T>& list, int index) {
        return index == 0 ? static_cast<int>(list.size()) - 1 : index - 1;
    }
    template <class T> static const T& Next(const std::vector<T>& list, const T& item) {
        return list[NextIndex(list, IndexOf(list, item))];
    }
    template <class T> static const T& Previous(const std::vector<T>& list, const T& item) {
        return list[PreviousIndex(list, IndexOf(list, item))];
    }
    /// The integers start .. exclusiveEnd - 1 (empty when start >= exclusiveEnd).
    static std::vector<int> GetRange(int start, int exclusiveEnd);
    static std::vector<int> GetRange(int exclusiveEnd) { return GetRange(0, exclusiveEnd); }
    /// "[a, b, c]"; "[]" for an empty list.
    template <class T> static std::string ToFormattedString(const std::vector<T>& list) {
        std::ostringstream out;
        out << '[';
        for (size_t i = 0; i < list.size(); ++i)
            out << (i ? ", " : "") << list[i];
        out << ']';
        return out.str();
    }

private:
    template <class T> static int IndexOf(const std::vector<T>& list, const T& item) {
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i] == item) return static_cast<int>(i);
        return 0;
    }
};

template <class T> class RandomList final {
public:
    RandomList() = default;
    explicit RandomList(std::vector<T> items) : _items(std::move(items)) {}

    const std::vector<T>& Items() const { return _items; }
    /// The next item of the current cycle; a new shuffled cycle starts when every item has been handed out.
    /// An empty list answers T's default value.
    T GetNextRandom() {
        if (_items.empty()) return T{};
        if (_randomItems.empty()) ResetRandom();
        T item = _randomItems.back();
        _randomItems.pop_back();
        return item;
    }
    void ResetRandom() {
        _randomItems = _items;
        ListExtensions::Shuffle(_randomItems);
    }

private:
    std::vector<T> _items;
    std::vector<T> _randomItems;
};

struct RandomUtils final {
    /// True or false with equal chance.
    static bool TrueOrFalse();
};

struct SpriteRendererExtension final {
    static void SetColorSafe(SpriteRenderer* renderer, Color color);
};

} // namespace lw
