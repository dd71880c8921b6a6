#pragma once

#include <QHash>
#include <QString>

// The state of one input element of a page, as read back from the browser.
struct PageInput {
    bool checked = false;
    QString value;  // an option's letter, or a drop-down's chosen letter ("daan" when none)
};

using PageInputs = QHash<QString, PageInput>;
