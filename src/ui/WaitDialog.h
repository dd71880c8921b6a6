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

private:
    QWidget* m_owner;
};
