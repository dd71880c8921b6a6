#pragma once

#include "CalculatorEngine.h"

#include <QHash>
#include <QWidget>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// The calculator the candidate may use during the exam: a display and a compact keypad.
// Every button and its keyboard counterpart go through the same engine key.
class CalculatorWindow : public QWidget {
    Q_OBJECT
public:
    explicit CalculatorWindow(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPushButton* addButton(const QString& text, CalculatorEngine::Key key, int row, int column,
                           int rowSpan = 1, int columnSpan = 1);
    void press(CalculatorEngine::Key key);
    void refresh();

    CalculatorEngine m_engine;
    QHash<int, QPushButton*> m_buttons;  // by engine key, to light them on key presses
    QGridLayout* m_keypad = nullptr;
    QLabel* m_expression = nullptr;
    QLineEdit* m_display = nullptr;
};
