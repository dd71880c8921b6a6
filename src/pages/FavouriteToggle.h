#pragma once

#include <optional>

class Bank;

// Marks a question as a favourite, or unmarks it.
class FavouriteToggle {
public:
    // Flips the question's favourite flag: "1" becomes "", anything else "1". Returns whether
    // it is a favourite now, or nothing when no question has that id.
    static std::optional<bool> toggle(Bank& bank, int questionId);
};
