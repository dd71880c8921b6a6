#pragma once

#include <QString>

// The arithmetic behind the calculator's keypad, without any widget.
//
// It works like a pocket calculator with immediate execution: each operator finishes the
// pending operation first, so "2 + 3 ×" already shows 5. Pressing "=" again repeats the
// last operation. An error (division by zero, a root of a negative number) is shown in
// the display and blocks every key except a new digit, C and CE.
class CalculatorEngine {
public:
    enum class Key {
        Digit0,
        Digit1,
        Digit2,
        Digit3,
        Digit4,
        Digit5,
        Digit6,
        Digit7,
        Digit8,
        Digit9,
        Point,
        Add,
        Subtract,
        Multiply,
        Divide,
        Equals,
        Clear,
        ClearEntry,
        Backspace,
        Negate,
        Percent,
        SquareRoot
    };

    // The most digits an entry may have.
    static constexpr int kMaxDigits = 16;

    static Key digitKey(int digit);

    void press(Key key);

    // What the display shows: the entry being typed, a result or an error message.
    QString display() const { return m_display; }
    // The first operand and the pending operator ("12 +"), or nothing.
    QString pendingExpression() const;
    bool hasError() const { return m_error; }

private:
    enum class Operation { None, Add, Subtract, Multiply, Divide };

    void clearAll();
    void typeDigit(int digit);
    void typePoint();
    void chooseOperation(Operation operation);
    void finish();
    void clearEntry();
    void backspace();
    void negate();
    void percent();
    void squareRoot();

    // Shows a computed value; returns false (and shows the error) when it is no number.
    bool showValue(double value);
    void showError(const QString& message);
    bool apply(Operation operation, double left, double right, double& result);
    double displayedValue() const { return m_display.toDouble(); }
    int typedDigits() const;

    QString m_display = QStringLiteral("0");
    // The next digit starts a new entry instead of extending the display.
    bool m_startNew = true;
    // A second operand was given since the operator was chosen.
    bool m_operandGiven = false;
    double m_accumulator = 0.0;
    Operation m_pending = Operation::None;
    Operation m_lastOperation = Operation::None;
    double m_lastOperand = 0.0;
    bool m_error = false;
};
