#include "examroom/ParameterWindow.h"

#include "bank/BankError.h"
#include "bank/ExamSection.h"
#include "examroom/ExamParameters.h"
#include "ui/Prompts.h"
#include "ui/WindowPlacement.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWindow>

ParameterWindow::ParameterWindow(Bank& bank, Prompts& prompts, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      m_bank(bank),
      m_prompts(prompts) {
    setObjectName(QStringLiteral("TForm6"));
    setWindowTitle(QStringLiteral("参数设置"));
    setModal(true);
    setFixedSize(420, 300);
    setStyleSheet(QStringLiteral(
        "QDialog { background: #f2f8f9; } QLabel#heading { font-size: 18px; font-weight: bold;"
        " color: #00565c; } QLabel#tip { color: #b03a2e; }"));

    auto* heading = new QLabel(QStringLiteral("请您设置模拟考试题的参数"), this);
    heading->setObjectName(QStringLiteral("heading"));
    heading->setAlignment(Qt::AlignCenter);
    auto* grid = new QGridLayout;
    for (int i = 0; i < ExamSection::kCount; ++i) {
        auto* label = new QLabel(ExamSection::title(i) + QLatin1Char(':'), this);
        m_fields[i] = new QLineEdit(this);
        m_fields[i]->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
        m_fields[i]->setAccessibleName(label->text());
        m_fields[i]->setFixedWidth(70);
        m_fields[i]->installEventFilter(this);
        grid->addWidget(label, i, 0, Qt::AlignRight);
        grid->addWidget(m_fields[i], i, 1);
        grid->addWidget(new QLabel(QStringLiteral("题"), this), i, 2);
    }
    grid->setColumnStretch(3, 1);
    auto* tip =
        new QLabel(QStringLiteral("温馨提示：请您注意，每种题型不能设置超过50道题。"), this);
    tip->setObjectName(QStringLiteral("tip"));
    auto* ok = new QPushButton(QStringLiteral("确 定"), this);
    auto* enter = new QPushButton(QStringLiteral("进 入"), this);
    connect(ok, &QPushButton::clicked, this, &ParameterWindow::store);
    connect(enter, &QPushButton::clicked, this, [this] {
        m_proceed = true;
        accept();
    });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(enter);
    buttons->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addSpacing(8);
    layout->addLayout(grid);
    layout->addWidget(tip);
    layout->addLayout(buttons);
    // The window manager frames the window only once it is on screen: until then the window
    // stands a title bar too high, and it is placed again by its frame once that has come.
    WindowPlacement::whenFramed(this, [this] { placeByFrame(); });
}

void ParameterWindow::showEvent(QShowEvent* event) {
    load();
    QDialog::showEvent(event);
}

void ParameterWindow::load() {
    if (parentWidget())
        m_corner = parentWidget()->window()->frameGeometry().topLeft() + QPoint(190, 150);
    placeByFrame();
    m_proceed = false;
    const ExamParameters::Fields fields = ExamParameters::load(m_bank);
    for (int i = 0; i < 4; ++i)
        m_fields[i]->setText(fields[i]);
}

// The window is placed by its outer edge, so that it comes back to the same place after a
// refused count and after every reopening. The client area goes inside the frame the window
// manager drew last time; the frame stays the same while the window is hidden.
void ParameterWindow::placeByFrame() {
    if (!parentWidget())
        return;
    if (const QWindow* handle = windowHandle(); handle && isVisible()) {
        const QMargins seen = handle->frameMargins();
        if (!seen.isNull())
            m_frame = seen;
    }
    const QPoint client = m_corner + QPoint(m_frame.left(), m_frame.top());
    if (geometry().topLeft() != client)
        setGeometry(QRect(client, size()));
}

void ParameterWindow::store() {
    ExamParameters::Fields fields;
    for (int i = 0; i < 4; ++i)
        fields[i] = m_fields[i]->text();
    try {
        switch (ExamParameters::store(m_bank, fields)) {
            case ExamParameters::Outcome::Stored:
                m_prompts.notice(QStringLiteral("设置成功！"));
                break;
            case ExamParameters::Outcome::TooLarge:
                m_prompts.notice(QStringLiteral("请仔细看下边的温馨提示，谢谢！"));
                load();
                break;
            case ExamParameters::Outcome::EmptyField:
            case ExamParameters::Outcome::NothingToAsk:
                m_prompts.notice(QStringLiteral("设置错误！"));
                break;
        }
    } catch (const BankError& e) {
        m_prompts.error(e.message());
    }
}

bool ParameterWindow::eventFilter(QObject* watched, QEvent* event) {
    // Only digits are typed into the counts. Keys that type no character keep working:
    // Backspace, Delete, the arrows, Tab to the next field, Enter, and the editing
    // shortcuts with Ctrl.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        const bool command = key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
        const bool printable = !text.isEmpty() && text.at(0).isPrint();
        const bool digit =
            text.size() == 1 && text.at(0) >= QLatin1Char('0') && text.at(0) <= QLatin1Char('9');
        if (printable && !digit && !command)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}
