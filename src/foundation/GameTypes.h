// Enumerations shared by the whole game: modes, props and selection kinds, with their member names as text.
#pragma once

#include <string_view>

enum class EGameMode { Classic = 0, Dynamic = 1, Survival = 2, Easy = 3, Tutorial = 4 };
enum class EPropType { Tip = 1, Boom = 2, Undo = 3, Swap = 4 };
enum class ESelectType { Merge = 0, Bomb = 1, Swap = 2 };

// Member names, used wherever a mode or prop becomes text (keys, logs).
constexpr std::string_view ToString(EGameMode mode) {
    switch (mode) {
        case EGameMode::Classic:
            return "Classic";
        case EGameMode::Dynamic:
            return "Dynamic";
        case EGameMode::Survival:
            return "Survival";
        case EGameMode::Easy:
            return "Easy";
        case EGameMode::Tutorial:
            return "Tutorial";
    }
    return "";
}
constexpr std::string_view ToString(EPropType prop) {
    switch (prop) {
        case EPropType::Tip:
            return "Tip";
        case EPropType::Boom:
            return "Boom";
        case EPropType::Undo:
            return "Undo";
        case EPropType::Swap:
            return "Swap";
    }
    return "";
}
constexpr std::string_view ToString(ESelectType type) {
    switch (type) {
        case ESelectType::Merge:
            return "Merge";
        case ESelectType::Bomb:
            return "Bomb";
        case ESelectType::Swap:
            return "Swap";
    }
    return "";
}
