#pragma once

#include "examroom/ExamPaper.h"

#include <QDialog>
#include <QHash>
#include <QRandomGenerator>
#include <array>

class Bank;
class BrowserPage;
class PictureButton;
class Prompts;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

// The exam room: one paper entry at a time, moves under the section guard, the answer grid,
// the progress display and the countdown; after hand-in, the result and the review of
// every entry.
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

    void move(Target target, const QString& caption = QString());
    void handIn();
    void review(const QString& tid);
    void gridClick(const QString& caption);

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
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    void fillScreen();
    void startOfPaper();
    void buildGrid(const std::array<int, 4>& counts);
    void showEntry(const ExamPaper::Entry& entry, bool withPicture, bool startOfPaper = false,
                   bool review = false);
    void moveSteps(Target target, const QString& caption);
    void updateProgress(bool moveByButton);
    void storeCurrent();
    void paintCell(const QString& tid, const QColor& colour);
    void paintCurrent() { paintCell(m_current, Qt::red); }
    void tick();
    void setKeys(bool on);
    void answerKey(QChar letter);

    Bank& m_bank;
    Prompts& m_prompts;
    Settings m_settings;
    QRandomGenerator m_random;
    ExamPaper m_paper;
    QString m_current;
    bool m_ready = false;
    bool m_started = false;
    bool m_keysStarted = false;
    bool m_keysOn = false;
    bool m_handedIn = false;  // only once grading has succeeded
    bool m_moving = false;
    bool m_fillQueued = false;  // a move is under way: its page is not on screen yet
    QChar m_pendingLetter;      // a letter pressed during a move, for the entry it shows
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
