#pragma once

#include <QDialog>

class QLabel;

// A borderless, full-screen screen of the exam-room entry over the stretched background
// picture. Its controls stand relative to the screen's centre line, placed again whenever
// the screen is shown or resized.
class ExamScreen : public QDialog {
    Q_OBJECT
public:
    explicit ExamScreen(QWidget* parent = nullptr);

protected:
    // One of the screen's pictures, at its own size.
    QLabel* picture(const QString& name);
    // Places the controls around the centre line c.
    virtual void place(int c) = 0;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};
