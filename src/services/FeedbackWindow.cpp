/*
 * Builds the fixed-size feedback window from absolutely placed widgets and carries one report at a
 * time through it. load cancels any delivery still under way, empties the form and fills the
 * preview and the report's question fields. send copies the ticked reasons and the remark into a
 * copy of that report and disables the button. It then shows a wait box whose cancel reaches
 * FeedbackDelivery, and starts delivery to the feedback server. FeedbackDelivery::finished comes
 * back to sent, which closes the wait box. On success it thanks the candidate and empties the
 * window; otherwise it keeps the entries and allows another try.
 */
#include "services/FeedbackWindow.h"

#include "services/FeedbackDelivery.h"
#include "services/FeedbackSender.h"
#include "services/ServiceAddresses.h"
#include "ui/BrowserPage.h"
#include "ui/Prompts.h"
#include "ui/WaitDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QWebEngineView>

namespace {
// The reasons, in the order of their columns in the feedback table.
const char* const kReasonLabels[FeedbackReport::kReasons] = {
    "试题图片不显示",   "试题不在考试大纲范围内", "试题不属于本学科",   "试题过于陈旧",
    "试题有错别字",     "解题思路与题干不符",     "解题思路图片不显示", "解题思路与答案相互矛盾",
    "解题思路有错别字", "试题与其他试题重复"};
// These are the y positions of the five check-box rows. Reason i goes to row i % 5, the first five
// in the left column at x 21 and the rest at x 259; for example, reason 7 sits at (259, 370).
const int kRows[] = {322, 346, 370, 393, 416};
}  // namespace

FeedbackWindow::FeedbackWindow(Prompts& prompts, FeedbackSender& sender, QWidget* parent)
    // A dialog of the main window (not modal), so that the window manager keeps it above
    // the main window while the candidate writes the report.
    : QWidget(parent, Qt::Dialog | Qt::WindowCloseButtonHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      m_prompts(prompts),
      m_sender(sender),
      m_delivery(new FeedbackDelivery(sender, this)) {
    setObjectName(QStringLiteral("TForm9"));
    setWindowTitle(QStringLiteral("错题反馈"));
    setFixedSize(1005, 557);
    setStyleSheet(QStringLiteral(
        "QWidget#TForm9 { background: #eef5f7; }"
        "QGroupBox { font-weight: bold; color: #00565c; border: 1px solid #9cc7cc;"
        " border-radius: 4px; margin-top: 10px; }"
        "QGroupBox::title { subcontrol-origin: margin; left: 10px; padding: 0 4px; }"
        "QPushButton { background: #00868f; color: white; border: none; border-radius: 3px; }"
        "QPushButton:disabled { background: #9bbcc0; }"
        "QPushButton:hover { background: #0a9aa4; }"));

    auto* frame = new QFrame(this);
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    frame->setGeometry(8, 8, 980, 287);
    m_preview = BrowserPage::createView(frame);
    QWebEngineView* view = m_preview->view();
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(2, 2, 2, 2);
    frameLayout->addWidget(view);

    auto* reasons = new QGroupBox(QStringLiteral("其他错误反馈"), this);
    reasons->setGeometry(8, 300, 470, 140);
    auto* notes = new QGroupBox(QStringLiteral("错误的附加说明"), this);
    notes->setGeometry(482, 300, 506, 140);
    // The check boxes and the remark are siblings of the group boxes, not their children. Lowering
    // the group boxes keeps them beneath the widgets drawn over them.
    reasons->lower();
    notes->lower();
    for (int i = 0; i < FeedbackReport::kReasons; ++i) {
        auto* box = new QCheckBox(QString::fromUtf8(kReasonLabels[i]), this);
        box->setObjectName(QStringLiteral("CheckBox%1").arg(i + 1));
        box->move(i < 5 ? 21 : 259, kRows[i % 5]);
        box->resize(i < 5 ? 230 : 215, 20);
        m_reasons[i] = box;
    }
    m_remark = new QPlainTextEdit(this);
    m_remark->setObjectName(QStringLiteral("Memo1"));
    m_remark->setFrameStyle(QFrame::NoFrame);
    m_remark->setGeometry(489, 320, 489, 113);
    m_remark->setAccessibleName(QStringLiteral("错误的附加说明"));

    m_send = new QPushButton(QStringLiteral("确 定"), this);
    m_send->setGeometry(410, 474, 96, 31);
    // The button stays disabled until load has put a question in, since send does nothing without
    // one.
    m_send->setEnabled(false);
    auto* cancel = new QPushButton(QStringLiteral("取 消"), this);
    cancel->setGeometry(522, 474, 96, 31);
    connect(m_send, &QPushButton::clicked, this, &FeedbackWindow::send);
    connect(m_delivery, &FeedbackDelivery::finished, this, &FeedbackWindow::sent);
    // Closing only hides the window. A delivery already started keeps running, and its result
    // still reaches sent.
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);

    auto* note = new QLabel(
        QStringLiteral("感谢您对我们的支持和帮助，您反馈的问题我们将尽快处理，并进行定期更新，"
                       "更新完成之后，您所反馈的问题将修改正确。"),
        this);
    note->setGeometry(20, 515, 965, 30);
    note->setAlignment(Qt::AlignCenter);
    note->setStyleSheet(QStringLiteral("color: #4d6670;"));
}

void FeedbackWindow::clear() {
    m_remark->clear();
    for (QCheckBox* box : m_reasons)
        box->setChecked(false);
    // The question fields reset together with the ticks and remark, so no part of a previous
    // report can be sent again.
    m_report = FeedbackReport();
    m_loaded = false;
    m_send->setEnabled(false);
}

void FeedbackWindow::load(const QString& subject, const QString& questionId,
                          const QString& questionText, const QStringList& previewFragments) {
    // Another question reported while the last report is still on its way: that report is
    // given up, the window is the new one's.
    m_delivery->cancel();
    clear();
    m_preview->loadHostPage();
    // The preview is small: at the practice page's own text size a five-option question and
    // its answer box fit into it without scrolling.
    m_preview->setTextSizeLevel(1);
    m_preview->appendFragments(previewFragments);
    m_report.subject = subject;
    m_report.questionId = questionId;
    m_report.questionText = questionText;
    m_loaded = true;
    m_send->setEnabled(true);
}

void FeedbackWindow::present() {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The offsets are half of 1024 by 768, not half of the window's 1005 by 557. On a 1920 by 1080
    // screen the window goes to (448, 156), a little left of centre and well above it.
    move(screen.width() / 2 - 512, screen.height() / 2 - 384);
    show();
    raise();
    activateWindow();
}

void FeedbackWindow::send() {
    if (!m_loaded)
        return;
    // The ticks and the remark are read at the moment of sending and put into a copy. m_report
    // itself keeps only the question fields.
    FeedbackReport report = m_report;
    for (int i = 0; i < FeedbackReport::kReasons; ++i)
        report.reasons[i] = m_reasons[i]->isChecked();
    report.remark = m_remark->toPlainText();

    m_send->setEnabled(false);
    m_wait = new WaitDialog(QStringLiteral("正在发送反馈，请稍候…"), this);
    // A cancel from the wait box ends the delivery with an empty failure, so sent then shows no
    // message.
    connect(m_wait, &QProgressDialog::canceled, m_delivery, &FeedbackDelivery::cancel);
    m_wait->show();
    m_delivery->start(report, ServiceAddresses::feedbackServer());
}

void FeedbackWindow::sent(bool stored, const QString& failure) {
    // Every outcome closes the wait box first, whether the report was stored, failed or was
    // cancelled.
    WaitDialog::dismiss(m_wait);
    if (stored) {
        m_prompts.notice(QStringLiteral("您的问题已经反馈成功，谢谢您的反馈！"));
        clear();
        close();
        return;
    }
    // Everything the candidate entered stays for another try.
    m_send->setEnabled(m_loaded);
    // An empty failure means the send was cancelled, which needs no message.
    if (!failure.isEmpty())
        m_prompts.notice(QStringLiteral("反馈失败！") + QLatin1Char('\n') + failure);
}
