#pragma once

#include "ui/PictureCatalogue.h"

#include <QAbstractButton>

// A button drawn entirely by its pictures: normal, hover (while the mouse moves over it)
// and pressed (from the moment a mouse button goes down until the mouse moves again).
// Its accessible name is the text its picture shows, so screen readers and tests find it.
// It takes the keyboard focus by Tab only, shows it with a frame round the picture, and is
// pressed by Enter or the space bar.
class PictureButton : public QAbstractButton {
    Q_OBJECT
public:
    struct Pictures {
        QString normal;
        QString hover;
        QString pressed;
    };

    PictureButton(const QString& objectName, const QString& caption, const Pictures& pictures,
                  QSize size, QWidget* parent = nullptr);
    // A button of the picture catalogue, by its row.
    PictureButton(const PictureCatalogue::Button& row, QWidget* parent = nullptr);

    QString caption() const { return m_caption; }
    // The picture shown now, by its design name ("/tp/xsda-2.bmp").
    QString currentPicture() const { return m_current; }
    QSize sizeHint() const override { return m_size; }

signals:
    void pictureMissing();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showPicture(const QString& name);
    QRect shownRect() const;

    QString m_caption;
    Pictures m_pictures;
    QSize m_size;
    QString m_current;
};
