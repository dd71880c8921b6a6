#pragma once

#include <QString>
#include <array>

class Bank;

// The question counts of an exam-room paper, kept in the four rows of table ts (single
// choice, multiple choice, case analysis, matching). Row 1 holds the single-choice count
// twice: fg as last set by the candidate, txs as used by the paper; rows 2-4 use txs.
class ExamParameters {
public:
    using Fields = std::array<QString, 4>;

    enum class Outcome { Stored, EmptyField, TooLarge, NothingToAsk };

    // The four fields as the parameters window shows them.
    static Fields load(const Bank& bank);
    // Validates the fields in the window's order and stores them as typed. A field that is
    // not a whole number throws BankError("'…' is not a valid integer value").
    static Outcome store(Bank& bank, const Fields& fields);
    // On every exam start the single-choice count in use becomes the one last set.
    static void startExam(Bank& bank);
    // The counts the paper uses (txs of rows 1-4); a missing row counts 0.
    static std::array<int, 4> counts(const Bank& bank);

    static constexpr int kMaximum = 50;
};
