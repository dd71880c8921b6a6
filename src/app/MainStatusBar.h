#pragma once

#include "pages/ReadingPlace.h"

#include <QWidget>

class Bank;
class QLabel;
class QPushButton;

// The main window's status bar: the designed panels (question count, the service line, the
// date and time), then the links added beside them, moving none of them: 搜索试题, 学习统计,
// 今日复习（N） with the questions due for review today, and 上次学到：<chapter>, the way back
// to where the candidate stopped last time.
class MainStatusBar : public QWidget {
    Q_OBJECT
public:
    explicit MainStatusBar(QWidget* parent = nullptr);

    void setQuestionCount(const QString& count);
    void setDateTime(const QString& text);
    // The place the candidate stopped at last time, shown while `bank` still has that chapter.
    void setLastPlace(const ReadingPlace& place, const Bank& bank);
    const ReadingPlace& lastPlace() const { return m_lastPlace; }
    // Shows 上次学到 while the bank has the chapter, hides it once it has not; true when
    // it has.
    bool checkLastPlace(const Bank& bank);
    // The questions due for review today.
    void setReviewCount(int due);

    QPushButton* searchLink() const { return m_search; }
    QPushButton* statisticsLink() const { return m_statistics; }
    QPushButton* reviewLink() const { return m_review; }
    QPushButton* resumeLink() const { return m_resume; }

signals:
    void searchRequested();
    void statisticsRequested();
    void reviewRequested();
    void lastPlaceRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPushButton* addLink(const QString& text, const char* name, const QString& tip);

    QLabel* m_panels[3] = {};
    QPushButton* m_search;
    QPushButton* m_statistics;
    QPushButton* m_review;
    QPushButton* m_resume;
    ReadingPlace m_lastPlace;
};
