#pragma once

#include <QRandomGenerator>
#include <array>

class Bank;

// Assembles a fresh exam-room paper in table sj: tags every question with its section,
// then draws the four sections in turn from their pools.
//
// The drawing walks each pool once, front to back, skipping a random number of rows below
// the stride (pool size / count) between two drawn items, so a paper spreads over the
// whole pool and keeps the bank's order. A pool smaller than its count is walked to its
// end and its last row taken again until the pool ends; because the quotas are cumulative,
// the next section then draws correspondingly more. These are the paper's known habits and
// stay as they are.
class PaperDrawer {
public:
    PaperDrawer(Bank& bank, QRandomGenerator& random) : m_bank(bank), m_random(random) {}

    // Writes each question's section code (a1-a4) by the type of its group; one transaction.
    void tag();
    // Empties sj and draws the sections a1-a4 with the given counts; one transaction.
    // Returns the number of sj rows written.
    int draw(const std::array<int, 4>& counts);

private:
    Bank& m_bank;
    QRandomGenerator& m_random;
};
