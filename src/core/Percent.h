#pragma once

// Percent of `right` in `count`, rounded half up to a whole number, in integers:
// 1 of 8 is 13, 2 of 3 is 67. Every rate the program shows is rounded this way.
inline int halfUpPercent(long long count, long long right) {
    return int((200 * right + count) / (2 * count));
}
