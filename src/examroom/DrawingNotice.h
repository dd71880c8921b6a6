#pragma once

#include <QWidget>

// The notice on screen while a paper is drawn.
class DrawingNotice : public QWidget {
    Q_OBJECT
public:
    // Placed over `owner` (165 to the right of and 350 below its top-left corner).
    explicit DrawingNotice(QWidget* owner);
};
