#include "CalculatorWindow.h"

#include <QApplication>
#include <QFont>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("calc"));
    // The same plain Chinese face as the main program, not whatever the system falls back to.
    QFont font = QApplication::font();
    font.setFamilies({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Source Han Sans SC"),
                      QStringLiteral("WenQuanYi Micro Hei"), font.family()});
    QApplication::setFont(font);

    CalculatorWindow window;
    window.show();
    return app.exec();
}
