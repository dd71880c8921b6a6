#pragma once

#include <QString>
#include <stdexcept>

// An error of the question bank: the message is what SQLite (or the check) reported,
// ready to be shown to the candidate in the general error box.
class BankError : public std::runtime_error {
public:
    explicit BankError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};
