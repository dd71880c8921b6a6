#include "services/BankCopyWindow.h"

#include "bank/Bank.h"
#include "core/Clock.h"
#include "services/BankFiles.h"
#include "ui/Prompts.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>

BankCopyWindow::BankCopyWindow(Mode mode, Bank& bank, Prompts& prompts, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_mode(mode),
      m_bank(bank),
      m_prompts(prompts) {
    const bool backup = mode == Mode::Backup;
    setObjectName(backup ? QStringLiteral("TForm13") : QStringLiteral("TForm14"));
    setWindowTitle(backup ? QStringLiteral("数据备份") : QStringLiteral("数据还原"));
    setFixedSize(400, 200);
    setModal(true);
    setStyleSheet(
        QStringLiteral("QDialog { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 "
                       "#f3f9fa, stop:1 #dcecef); }"
                       "QLabel#note { color: #3f5963; }"));

    auto* label = new QLabel(QStringLiteral("数据备份文件"), this);
    label->setGeometry(10, 33, 80, 22);
    m_path = new QLineEdit(this);
    m_path->setObjectName(QStringLiteral("Edit1"));
    m_path->setGeometry(92, 33, 259, 22);
    m_path->setReadOnly(backup);
    m_path->setAccessibleName(QStringLiteral("数据备份文件"));
    m_browse = new QPushButton(QStringLiteral("..."), this);
    m_browse->setGeometry(355, 30, 23, 22);
    m_browse->setAccessibleName(QStringLiteral("选择文件"));
    // Enter never opens the file chooser, not even while it has the focus (the space bar
    // does): Enter is for 确定.
    m_browse->setAutoDefault(false);
    auto* note = new QLabel(
        QStringLiteral("说明：重装系统或重新安装本软件时，请进行数据备份操作，重新安装本软件后，"
                       "再进行数据还原操作。这样，可以保留原来的答题历史记录等重要数据。"),
        this);
    note->setObjectName(QStringLiteral("note"));
    note->setWordWrap(true);
    note->setGeometry(20, 75, 360, 80);
    m_ok = new QPushButton(QStringLiteral("确定"), this);
    m_ok->setGeometry(233, 175, 73, 23);
    m_ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setGeometry(312, 174, 73, 23);
    connect(m_browse, &QPushButton::clicked, this, &BankCopyWindow::choose);
    connect(m_ok, &QPushButton::clicked, this, &BankCopyWindow::confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void BankCopyWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // First the file to copy to or from; once one has been chosen, 确定.
    (m_accepted.isEmpty() ? m_browse : m_ok)->setFocus(Qt::OtherFocusReason);
}

namespace {
// Backups belong with the candidate's documents, where they are found again after the
// program or the system was reinstalled.
QString documentsFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}
}  // namespace

void BankCopyWindow::choose() {
    if (m_mode == Mode::Backup) {
        // No extension is added and an existing file is replaced without a question.
        const QString folder =
            m_accepted.isEmpty() ? documentsFolder() : QFileInfo(m_accepted).absolutePath();
        const QString proposed =
            QDir(folder).filePath(BankFiles::proposedBackupName(Clock::today()));
        const QString chosen = m_prompts.saveFileName(QStringLiteral("数据备份"), proposed);
        if (chosen.isEmpty())
            return;
        m_accepted = chosen;
        m_path->setText(chosen);
        m_ok->setFocus(Qt::OtherFocusReason);
        return;
    }
    const QString folder =
        m_accepted.isEmpty() ? documentsFolder() : QFileInfo(m_accepted).absolutePath();
    const QString chosen = m_prompts.openFileName(QStringLiteral("数据还原"), folder);
    if (chosen.isEmpty())
        return;
    if (!BankFiles::isBackupName(chosen)) {
        m_prompts.notice(QStringLiteral("请恢复您备份的文件！"));
        return;
    }
    m_accepted = chosen;
    m_path->setText(chosen);
    m_ok->setFocus(Qt::OtherFocusReason);
}

void BankCopyWindow::confirm() {
    const bool backup = m_mode == Mode::Backup;
    if (m_path->text().trimmed().isEmpty()) {
        m_prompts.notice(backup ? QStringLiteral("请选择备份路径！")
                                : QStringLiteral("请选择恢复路径！"));
        return;
    }
    // A refusal keeps the designed words and tells why on a line of its own.
    QString error;
    if (backup) {
        if (!BankFiles::backup(m_bank, m_accepted, &error)) {
            m_prompts.notice(QStringLiteral("备份失败，请重试！\n") + error);
            return;
        }
        m_prompts.notice(QStringLiteral("备份成功！"));
        accept();
        return;
    }
    // Only the file accepted through "..." is restored, and only while the box still names it.
    if (m_accepted.isEmpty() || m_path->text() != m_accepted)
        error = QStringLiteral("请点“...”选择您备份的文件，不要直接改动“数据备份文件”一栏。");
    if (!error.isEmpty() || !BankFiles::restore(m_bank, m_accepted, &error)) {
        m_prompts.notice(QStringLiteral("恢复失败，请重试!\n") + error);
        return;
    }
    m_prompts.notice(QStringLiteral("成功恢复数据！"));
    emit bankRestored();
    accept();
}
