/*
 * Carries out CalculatorEngine's keys. press() routes each key to one private handler, and the
 * handlers share four things: the display text, the first operand in m_accumulator, the pending
 * operator and the operation kept for repeating =. Computed values go through showValue(), which
 * either formats them or enters the error state for a non-finite result; apply() also enters it
 * for division by zero. In the error state, operators, =, ±, % and √ are ignored, while digits,
 * the point, CE and Backspace reset the engine first.
 */
#include "CalculatorEngine.h"

#include <cmath>

namespace {
// Fifteen significant digits hide binary rounding (0.1 + 0.2 shows 0.3).
QString formatNumber(double value) {
    // -0.0 compares equal to 0.0, so the assignment replaces it, as after ± on a fresh 0.
    if (value == 0.0)
        value = 0.0;  // never "-0"
    return QString::number(value, 'g', 15);
}

QString symbolOf(int operation) {
    // The array is indexed by the Operation value, so its order must follow the enum: None, Add,
    // Subtract, Multiply, Divide.
    static const char* const symbols[] = {"", "+", "−", "×", "÷"};
    return QString::fromUtf8(symbols[operation]);
}
}  // namespace

CalculatorEngine::Key CalculatorEngine::digitKey(int digit) {
    // Relies on Digit0 to Digit9 being consecutive in Key.
    return static_cast<Key>(static_cast<int>(Key::Digit0) + digit);
}

QString CalculatorEngine::pendingExpression() const {
    if (m_error || m_pending == Operation::None)
        return {};
    return formatNumber(m_accumulator) + QLatin1Char(' ') + symbolOf(static_cast<int>(m_pending));
}

void CalculatorEngine::press(Key key) {
    if (key <= Key::Digit9) {
        typeDigit(static_cast<int>(key) - static_cast<int>(Key::Digit0));
        return;
    }
    switch (key) {
        case Key::Point:
            typePoint();
            break;
        case Key::Add:
            chooseOperation(Operation::Add);
            break;
        case Key::Subtract:
            chooseOperation(Operation::Subtract);
            break;
        case Key::Multiply:
            chooseOperation(Operation::Multiply);
            break;
        case Key::Divide:
            chooseOperation(Operation::Divide);
            break;
        case Key::Equals:
            finish();
            break;
        case Key::Clear:
            clearAll();
            break;
        case Key::ClearEntry:
            clearEntry();
            break;
        case Key::Backspace:
            backspace();
            break;
        case Key::Negate:
            negate();
            break;
        case Key::Percent:
            percent();
            break;
        case Key::SquareRoot:
            squareRoot();
            break;
        default:
            break;
    }
}

void CalculatorEngine::clearAll() {
    *this = CalculatorEngine();
}

void CalculatorEngine::typeDigit(int digit) {
    if (m_error)
        clearAll();
    const QChar character(QLatin1Char(static_cast<char>('0' + digit)));
    // A fresh entry replaces the display, and a lone 0 or -0 is replaced with its sign kept, so
    // "0007" shows 7. Once kMaxDigits digits are shown, further digits are dropped.
    if (m_startNew) {
        m_display = character;
        m_startNew = false;
    } else if (m_display == QLatin1String("0")) {
        m_display = character;
    } else if (m_display == QLatin1String("-0")) {
        m_display = QLatin1Char('-') + character;
    } else if (typedDigits() < kMaxDigits) {
        m_display += character;
    }
    m_operandGiven = true;
}

void CalculatorEngine::typePoint() {
    if (m_error)
        clearAll();
    if (m_startNew) {
        m_display = QStringLiteral("0.");
        m_startNew = false;
    } else if (!m_display.contains(QLatin1Char('.')) && typedDigits() < kMaxDigits) {
        m_display += QLatin1Char('.');
    }
    m_operandGiven = true;
}

void CalculatorEngine::chooseOperation(Operation operation) {
    if (m_error)
        return;
    // With an operator pending and a new operand typed, the pending operation runs first: "2 + 3
    // ×" computes 5 and keeps it as the new first operand. A failure leaves the error shown and
    // the new operator unchosen.
    if (m_pending != Operation::None && m_operandGiven) {
        double result = 0.0;
        if (!apply(m_pending, m_accumulator, displayedValue(), result) || !showValue(result))
            return;
        m_accumulator = result;
    } else if (m_pending == Operation::None) {
        m_accumulator = displayedValue();
    }
    // Two operators in a row: the second one replaces the first.
    m_pending = operation;
    m_operandGiven = false;
    m_startNew = true;
}

void CalculatorEngine::finish() {
    if (m_error)
        return;
    const double shown = displayedValue();
    double result = shown;
    // The second operand is kept in m_lastOperand so that a later = repeats it: "10 − 2 = = ="
    // shows 8, then 6, then 4.
    if (m_pending != Operation::None) {
        // "2 + =" adds the shown number to itself, as pocket calculators do.
        m_lastOperation = m_pending;
        m_lastOperand = shown;
        m_pending = Operation::None;
        if (!apply(m_lastOperation, m_accumulator, shown, result))
            return;
    } else if (m_lastOperation != Operation::None) {
        if (!apply(m_lastOperation, shown, m_lastOperand, result))
            return;
    }
    if (!showValue(result))
        return;
    m_accumulator = result;
    m_operandGiven = false;
    m_startNew = true;
}

void CalculatorEngine::clearEntry() {
    if (m_error) {
        clearAll();
        return;
    }
    m_display = QStringLiteral("0");
    // CE keeps the pending operator and counts the zeroed entry as given, so "5 + 3 CE 2 =" gives
    // 7.
    m_startNew = true;
    m_operandGiven = true;
}

void CalculatorEngine::backspace() {
    if (m_error) {
        clearAll();
        return;
    }
    // Results are not edited, only what is being typed.
    if (m_startNew)
        return;
    m_display.chop(1);
    // An empty display, a lone minus sign or a -0 left by the deletion all fall back to 0.
    if (m_display.isEmpty() || m_display == QLatin1String("-") || m_display == QLatin1String("-0"))
        m_display = QStringLiteral("0");
}

void CalculatorEngine::negate() {
    if (m_error)
        return;
    if (m_startNew) {
        showValue(-displayedValue());
    } else if (m_display.startsWith(QLatin1Char('-'))) {
        m_display.remove(0, 1);
    } else if (m_display != QLatin1String("0")) {
        m_display.prepend(QLatin1Char('-'));
    }
    m_operandGiven = true;
}

void CalculatorEngine::percent() {
    if (m_error)
        return;
    const double shown = displayedValue();
    // "200 + 10 %" adds ten percent of 200; "50 × 10 %" multiplies by 0.1.
    const bool ofFirstOperand = m_pending == Operation::Add || m_pending == Operation::Subtract;
    const double value = ofFirstOperand ? m_accumulator * shown / 100.0 : shown / 100.0;
    // Neither branch runs the pending operation; the percentage only replaces the entry as the
    // second operand, so "80 − 25 %" shows 20 and = then gives 60.
    if (!showValue(value))
        return;
    m_startNew = true;
    m_operandGiven = true;
}

void CalculatorEngine::squareRoot() {
    if (m_error)
        return;
    const double shown = displayedValue();
    // This is checked before std::sqrt, which would give NaN for a negative input.
    if (shown < 0.0) {
        showError(QStringLiteral("无效输入"));
        return;
    }
    if (!showValue(std::sqrt(shown)))
        return;
    m_startNew = true;
    m_operandGiven = true;
}

bool CalculatorEngine::showValue(double value) {
    if (!std::isfinite(value)) {
        showError(QStringLiteral("溢出"));
        return false;
    }
    m_display = formatNumber(value);
    return true;
}

void CalculatorEngine::showError(const QString& message) {
    m_display = message;
    m_error = true;
    m_pending = Operation::None;
    m_lastOperation = Operation::None;
    m_startNew = true;
}

bool CalculatorEngine::apply(Operation operation, double left, double right, double& result) {
    switch (operation) {
        case Operation::Add:
            result = left + right;
            break;
        case Operation::Subtract:
            result = left - right;
            break;
        case Operation::Multiply:
            result = left * right;
            break;
        case Operation::Divide:
            // The exact comparison with zero comes before dividing, so 0 ÷ 0 also gives the
            // division message rather than NaN.
            if (right == 0.0) {
                showError(QStringLiteral("不能除以零"));
                return false;
            }
            result = left / right;
            break;
        case Operation::None:
            result = right;
            break;
    }
    return true;
}

int CalculatorEngine::typedDigits() const {
    // Only digits are counted, so a sign or a point does not count toward kMaxDigits.
    int digits = 0;
    for (const QChar c : m_display) {
        if (c.isDigit())
            ++digits;
    }
    return digits;
}
