#pragma once

#include "services/FeedbackReport.h"

#include <QStringList>
#include <QWidget>
#include <array>

class BrowserPage;
class FeedbackDelivery;
class FeedbackSender;
class WaitDialog;
class Prompts;
class QCheckBox;
class QPlainTextEdit;
class QPushButton;

// The error feedback window: a preview of the reported question, ten reasons to tick, a
// remark, and the button that sends the report to the maker. Shown without blocking the
// main window; reused for every report.
class FeedbackWindow : public QWidget {
    Q_OBJECT
public:
    FeedbackWindow(Prompts& prompts, FeedbackSender& sender, QWidget* parent = nullptr);

    // Empties the window and loads a question into it; the caller shows it afterwards, so
    // the candidate never sees the previous report or a half-filled window.
    void load(const QString& subject, const QString& questionId, const QString& questionText,
              const QStringList& previewFragments);
    // Centres the window on the screen and shows it.
    void present();

    bool loaded() const { return m_loaded; }
    QString questionId() const { return m_report.questionId; }
    BrowserPage* preview() const { return m_preview; }
    QCheckBox* reason(int index) const { return m_reasons.at(index); }
    QPlainTextEdit* remark() const { return m_remark; }
    QPushButton* sendButton() const { return m_send; }

    // Sends the report ("确 定"). The window stays usable meanwhile; a box over it shows
    // the wait and can cancel it.
    void send();
    FeedbackDelivery* delivery() const { return m_delivery; }

private:
    void clear();
    void sent(bool stored, const QString& failure);

    Prompts& m_prompts;
    FeedbackSender& m_sender;
    FeedbackReport m_report;
    bool m_loaded = false;
    BrowserPage* m_preview = nullptr;
    std::array<QCheckBox*, FeedbackReport::kReasons> m_reasons{};
    QPlainTextEdit* m_remark = nullptr;
    QPushButton* m_send = nullptr;
    FeedbackDelivery* m_delivery;
    WaitDialog* m_wait = nullptr;
};
