#pragma once

#include <QDialog>
#include <functional>

class Bank;
class BrowserPage;
class PictureButton;
class Prompts;
class QPushButton;

// The result of a page test: the score table per question type. A new window for every
// test; its page is filled once, a moment after the window has opened.
class ResultWindow : public QDialog {
    Q_OBJECT
public:
    ResultWindow(Bank& bank, Prompts& prompts, int fillDelayMs, QWidget* parent = nullptr);

    // Run after the table is on the page (the main window reveals its answers then).
    void setOnFilled(std::function<void()> onFilled) { m_onFilled = std::move(onFilled); }
    bool filled() const { return m_filled; }
    BrowserPage* page() const { return m_page; }
    PictureButton* closeButton() const { return m_close; }
    QPushButton* statisticsButton() const { return m_statistics; }

signals:
    void pageFilled();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fill();

    Bank& m_bank;
    Prompts& m_prompts;
    int m_fillDelayMs;
    bool m_fillStarted = false;
    bool m_filled = false;
    BrowserPage* m_page = nullptr;
    PictureButton* m_close = nullptr;
    QPushButton* m_statistics = nullptr;
    std::function<void()> m_onFilled;
};
