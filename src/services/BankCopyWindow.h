#pragma once

#include <QDialog>

class Bank;
class Prompts;
class QLineEdit;
class QPushButton;

// The backup window (copy the question bank out to a file the candidate names) and the
// restore window (copy such a file back). Both share one small layout; created once and
// reused, they keep the last chosen path.
class BankCopyWindow : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Backup, Restore };

    BankCopyWindow(Mode mode, Bank& bank, Prompts& prompts, QWidget* parent = nullptr);

    QLineEdit* pathBox() const { return m_path; }
    QString acceptedPath() const { return m_accepted; }

    void choose();   // "..."
    void confirm();  // "确定"

signals:
    // A restore replaced the bank: whatever shows it must read it again.
    void bankRestored();

protected:
    void showEvent(QShowEvent* event) override;

private:
    Mode m_mode;
    Bank& m_bank;
    Prompts& m_prompts;
    QLineEdit* m_path = nullptr;
    QPushButton* m_browse = nullptr;
    QPushButton* m_ok = nullptr;
    QString m_accepted;  // the file last accepted through "..."
};
