/*
 * Checks the calculator window's wiring through its widgets. `title` confirms the window title and
 * that every operator button exists. `keyboard` types key sequences at the shown window and reads
 * the `QLineEdit` display and the first `QLabel`, which shows the pending expression. `buttons`
 * clicks buttons found by their caption and checks the display. Widgets are found with `findChild`
 * and `findChildren`, so each test assumes the first `QLineEdit` and `QLabel` are the display and
 * the expression line.
 */
#include "CalculatorWindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// The window's own part: buttons and the keyboard reach the engine and the display follows.
class TestCalculatorWindow : public QObject {
    Q_OBJECT
private slots:
    void title();
    void keyboard();
    void buttons();

private:
    static QPushButton* button(CalculatorWindow& window, const QString& text);
};

// Returns the first push button whose caption matches exactly, or nullptr. `title` checks the
// result with `QVERIFY2`; `buttons` passes it straight to `mouseClick`.
QPushButton* TestCalculatorWindow::button(CalculatorWindow& window, const QString& text) {
    const QList<QPushButton*> buttons = window.findChildren<QPushButton*>();
    for (QPushButton* candidate : buttons) {
        if (candidate->text() == text)
            return candidate;
    }
    return nullptr;
}

void TestCalculatorWindow::title() {
    CalculatorWindow window;
    QCOMPARE(window.windowTitle(), QStringLiteral("计算器"));
    // The glyphs are UTF-8 byte strings, hence `fromUtf8`. The failure message names the missing
    // caption.
    for (const char* text : {"←", "CE", "C", "±", ".", "÷", "×", "−", "+", "=", "%", "√"})
        QVERIFY2(button(window, QString::fromUtf8(text)), text);
}

void TestCalculatorWindow::keyboard() {
    CalculatorWindow window;
    window.show();
    // Keys are sent only after the window is exposed; the test fails here if exposure never comes.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* display = window.findChild<QLineEdit*>();
    QVERIFY(display);

    QTest::keyClicks(&window, QStringLiteral("12+30"));
    // While the second operand 30 is being typed, the label holds the first operand and its
    // operator.
    QCOMPARE(window.findChild<QLabel*>()->text(), QStringLiteral("12 +"));
    QTest::keyClick(&window, Qt::Key_Return);
    // Return evaluates 12 + 30 = 42.
    QCOMPARE(display->text(), QStringLiteral("42"));

    QTest::keyClicks(&window, QStringLiteral("7/0"));
    // Enter is accepted as an alternative to Return.
    QTest::keyClick(&window, Qt::Key_Enter);
    QCOMPARE(display->text(), QStringLiteral("不能除以零"));
    QTest::keyClick(&window, Qt::Key_Escape);
    // Escape clears the error state back to 0.
    QCOMPARE(display->text(), QStringLiteral("0"));

    QTest::keyClicks(&window, QStringLiteral("123"));
    // Backspace drops the last digit: 123 becomes 12.
    QTest::keyClick(&window, Qt::Key_Backspace);
    QCOMPARE(display->text(), QStringLiteral("12"));
    // Operator and equals also work from typed characters: 12 × 3 = 36.
    QTest::keyClicks(&window, QStringLiteral("*3="));
    QCOMPARE(display->text(), QStringLiteral("36"));
}

void TestCalculatorWindow::buttons() {
    CalculatorWindow window;
    auto* display = window.findChild<QLineEdit*>();
    // √ applies to the current operand, 16, giving 4; then 9 + 4 = 13.
    for (const char* text : {"9", "+", "1", "6", "√", "="})
        QTest::mouseClick(button(window, QString::fromUtf8(text)), Qt::LeftButton);
    QCOMPARE(display->text(), QStringLiteral("13"));
    QTest::mouseClick(button(window, QStringLiteral("C")), Qt::LeftButton);
    QCOMPARE(display->text(), QStringLiteral("0"));
}

QTEST_MAIN(TestCalculatorWindow)
#include "test_calculator_window.moc"
