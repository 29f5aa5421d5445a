// A board position: x = row (0 = top), y = column (0..8 on the endless boards). List position i and index are
// tied by x = i / 9, y = i mod 9, so the packing helpers live here too.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

struct NodeIndex {
    int x = 0;
    int y = 0;

    constexpr NodeIndex() = default;
    constexpr NodeIndex(int x_, int y_) : x(x_), y(y_) {}

    static const NodeIndex Invalid;

    void Set(int x_, int y_) {
        x = x_;
        y = y_;
    }
    constexpr NodeIndex GetHomeIndex() const { return NodeIndex(x, 0); }
    constexpr bool Equals(const NodeIndex& other) const { return x == other.x && y == other.y; }
    constexpr int GetHashCode() const { return (31 * x) ^ y; }
    std::string ToString() const {
        std::string s(1, '(');
        s.append(std::to_string(x)).append(1, ',').append(std::to_string(y)).append(1, ')');
        return s;
    }

    constexpr bool operator==(const NodeIndex& o) const { return Equals(o); }
    constexpr bool operator!=(const NodeIndex& o) const { return !Equals(o); }
    constexpr NodeIndex operator+(const NodeIndex& o) const { return NodeIndex(x + o.x, y + o.y); }

    static constexpr NodeIndex SwitchIndex(int index) { return NodeIndex(index / 9, index % 9); }
    static constexpr int SwitchIndex(const NodeIndex& index) { return 9 * index.x + index.y; }
};

inline constexpr NodeIndex NodeIndex::Invalid{-1, -1};

template <>
struct std::hash<NodeIndex> {
    size_t operator()(const NodeIndex& n) const noexcept { return static_cast<size_t>(n.GetHashCode()); }
};
