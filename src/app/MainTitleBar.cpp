/*
 * Builds the main window's custom title bar: a background picture, a title label, a hidden subject
 * label, and picture buttons from the title catalogue placed by absolute position. The minimise,
 * maximise, restore and close buttons are wired to signals; maximise and restore both emit
 * maximizeToggled, and setMaximized shows whichever of the two fits the state and moves the
 * buttons. Presses and double clicks on the bar itself emit moveRequested and maximizeToggled. The
 * owner reacts to the signals and calls setMaximized back.
 */
#include "app/MainTitleBar.h"

#include "ui/Backdrop.h"
#include "ui/PictureButton.h"
#include "ui/PictureCatalogue.h"

#include <QLabel>
#include <QMouseEvent>

namespace {
constexpr int kHeight = 25;
const QString kProduct = QStringLiteral("明途题苑 中级职称");
}  // namespace

MainTitleBar::MainTitleBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("titleBar"));
    setFixedHeight(kHeight);
    // The band picture fills the whole bar behind the labels and buttons.
    Backdrop::fillParent(Backdrop::picture(this, QStringLiteral("/tp/titleband.jpg")));

    m_title = new QLabel(kProduct, this);
    m_title->setObjectName(QStringLiteral("Label4"));
    QFont titleFont(QStringLiteral("AR PL UKai CN"));
    // Several families are listed so that the text still gets a script face on systems that lack
    // the first one.
    titleFont.setFamilies({QStringLiteral("楷体_GB2312"), QStringLiteral("AR PL UKai CN"),
                           QStringLiteral("AR PL UKai TW"), QStringLiteral("Noto Serif CJK SC")});
    titleFont.setPixelSize(17);
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    m_title->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    m_title->move(15, 5);
    // 25 - 5 = 20 pixels high, placed at y 5, so the label ends at the bar's bottom edge.
    m_title->setFixedHeight(kHeight - 5);
    m_title->setMinimumWidth(400);
    // The title is part of the bar: pressing on it moves the window, a double click on it
    // maximises, as anywhere else on the bar.
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_subject = new QLabel(QStringLiteral("职业病"), this);
    m_subject->setObjectName(QStringLiteral("Label2"));
    // Never shown; only its text is read, by reportSubject.
    m_subject->hide();

    for (const PictureCatalogue::Button& row : PictureCatalogue::kTitleBar) {
        auto* b = new PictureButton(row, this);
        connect(b, &PictureButton::pictureMissing, this, &MainTitleBar::pictureMissing);
        m_buttons.insert(b->objectName(), b);
    }
    connect(button(QStringLiteral("NewImage9")), &QAbstractButton::clicked, this,
            &MainTitleBar::minimizeRequested);
    connect(button(QStringLiteral("NewImage8")), &QAbstractButton::clicked, this,
            &MainTitleBar::maximizeToggled);
    connect(button(QStringLiteral("NewImage19")), &QAbstractButton::clicked, this,
            &MainTitleBar::maximizeToggled);
    connect(button(QStringLiteral("NewImage7")), &QAbstractButton::clicked, this,
            &MainTitleBar::closeRequested);
    // Places the buttons for the normal window; screenWidth is not used when maximized is false.
    setMaximized(false, 0);
}

void MainTitleBar::setSubjectName(const QString& name) {
    // Rebuilt from the constant each time, so repeated calls replace the subject instead of adding
    // to it.
    m_title->setText(kProduct + QStringLiteral("  ") + name);
}

QString MainTitleBar::reportSubject() const {
    return m_subject->text();
}

void MainTitleBar::setMaximized(bool maximized, int screenWidth) {
    // 还原 stands in for 最大化 when maximised. The design's places: 911, 940, 969 in the
    // normal window; maximised, they follow the screen width W at W - 110, W - 75 and W - 47.
    button(QStringLiteral("NewImage8"))->setVisible(!maximized);
    button(QStringLiteral("NewImage19"))->setVisible(maximized);
    // Example: on a screen 1920 wide, the maximised positions are 1810, 1845 and 1873.
    const int x[] = {maximized ? screenWidth - 110 : 911, maximized ? screenWidth - 75 : 940,
                     maximized ? screenWidth - 47 : 969};
    button(QStringLiteral("NewImage9"))->move(x[0], -2);
    // Only the button that is visible is moved; the hidden one keeps its last position until the
    // state flips again.
    button(maximized ? QStringLiteral("NewImage19") : QStringLiteral("NewImage8"))->move(x[1], -2);
    button(QStringLiteral("NewImage7"))->move(x[2], -2);
}

void MainTitleBar::mousePressEvent(QMouseEvent* event) {
    // Only the left button starts a move; the event still goes on to the base handler.
    if (event->button() == Qt::LeftButton)
        emit moveRequested();
    QWidget::mousePressEvent(event);
}

void MainTitleBar::mouseDoubleClickEvent(QMouseEvent* event) {
    // Any mouse button's double click toggles; the event is accepted so that it goes no further.
    emit maximizeToggled();
    event->accept();
}
