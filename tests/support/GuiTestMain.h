#pragma once

#include "app/Application.h"

#include <QTest>

// The main function of a test program that shows windows or pages: the program's own
// application, prepared as the program prepares it (the browser's flags, the pages' scheme,
// the translations), runs the test class.
#define MINGTU_GUI_TEST_MAIN(TestClass)         \
    int main(int argc, char** argv) {           \
        Application::prepareEnvironment();      \
        Application app(argc, argv);            \
        TestClass test;                         \
        return QTest::qExec(&test, argc, argv); \
    }
