#pragma once

#include "core/CommandQueue.h"
#include "examroom/ExamPaper.h"
#include "ui/TabCycle.h"

#include <QDialog>
#include <QHash>
#include <QRandomGenerator>
#include <QSet>
#include <array>
#include <functional>

class Bank;
class BrowserPage;
class DrawingNotice;
class PictureButton;
class Prompts;
class QKeyEvent;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

// The exam room: one paper entry at a time, moves under the section guard, the answer grid,
// the progress display and the countdown; after hand-in, the result and the review of
// every entry.
//
// The candidate's inputs (moves, grid cells, letters, the hand-in) are carried out one at a
// time in the order they were made. The answers of the entry on display live in the paper
// (ExamPaper's marks); the page shows them, and a move stores them from there.
class ExamRoomWindow : public QDialog {
    Q_OBJECT
public:
    struct Settings {
        quint32 seed = 0;  // 0: a new seed for every paper
        int minuteMs = 60000;
        int drawingPauseMs = 500;
    };
    enum class Target { Next, Previous, Cell };

    ExamRoomWindow(Bank& bank, Prompts& prompts, const Settings& settings,
                   QWidget* parent = nullptr);
    ~ExamRoomWindow() override;

    // Inputs, each queued behind the ones before it.
    void move(Target target, const QString& caption = QString());
    void handIn();
    void review(const QString& tid);
    void gridClick(const QString& caption);
    // An input is under way or waiting.
    bool busy() const { return m_commands->busy(); }

    QString currentTid() const { return m_current; }
    bool handedIn() const { return m_handedIn; }
    bool paperReady() const { return m_ready; }
    int minutesLeft() const { return m_minutesLeft; }
    QString minutes() const;
    QString answeredText() const;
    QString totalText() const;
    int progress() const;
    QPushButton* cell(const QString& name) const { return m_cells.value(name); }
    QStringList cellNames() const { return m_cellOrder; }
    PictureButton* button(const QString& caption) const;
    BrowserPage* page() const { return m_page; }
    QWidget* nextButton() const;
    // Shown once the paper is handed in.
    QPushButton* statisticsButton() const { return m_statistics; }

signals:
    void paperShown();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void buildLayout();
    void startOfPaper();
    void drawPaper(DrawingNotice* notice);
    void buildGrid(const std::array<int, 4>& counts);
    void orderTabStops();
    // Puts the entry on the page; `shown` runs once it is there. False (the candidate was
    // told) when its page could not be made.
    bool showEntry(const ExamPaper::Entry& entry, bool withPicture, bool startOfPaper, bool review,
                   std::function<void()> shown);
    void pageInputs(int token, const PageInputs& states);
    void moveNow(Target target, const QString& caption, CommandQueue::Done done);
    void moveSteps(Target target, const QString& caption, CommandQueue::Done done);
    void handInNow();
    void updateProgress(bool moveByButton);
    void storeCurrent();
    void paintCell(const QString& tid, const QColor& colour);
    void paintCurrent() { paintCell(m_current, Qt::red); }
    void tick();
    void answerKey(QChar letter);
    void replayKey(QKeyEvent& key);

    Bank& m_bank;
    Prompts& m_prompts;
    Settings m_settings;
    QRandomGenerator m_random;
    ExamPaper m_paper;
    CommandQueue* m_commands;
    TabCycle m_tabs;  // the page, the grid in paper order, the buttons
    QString m_current;
    bool m_ready = false;
    bool m_started = false;
    bool m_keysOn = false;     // letters answer: the paper is on display and not handed in
    bool m_handedIn = false;   // only once grading has succeeded
    bool m_leaving = false;    // a move has stored the entry on display and shows the next
    bool m_replaying = false;  // a held key is being delivered at its turn
    QSet<int> m_heldKeys;      // keys whose press waited: their release waits too
    int m_lastToken = 0;
    QHash<int, QString> m_tokenTids;         // the entry of each content put on the page
    static constexpr int kExamMinutes = 90;  // "考试总时间是90分钟"
    int m_minutesLeft = kExamMinutes;
    std::array<bool, 4> m_noticeShown{};

    BrowserPage* m_page = nullptr;
    QWidget* m_gridArea = nullptr;
    QHash<QString, QPushButton*> m_cells;
    QStringList m_cellOrder;
    QLabel* m_legendRight = nullptr;
    QLabel* m_legendWrong = nullptr;
    QLabel* m_minutes = nullptr;
    QPushButton* m_statistics = nullptr;
    QLabel* m_answered = nullptr;
    QLabel* m_total = nullptr;
    QProgressBar* m_progress = nullptr;
    QTimer* m_countdown = nullptr;
    PictureButton* m_previous = nullptr;
    PictureButton* m_next = nullptr;
    PictureButton* m_calculator = nullptr;
    PictureButton* m_handIn = nullptr;
};
