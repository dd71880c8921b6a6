/*
 * Builds the main window's command toolbar as a row of picture buttons from the catalogue,
 * followed by a stretching filler that carries the banner picture and, above it, the logo. The
 * buttons' pictureMissing signals are forwarded unchanged, and the buttons are kept in a hash by
 * object name for lookup by the window. A left press on the filler, seen through an event filter,
 * becomes moveRequested. setLogoShift slides the logo sideways while keeping its height.
 */
#include "app/MainCommandBar.h"

#include "ui/Backdrop.h"
#include "ui/PictureButton.h"
#include "ui/PictureCache.h"
#include "ui/PictureCatalogue.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

namespace {
constexpr int kHeight = 64;
}  // namespace

MainCommandBar::MainCommandBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("commandBar"));
    setFixedHeight(kHeight);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // QHash::insert replaces an earlier entry, so a repeated object name leaves only the last
    // button reachable through button().
    for (const PictureCatalogue::Button& row : PictureCatalogue::kCommandBar) {
        auto* b = new PictureButton(row, this);
        connect(b, &PictureButton::pictureMissing, this, &MainCommandBar::pictureMissing);
        m_buttons.insert(b->objectName(), b);
        layout->addWidget(b);
    }

    m_filler = new QWidget(this);
    m_filler->setObjectName(QStringLiteral("commandFiller"));
    m_filler->installEventFilter(this);
    // The band keeps its scale and shows its right end, where the product logo is.
    QLabel* band = Backdrop::picture(m_filler, QStringLiteral("/tp/banner.jpg"));
    band->setScaledContents(false);
    band->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Backdrop::fillParent(band);
    // The logo's x of -10 is the same base that setLogoShift adds to; its y is (64 - 56) / 2 = 4,
    // which centres the 56-pixel picture in the bar.
    m_logo = new QLabel(m_filler);
    m_logo->setObjectName(QStringLiteral("logo"));
    m_logo->setPixmap(PictureCache::get(QStringLiteral("/tp/logo.png")));
    m_logo->setGeometry(-10, (kHeight - 56) / 2, 206, 56);
    // Lets presses on the logo fall through to the filler, so that its event filter still starts a
    // move.
    m_logo->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Stretch 1 gives the filler all the width left after the buttons.
    layout->addWidget(m_filler, 1);
}

// Only x changes: grownBy 0 gives -10, the constructor's place; grownBy 300 gives 290.
void MainCommandBar::setLogoShift(int grownBy) {
    m_logo->move(grownBy - 10, m_logo->y());
}

bool MainCommandBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_filler && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        emit moveRequested();
    // The press is not consumed: the base filter's result is returned whether or not a move was
    // requested.
    return QWidget::eventFilter(watched, event);
}
