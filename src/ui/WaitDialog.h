#pragma once

#include <QProgressDialog>

// Tells the candidate that the program is waiting on a server and lets them stop waiting:
// a small window-modal box over its owner with a moving bar and 取消. The owner shows the
// busy cursor meanwhile. It does not block: the caller goes on in the reply's callback and
// closes it there; canceled() says the candidate gave up.
class WaitDialog : public QProgressDialog {
    Q_OBJECT
public:
    WaitDialog(const QString& text, QWidget* owner);
    ~WaitDialog() override;

    // Takes the box away once the wait is over and forgets it. It goes after the event under
    // way: a cancel from the box may be what is running now.
    static void dismiss(WaitDialog*& dialog);

private:
    QWidget* m_owner;
};
