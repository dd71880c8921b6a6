#include "examroom/LoginScreen.h"

#include "examroom/ConfirmScreen.h"
#include "ui/PictureCache.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

LoginScreen::LoginScreen(QWidget* parent) : ExamScreen(parent) {
    setObjectName(QStringLiteral("TForm2"));
    setWindowTitle(QStringLiteral("考生登录"));
    m_title = new QLabel(QStringLiteral("卫生专业技术资格考试"), this);
    m_title->setStyleSheet(QStringLiteral("color: white; font-size: 32px; font-weight: bold;"));
    // The title starts where the design puts it and is as wide again on the other side of
    // the centre line, so that it stands centred over the panels.
    m_title->setFixedWidth(2 * 190);
    m_title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_title->adjustSize();
    m_panel = picture(QStringLiteral("/tp/zkzh.png"));
    m_ticketLabel = new QLabel(QStringLiteral("准考证号："), this);
    m_ticketLabel->setStyleSheet(QStringLiteral("font-size: 16px; color: #17324f;"));
    m_ticketLabel->adjustSize();
    m_ticket = new QLineEdit(QStringLiteral("00000000001"), this);
    m_ticket->setFrame(false);
    m_ticket->setFixedWidth(121);
    m_ticket->setStyleSheet(QStringLiteral("font-size: 16px;"));
    m_ticket->setAccessibleName(QStringLiteral("准考证号"));
    const QString buttonStyle = QStringLiteral("font-size: 16px;");
    m_login = new QPushButton(QStringLiteral("登陆考场"), this);
    m_exit = new QPushButton(QStringLiteral("退出考场"), this);
    for (QPushButton* b : {m_login, m_exit}) {
        b->setStyleSheet(buttonStyle);
        b->setFixedSize(94, 30);
    }
    // Enter in the ticket entry logs in, as on the examination's own screen.
    m_login->setDefault(true);
    m_seat = picture(QStringLiteral("/tp/zwh.png"));
    m_status = picture(QStringLiteral("/tp/sjwz.png"));
    // The ticket number is never checked: any text, an empty one included, lets the candidate in.
    connect(m_login, &QPushButton::clicked, this, [this] {
        if (m_confirm && m_confirm->exec() == QDialog::Accepted)
            accept();  // the exam room has closed: back to the main window
    });
    connect(m_exit, &QPushButton::clicked, this, &QDialog::reject);
}

void LoginScreen::place(int c) {
    m_title->move(c - 190, 92);
    m_panel->move(c - 303, 172);
    m_ticketLabel->move(c - 77, 218);
    m_ticket->move(c, 216);
    m_login->move(c - 77, 263);
    m_exit->move(m_login->x() + m_login->width() + 20, 263);
    m_seat->move(c - 303, 348);
    m_status->move(c + 10, 348);
}

void LoginScreen::showEvent(QShowEvent* event) {
    ExamScreen::showEvent(event);
    // The ticket number comes first; typing replaces it, Enter logs in.
    m_ticket->setFocus(Qt::OtherFocusReason);
    m_ticket->selectAll();
}
