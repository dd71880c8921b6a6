#pragma once

#include "bank/BankContent.h"

#include <QString>

// Writes a complete question bank file from its content. Ids are given in order: tree
// nodes in tree order, then groups, questions and options, each counting from 1.
class BankWriter {
public:
    // Builds the bank into a temporary file beside `filePath` and renames it into place,
    // so a failed build never leaves half a bank behind. Throws BankError.
    static void write(const BankContent& content, const QString& filePath);
};
