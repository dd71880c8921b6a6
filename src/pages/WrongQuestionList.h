#pragma once

#include <QDialog>
#include <QList>

class Bank;
class QTableWidget;

// The wrong-question list: every question of the wrong-question bank with a check box, and
// the buttons to tick all, invert the ticks and remove the ticked questions from the bank.
class WrongQuestionList : public QDialog {
    Q_OBJECT
public:
    explicit WrongQuestionList(Bank& bank, QWidget* parent = nullptr);

    // Fills the list afresh from the bank.
    void refill();
    void selectAll();
    void invert();
    void removeTicked();

    QTableWidget* list() const { return m_list; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    Bank& m_bank;
    QTableWidget* m_list = nullptr;
    QList<int> m_ids;  // the question of each row
};
