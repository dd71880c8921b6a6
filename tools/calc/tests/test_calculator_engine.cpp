/*
 * Tests CalculatorEngine through press() alone. A table of key sequences, written in a short text
 * notation, is typed into a fresh engine row by row, and the final display is compared with the
 * expected text. Separate slots check the pending expression and leaving the error state.
 */
#include "CalculatorEngine.h"

#include <QTest>

using Key = CalculatorEngine::Key;

namespace {
// Types a key sequence written as text: digits and ". + - * / = %" stand for themselves,
// C is "C", E is "CE", < is "←", n is "±", r is "√"; spaces only make the rows readable.
void typeSequence(CalculatorEngine& engine, const QString& keys) {
    for (const QChar c : keys) {
        if (c.isDigit()) {
            engine.press(CalculatorEngine::digitKey(c.digitValue()));
            continue;
        }
        switch (c.unicode()) {
            case ' ':
                break;
            case '.':
                engine.press(Key::Point);
                break;
            case '+':
                engine.press(Key::Add);
                break;
            case '-':
                engine.press(Key::Subtract);
                break;
            case '*':
                engine.press(Key::Multiply);
                break;
            case '/':
                engine.press(Key::Divide);
                break;
            case '=':
                engine.press(Key::Equals);
                break;
            case '%':
                engine.press(Key::Percent);
                break;
            case 'C':
                engine.press(Key::Clear);
                break;
            case 'E':
                engine.press(Key::ClearEntry);
                break;
            case '<':
                engine.press(Key::Backspace);
                break;
            case 'n':
                engine.press(Key::Negate);
                break;
            case 'r':
                engine.press(Key::SquareRoot);
                break;
            default:
                // A character outside the notation fails the test, so a typo in a row is not
                // silently skipped.
                QFAIL(qPrintable(QStringLiteral("unknown key '%1' in the table").arg(c)));
        }
    }
}
}  // namespace

class TestCalculatorEngine : public QObject {
    Q_OBJECT
private slots:
    void startsAtZero();
    void keySequences_data();
    void keySequences();
    void pendingExpression();
    void errorState();
};

void TestCalculatorEngine::startsAtZero() {
    CalculatorEngine engine;
    QCOMPARE(engine.display(), QStringLiteral("0"));
    QCOMPARE(engine.pendingExpression(), QString());
    QVERIFY(!engine.hasError());
}

void TestCalculatorEngine::keySequences_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("display");

    // Typing.
    QTest::newRow("digits") << "123"
                            << "123";
    QTest::newRow("leading zeros collapse") << "0007"
                                            << "7";
    QTest::newRow("decimal point") << "3.25"
                                   << "3.25";
    QTest::newRow("point first") << ".5"
                                 << "0.5";
    QTest::newRow("second point ignored") << "1.2.3"
                                          << "1.23";
    QTest::newRow("trailing zeros kept while typing") << "2.50"
                                                      << "2.50";
    // The seventeenth digit, 7, is dropped once sixteen digits are shown.
    QTest::newRow("sixteen digits at most") << "12345678901234567"
                                            << "1234567890123456";

    // The four operations.
    QTest::newRow("add") << "12+30="
                         << "42";
    QTest::newRow("subtract") << "5-8="
                              << "-3";
    QTest::newRow("multiply") << "7*6="
                              << "42";
    QTest::newRow("divide") << "1/4="
                            << "0.25";
    // 0.1 + 0.2 is 0.30000000000000004 in binary floating point; fifteen significant digits round
    // it to 0.3.
    QTest::newRow("decimal rounding hidden") << ".1+.2="
                                             << "0.3";
    // Fifteen significant digits give fifteen 3s after the point.
    QTest::newRow("one third") << "1/3="
                               << "0.333333333333333";
    // The exact product 9999999800000001 has sixteen digits, more than the fifteen shown, so it
    // switches to exponent form with its trailing zeros dropped.
    QTest::newRow("large result") << "99999999*99999999="
                                  << "9.9999998e+15";

    // Immediate execution.
    QTest::newRow("chain shows running total") << "2+3*"
                                               << "5";
    // Evaluated left to right, not by precedence: 2 + 3 gives 5 at ×, then 5 × 4 = 20.
    QTest::newRow("chain left to right") << "2+3*4="
                                         << "20";
    // The × replaces the + because no operand was typed between them.
    QTest::newRow("operator replaced") << "2+*3="
                                       << "6";
    QTest::newRow("second operand shown while typing") << "2+34"
                                                       << "34";
    // The second = repeats + 3 on the result, so the display goes from 5 to 8.
    QTest::newRow("equals repeats") << "2+3=="
                                    << "8";
    QTest::newRow("equals repeats subtraction") << "10-2==="
                                                << "4";
    // With no second operand typed, = also takes the displayed 4 as the right operand.
    QTest::newRow("operand taken from display") << "4*="
                                                << "16";
    QTest::newRow("equals alone") << "3.="
                                  << "3";
    QTest::newRow("new number after result") << "2+3=7"
                                             << "7";
    QTest::newRow("result continues") << "2+3=*2="
                                      << "10";

    // Editing keys.
    QTest::newRow("backspace") << "123<"
                               << "12";
    QTest::newRow("backspace to zero") << "5<"
                                       << "0";
    QTest::newRow("backspace over point") << "1.5<<"
                                          << "1";
    // Backspace is ignored on a result, since m_startNew is set.
    QTest::newRow("backspace leaves results") << "2+3=<"
                                              << "5";
    // CE zeroes only the 3; the pending + survives, and 5 + 2 gives 7.
    QTest::newRow("clear entry keeps operation") << "5+3E2="
                                                 << "7";
    QTest::newRow("clear everything") << "5+3C"
                                      << "0";
    QTest::newRow("clear then new sum") << "5+3C1+1="
                                        << "2";

    // Sign, percent, square root.
    QTest::newRow("negate entry") << "12n"
                                  << "-12";
    QTest::newRow("negate twice") << "12nn"
                                  << "12";
    QTest::newRow("negate zero stays zero") << "n"
                                            << "0";
    // Negating while typing only prefixes the sign, so the next digit extends -1 to -12.
    QTest::newRow("negate then type") << "1n2"
                                      << "-12";
    QTest::newRow("negate result") << "2+3=n"
                                   << "-5";
    // 5 − (−2) = 7: the negated entry is still the second operand.
    QTest::newRow("negated operand") << "5-2n="
                                     << "7";
    QTest::newRow("percent alone") << "50%"
                                   << "0.5";
    // With + or − pending, the percentage is taken of the first operand: 10 % of 200 is 20, and
    // 200 + 20 = 220.
    QTest::newRow("percent of first operand") << "200+10%="
                                              << "220";
    QTest::newRow("percent discount") << "80-25%="
                                      << "60";
    // With × or ÷ pending, it is a plain factor: 10 % is 0.1, and 50 × 0.1 = 5.
    QTest::newRow("percent as factor") << "50*10%="
                                       << "5";
    QTest::newRow("square root") << "81r"
                                 << "9";
    // The root is 1.41421356237310 to fifteen significant digits, and the 'g' form drops its
    // trailing zero.
    QTest::newRow("square root of two") << "2r"
                                        << "1.4142135623731";
    // √16 gives 4 as the second operand, so 9 + 4 = 13.
    QTest::newRow("square root as operand") << "9+16r="
                                            << "13";

    // Errors.
    QTest::newRow("division by zero") << "5/0="
                                      << "不能除以零";
    QTest::newRow("division by zero in a chain") << "5/0+"
                                                 << "不能除以零";
    QTest::newRow("zero by zero") << "0/0="
                                  << "不能除以零";
    QTest::newRow("root of a negative number") << "4nr"
                                               << "无效输入";
    // After the error, + is ignored, 3 resets the engine, and = with nothing pending shows 3.
    QTest::newRow("operators ignored after an error") << "5/0=+3="
                                                      << "3";
    QTest::newRow("digit starts afresh") << "5/0=7"
                                         << "7";
    QTest::newRow("clear after error") << "5/0=C"
                                       << "0";
    QTest::newRow("clear entry after error") << "5/0=E"
                                             << "0";
    // Each *= squares the display. About 1e16 becomes 1e32, 1e64, 1e128, 1e256 and then 1e512,
    // which is beyond the range of double and so gives the overflow message.
    QTest::newRow("overflow") << "9999999999999999*=*=*=*=*="
                              << "溢出";
}

void TestCalculatorEngine::keySequences() {
    QFETCH(QString, keys);
    QFETCH(QString, display);
    CalculatorEngine engine;
    typeSequence(engine, keys);
    QCOMPARE(engine.display(), display);
}

void TestCalculatorEngine::pendingExpression() {
    CalculatorEngine engine;
    typeSequence(engine, QStringLiteral("12+"));
    QCOMPARE(engine.pendingExpression(), QStringLiteral("12 +"));
    typeSequence(engine, QStringLiteral("3*"));
    // The label shows the accumulated first operand, not what was typed, so after 3 × it reads 15
    // ×.
    QCOMPARE(engine.pendingExpression(), QStringLiteral("15 ×"));
    typeSequence(engine, QStringLiteral("2="));
    QCOMPARE(engine.pendingExpression(), QString());
    QCOMPARE(engine.display(), QStringLiteral("30"));
}

void TestCalculatorEngine::errorState() {
    CalculatorEngine engine;
    typeSequence(engine, QStringLiteral("1/0="));
    QVERIFY(engine.hasError());
    // The error clears the pending operation, so no expression is shown; a digit then leaves the
    // error state.
    QCOMPARE(engine.pendingExpression(), QString());
    typeSequence(engine, QStringLiteral("4"));
    QVERIFY(!engine.hasError());
}

QTEST_APPLESS_MAIN(TestCalculatorEngine)
#include "test_calculator_engine.moc"
