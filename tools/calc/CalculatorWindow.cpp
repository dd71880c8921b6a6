/*
 * Builds the calculator's widget: a label for the pending expression, a read-only line edit for
 * the display and a grid of buttons, each tied to one CalculatorEngine key. Mouse clicks and
 * keyboard input both end in press(), which forwards the key to the engine and then calls
 * refresh() to copy the engine's display and pending expression into the two widgets. None of
 * these widgets takes the focus, so key presses go to the window's keyPressEvent.
 */
#include "CalculatorWindow.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using Key = CalculatorEngine::Key;

namespace {
// Keys typed as characters; Enter, Backspace, Escape and Delete are handled by key code.
bool keyForText(const QString& text, Key& key) {
    // Empty text, as from modifier or arrow keys, and text longer than one character map to no
    // key.
    if (text.size() != 1)
        return false;
    const QChar c = text.at(0);
    // isDigit also accepts digits of other scripts; the < 128 test rejects them, so only ASCII 0–9
    // reach digitValue.
    if (c.isDigit() && c.unicode() < 128) {
        key = CalculatorEngine::digitKey(c.digitValue());
        return true;
    }
    switch (c.unicode()) {
        // A comma gives the point too, and x or X also multiplies.
        case '.':
        case ',':
            key = Key::Point;
            return true;
        case '+':
            key = Key::Add;
            return true;
        case '-':
            key = Key::Subtract;
            return true;
        case '*':
        case 'x':
        case 'X':
            key = Key::Multiply;
            return true;
        case '/':
            key = Key::Divide;
            return true;
        case '=':
            key = Key::Equals;
            return true;
        case '%':
            key = Key::Percent;
            return true;
        case 'r':
        case 'R':
            key = Key::SquareRoot;
            return true;
        default:
            return false;
    }
}
}  // namespace

CalculatorWindow::CalculatorWindow(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("计算器"));
    setStyleSheet(QStringLiteral(
        "CalculatorWindow { background: #eef5f7; }"
        "QLineEdit { background: white; border: 1px solid #9cc7cc; border-radius: 3px;"
        " font-size: 22px; padding: 2px 6px; }"
        "QLabel { color: #00565c; }"
        "QPushButton { background: white; border: 1px solid #9cc7cc; border-radius: 3px;"
        " font-size: 15px; min-width: 46px; min-height: 34px; }"
        "QPushButton:hover { background: #dff0f2; }"
        "QPushButton:pressed { background: #b8dde1; }"
        "QPushButton[role=\"operator\"] { color: #00565c; font-weight: bold; }"
        "QPushButton[role=\"command\"] { color: #b03a2e; }"
        "QPushButton[role=\"equals\"] { background: #00868f; color: white;"
        " border-color: #00868f; font-weight: bold; }"));

    m_expression = new QLabel(this);
    m_expression->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_expression->setMinimumHeight(18);
    m_display = new QLineEdit(this);
    m_display->setReadOnly(true);
    m_display->setAlignment(Qt::AlignRight);
    m_display->setFocusPolicy(Qt::NoFocus);

    m_keypad = new QGridLayout;
    m_keypad->setSpacing(5);
    // The role property is what the stylesheet's [role=...] selectors match.
    auto command = [](QPushButton* button) { button->setProperty("role", "command"); };
    auto operation = [](QPushButton* button) { button->setProperty("role", "operator"); };

    command(addButton(QStringLiteral("←"), Key::Backspace, 0, 0, 1, 2));
    command(addButton(QStringLiteral("CE"), Key::ClearEntry, 0, 2));
    command(addButton(QStringLiteral("C"), Key::Clear, 0, 3, 1, 2));
    // Indexed by digit: 7–9 sit on row 1, 4–6 on row 2, 1–3 on row 3 and 0 in the middle of row 4,
    // all within columns 0–2.
    const int digitRows[] = {4, 3, 3, 3, 2, 2, 2, 1, 1, 1};
    const int digitColumns[] = {1, 0, 1, 2, 0, 1, 2, 0, 1, 2};
    for (int digit = 0; digit <= 9; ++digit)
        addButton(QString::number(digit), CalculatorEngine::digitKey(digit), digitRows[digit],
                  digitColumns[digit]);
    addButton(QStringLiteral("±"), Key::Negate, 4, 0);
    addButton(QStringLiteral("."), Key::Point, 4, 2);
    operation(addButton(QStringLiteral("÷"), Key::Divide, 1, 3));
    operation(addButton(QStringLiteral("×"), Key::Multiply, 2, 3));
    operation(addButton(QStringLiteral("−"), Key::Subtract, 3, 3));
    operation(addButton(QStringLiteral("+"), Key::Add, 4, 3));
    operation(addButton(QStringLiteral("√"), Key::SquareRoot, 1, 4));
    operation(addButton(QStringLiteral("%"), Key::Percent, 2, 4));
    // Spans rows 3 and 4 of column 4.
    addButton(QStringLiteral("="), Key::Equals, 3, 4, 2, 1)->setProperty("role", "equals");

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 8, 10, 10);
    layout->setSpacing(4);
    layout->addWidget(m_expression);
    layout->addWidget(m_display);
    layout->addSpacing(4);
    layout->addLayout(m_keypad);
    // SetFixedSize fixes the window at the layout's size hint, so it cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Fills the display with the engine's initial 0.
    refresh();
}

QPushButton* CalculatorWindow::addButton(const QString& text, Key key, int row, int column,
                                         int rowSpan, int columnSpan) {
    auto* button = new QPushButton(text, this);
    // Buttons never take the focus, so Enter always means "=" and not "click again".
    button->setFocusPolicy(Qt::NoFocus);
    // Let "=" fill both rows it spans.
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The key is captured by value, so each button keeps its own key.
    connect(button, &QPushButton::clicked, this, [this, key] { press(key); });
    m_keypad->addWidget(button, row, column, rowSpan, columnSpan);
    // Keyed by the engine key's int value, the same value that keyPressEvent looks up.
    m_buttons.insert(static_cast<int>(key), button);
    return button;
}

void CalculatorWindow::keyPressEvent(QKeyEvent* event) {
    // Equals is only a placeholder: each branch below sets key, and the default branch clears
    // known when it finds no key.
    Key key = Key::Equals;
    bool known = true;
    switch (event->key()) {
        case Qt::Key_Enter:
        case Qt::Key_Return:
            key = Key::Equals;
            break;
        case Qt::Key_Backspace:
            key = Key::Backspace;
            break;
        case Qt::Key_Escape:
            key = Key::Clear;
            break;
        case Qt::Key_Delete:
            key = Key::ClearEntry;
            break;
        default:
            // The character comes from the event's text, so it follows the keyboard layout, and
            // keypad and main-row digits behave alike.
            known = keyForText(event->text(), key);
            break;
    }
    if (!known) {
        // Keys the calculator does not know go to the base class, which ignores them so that the
        // parent can receive them.
        QWidget::keyPressEvent(event);
        return;
    }
    // Light the matching button briefly, so typing looks like pressing.
    if (QPushButton* button = m_buttons.value(static_cast<int>(key))) {
        button->setDown(true);
        // The button is the timer's context object, so the release is dropped if the button is
        // destroyed first.
        QTimer::singleShot(120, button, [button] { button->setDown(false); });
    }
    press(key);
}

void CalculatorWindow::press(Key key) {
    m_engine.press(key);
    refresh();
}

void CalculatorWindow::refresh() {
    m_display->setText(m_engine.display());
    m_expression->setText(m_engine.pendingExpression());
}
