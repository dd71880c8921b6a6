#pragma once

#include "examroom/ExamRoomWindow.h"
#include "examroom/ExamScreen.h"

#include <QList>

class Bank;
class PictureButton;
class Prompts;
class QLabel;

// The confirmation screen: the candidate's (fixed sample) details and the start button,
// which opens a new exam-room window.
class ConfirmScreen : public ExamScreen {
    Q_OBJECT
public:
    ConfirmScreen(Bank& bank, Prompts& prompts, QWidget* parent = nullptr);

    // How the next exam-room windows run (tests shorten the pauses and fix the seed).
    void setRoomSettings(const ExamRoomWindow::Settings& settings) { m_settings = settings; }
    PictureButton* startButton() const { return m_start; }
    PictureButton* againButton() const { return m_again; }
    ExamRoomWindow* room() const { return m_room; }

    void start();

signals:
    void roomOpened(ExamRoomWindow* room);

protected:
    void place(int c) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Bank& m_bank;
    Prompts& m_prompts;
    ExamRoomWindow::Settings m_settings;
    ExamRoomWindow* m_room = nullptr;
    QLabel* m_title;
    QLabel* m_seat;
    QLabel* m_instructions;
    QLabel* m_panel;
    QList<QLabel*> m_details;
    PictureButton* m_again;
    PictureButton* m_start;
};
