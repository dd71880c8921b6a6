#pragma once

#include <QHash>
#include <QWidget>

class PictureButton;
class QLabel;

// The main window's command toolbar: the ten picture buttons from 考试题库 to 使用帮助, then a
// band with the product logo at its right end and the logo picture at its left edge. Pressing
// on the band moves the window.
class MainCommandBar : public QWidget {
    Q_OBJECT
public:
    explicit MainCommandBar(QWidget* parent = nullptr);

    PictureButton* button(const QString& objectName) const { return m_buttons.value(objectName); }
    const QHash<QString, PictureButton*>& buttons() const { return m_buttons; }
    // Maximised, the logo picture moves right by what the window grew.
    void setLogoShift(int grownBy);

signals:
    void moveRequested();
    void pictureMissing();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_filler;
    QLabel* m_logo;
    QHash<QString, PictureButton*> m_buttons;
};
