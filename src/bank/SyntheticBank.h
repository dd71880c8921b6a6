#pragma once

#include "bank/BankContent.h"

// Made-up banks of any size, for benchmarks and tests that need volume rather than sense.
class SyntheticBank {
public:
    // `chapters` chapters, ten to a section and a hundred to a part, each holding
    // `questionsPerChapter` questions of five options, in groups of all nine type codes.
    static BankContent make(int chapters, int questionsPerChapter);
    // The standard question types (ids 3-13, codes 1-9) shared with the sample bank.
    static QList<BankContent::Type> standardTypes();
};
