#include "examroom/ConfirmScreen.h"

#include "bank/BankError.h"
#include "examroom/ExamParameters.h"
#include "ui/PictureButton.h"
#include "ui/PictureCache.h"
#include "ui/Prompts.h"

#include <QKeyEvent>
#include <QLabel>

namespace {
// Sample details: the exam room reproduces the screens, not a real candidate.
const char* const kDetails[] = {
    "      姓名：林晓岚",           "      性别：男",
    "准考证号：00000001",           "报考专业：测试专业",
    "报考级别：测试级别",           "证件类型：身份证",
    "证件编号：000000190001010000", "所在考场：示范考点第一考区",
    "当前场次：测试场次",           "所在试室：01教室",
    "所在单位：测试单位",
};
}  // namespace

ConfirmScreen::ConfirmScreen(Bank& bank, Prompts& prompts, QWidget* parent)
    : ExamScreen(parent), m_bank(bank), m_prompts(prompts) {
    setObjectName(QStringLiteral("TForm3"));
    setWindowTitle(QStringLiteral("考生信息确认"));
    m_title = new QLabel(QStringLiteral("卫生专业技术资格考试"), this);
    m_title->setStyleSheet(QStringLiteral("color: white; font-size: 16px; font-weight: bold;"));
    m_title->adjustSize();
    m_seat = picture(QStringLiteral("/tp/zwh.png"));
    m_instructions = picture(QStringLiteral("/tp/kssm.png"));
    m_panel = picture(QStringLiteral("/tp/kszl.png"));
    QFont detailFont;
    detailFont.setFamilies({QStringLiteral("华文仿宋"), QStringLiteral("AR PL UKai CN"),
                            QStringLiteral("Noto Serif CJK SC")});
    detailFont.setPixelSize(19);
    for (const char* text : kDetails) {
        auto* line = new QLabel(QString::fromUtf8(text), this);
        line->setFont(detailFont);
        line->setStyleSheet(QStringLiteral("color: #17324f; background: transparent;"));
        line->adjustSize();
        m_details.append(line);
    }
    m_again = new PictureButton(PictureCatalogue::kLoginAgain, this);
    m_start = new PictureButton(PictureCatalogue::kStartExam, this);
    connect(m_again, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(m_start, &QAbstractButton::clicked, this, &ConfirmScreen::start);
}

void ConfirmScreen::place(int c) {
    m_title->move(c - 328, 93);
    m_seat->move(c - 328, 128);
    m_instructions->move(c - 328, 339);
    m_panel->move(c - 106, 125);
    for (int i = 0; i < m_details.size(); ++i)
        m_details[i]->move(c - 86, 158 + (423 - 158) * i / (m_details.size() - 1));
    m_again->move(c + 60, 544);
    m_start->move(c + 180, 544);
}

void ConfirmScreen::showEvent(QShowEvent* event) {
    ExamScreen::showEvent(event);
    // The candidate has come to start: Enter or the space bar does it.
    m_start->setFocus(Qt::OtherFocusReason);
}

void ConfirmScreen::keyPressEvent(QKeyEvent* event) {
    // 开始考试 is the screen's default button: Enter starts the exam wherever the focus is,
    // unless it is on 重新登录, which takes its Enter itself.
    const bool plain = event->modifiers() == Qt::NoModifier ||
                       (event->modifiers() == Qt::KeypadModifier && event->key() == Qt::Key_Enter);
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && plain &&
        !event->isAutoRepeat()) {
        event->accept();
        m_start->click();
        return;
    }
    ExamScreen::keyPressEvent(event);
}

void ConfirmScreen::start() {
    try {
        ExamParameters::startExam(m_bank);
    } catch (const BankError& e) {
        m_prompts.error(e.message());  // the screen stays; no exam-room window
        return;
    }
    // A new window for every exam: every exam begins with a freshly drawn paper.
    ExamRoomWindow room(m_bank, m_prompts, m_settings, this);
    m_room = &room;
    emit roomOpened(&room);
    room.exec();
    m_room = nullptr;
    // Closing the exam room ends the whole chain of entry screens.
    accept();
}
