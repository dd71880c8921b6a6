#pragma once

#include <QHash>
#include <QWidget>

class PictureButton;
class QLabel;

// The main window's own title bar: the band with the product title and the subject, and the
// buttons 最小化, 最大化 (还原 while maximised) and 关闭 at their designed places. Pressing
// on the bar moves the window, a double click maximises it or gives it back its size.
class MainTitleBar : public QWidget {
    Q_OBJECT
public:
    explicit MainTitleBar(QWidget* parent = nullptr);

    // "明途题苑 中级职称" and the subject's name after it.
    void setSubjectName(const QString& name);
    // The subject error reports name ("职业病"); nothing shows or changes it.
    QString reportSubject() const;
    // 还原 instead of 最大化, and the buttons at the right end of a screen `screenWidth` wide.
    void setMaximized(bool maximized, int screenWidth);
    PictureButton* button(const QString& objectName) const { return m_buttons.value(objectName); }
    const QHash<QString, PictureButton*>& buttons() const { return m_buttons; }

signals:
    void minimizeRequested();
    void maximizeToggled();
    void closeRequested();
    void moveRequested();
    void pictureMissing();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QLabel* m_title;
    QLabel* m_subject;
    QHash<QString, PictureButton*> m_buttons;
};
