#pragma once

#include "ReleaseInfo.h"

#include <QUrl>
#include <QWidget>

// Tells the candidate which release is installed and which is published, reminds them to
// back up their data first, and opens the maker's download page.
class UpdateWindow : public QWidget {
    Q_OBJECT
public:
    explicit UpdateWindow(const ReleaseInfo& release, QWidget* parent = nullptr);

    // http://<maker host>/xiazai.asp; MINGTU_MAKER_HOST in the environment overrides the
    // host fixed at build time.
    static QUrl downloadPage();

private:
    void openDownloadPage();
};
