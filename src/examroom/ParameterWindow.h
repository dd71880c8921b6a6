#pragma once

#include <QDialog>
#include <QMargins>
#include <QPoint>
#include <array>

class Bank;
class Prompts;
class QLineEdit;

// The parameters window: how many questions of each type the next paper holds, and the
// way on to the exam room ("进 入").
class ParameterWindow : public QDialog {
    Q_OBJECT
public:
    ParameterWindow(Bank& bank, Prompts& prompts, QWidget* parent = nullptr);

    bool proceed() const { return m_proceed; }
    QLineEdit* field(int index) const { return m_fields.at(index); }

    void load();   // on every show
    void store();  // "确 定"

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Puts the window's outer edge, frame and all, at m_corner.
    void placeByFrame();

    Bank& m_bank;
    Prompts& m_prompts;
    std::array<QLineEdit*, 4> m_fields{};
    bool m_proceed = false;
    QPoint m_corner;   // where the outer top-left corner belongs
    QMargins m_frame;  // the window manager's frame, as last seen
};
