/*
 * A modal dialog listing the wrong-question bank as a table of a check box and the stem's plain
 * text per row. refill rebuilds the table on every show and after each removal, and m_ids runs
 * parallel to the rows, so the tick in row n belongs to question m_ids[n]. Select all and invert
 * change only ticks; remove passes the ticked ids to WrongQuestionBank::remove and then refills.
 */
#include "pages/WrongQuestionList.h"

#include "bank/Bank.h"
#include "pages/WrongQuestionBank.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTextDocumentFragment>
#include <QVBoxLayout>

namespace {
// Cells without the frame of the current cell: in the tick column it stood as an empty box
// beside the check box, as if it were a second thing to tick.
class NoCurrentFrame : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // Only the focus bit is cleared, so selection highlighting is still drawn.
        QStyleOptionViewItem plain(option);
        plain.state &= ~QStyle::State_HasFocus;
        QStyledItemDelegate::paint(painter, plain, index);
    }
};
}  // namespace

WrongQuestionList::WrongQuestionList(Bank& bank, QWidget* parent) : QDialog(parent), m_bank(bank) {
    setObjectName(QStringLiteral("TForm16"));
    setWindowTitle(QStringLiteral("错题题库"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    resize(1022, 563);
    setModal(true);

    m_list = new QTableWidget(0, 2, this);
    m_list->setObjectName(QStringLiteral("lstDetail"));
    m_list->setHorizontalHeaderLabels({QStringLiteral("选题"), QStringLiteral("错题内容")});
    m_list->setShowGrid(true);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->verticalHeader()->hide();
    m_list->setItemDelegate(new NoCurrentFrame(m_list));
    // The stems take the width that is left and wrap onto a second line; a longer stem ends
    // in an ellipsis and shows in full as the row's tooltip, so nothing scrolls sideways.
    m_list->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    m_list->horizontalHeader()->setStretchLastSection(true);
    // Sets the starting width of the stem column; the stretched last section then takes whatever
    // width is left.
    m_list->setColumnWidth(1, 900);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setWordWrap(true);
    m_list->setTextElideMode(Qt::ElideRight);
    // The stems in the program's own interface font at the list's 16 pixels.
    QFont font = m_list->font();
    font.setPixelSize(16);
    m_list->setFont(font);
    m_list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Fixed rows two lines of the 16-pixel font tall plus 10 pixels: a line spacing of 19 gives
    // 48-pixel rows.
    m_list->verticalHeader()->setDefaultSectionSize(2 * QFontMetrics(font).lineSpacing() + 10);

    const auto makeButton = [this](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setMinimumSize(90, 30);
        return b;
    };
    QPushButton* all = makeButton("btnSelAll", QStringLiteral("全选"));
    QPushButton* invertButton = makeButton("btnInvert", QStringLiteral("反选"));
    QPushButton* remove = makeButton("bsSkinButton1", QStringLiteral("删除"));
    QPushButton* done = makeButton("bsSkinButton2", QStringLiteral("确定"));
    connect(all, &QPushButton::clicked, this, &WrongQuestionList::selectAll);
    connect(invertButton, &QPushButton::clicked, this, &WrongQuestionList::invert);
    connect(remove, &QPushButton::clicked, this, &WrongQuestionList::removeTicked);
    connect(done, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(all);
    buttons->addWidget(invertButton);
    buttons->addStretch(1);
    buttons->addWidget(remove);
    buttons->addWidget(done);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
}

void WrongQuestionList::showEvent(QShowEvent* event) {
    // Refilled before the base showEvent, so reopening the dialog rereads the bank and drops any
    // earlier ticks.
    refill();
    QDialog::showEvent(event);
}

void WrongQuestionList::refill() {
    const QList<WrongQuestionBank::Member> members = WrongQuestionBank::members(m_bank);
    // Shrinking to zero first discards every old item, so no tick survives even when the new count
    // equals the old one.
    m_list->setRowCount(0);
    m_ids.clear();
    m_list->setRowCount(members.size());
    for (int row = 0; row < members.size(); ++row) {
        auto* tick = new QTableWidgetItem;
        // No editable flag: the check box toggles, but the cell text cannot be edited.
        tick->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        tick->setCheckState(Qt::Unchecked);
        m_list->setItem(row, 0, tick);
        // The stem may carry HTML; the list shows its text.
        const QString text = QTextDocumentFragment::fromHtml(members.at(row).content).toPlainText();
        // simplified folds line breaks and runs of blanks into single spaces for the cell, while
        // the tooltip keeps the text with its line breaks.
        auto* content = new QTableWidgetItem(text.simplified());
        content->setToolTip(text);
        m_list->setItem(row, 1, content);
        m_ids.append(members.at(row).id);
    }
    // Leaves no current cell, so no row starts out selected.
    m_list->setCurrentCell(-1, -1);
}

void WrongQuestionList::selectAll() {
    for (int row = 0; row < m_list->rowCount(); ++row)
        m_list->item(row, 0)->setCheckState(Qt::Checked);
}

void WrongQuestionList::invert() {
    for (int row = 0; row < m_list->rowCount(); ++row) {
        QTableWidgetItem* tick = m_list->item(row, 0);
        tick->setCheckState(tick->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
}

void WrongQuestionList::removeTicked() {
    QList<int> ticked;
    for (int row = 0; row < m_list->rowCount(); ++row)
        if (m_list->item(row, 0)->checkState() == Qt::Checked)
            ticked.append(m_ids.at(row));
    // With nothing ticked, remove returns at once and the list is still refilled.
    WrongQuestionBank::remove(m_bank, ticked);
    refill();
}
