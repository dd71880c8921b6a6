#include "pages/ChapterLayout.h"

#include "bank/Bank.h"
#include "bank/TypeCode.h"

#include <QHash>
#include <optional>

namespace {
std::optional<int> integer(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

QString notAnInteger(const QString& text, const char* what) {
    return QStringLiteral("“%1”不是有效的整数（%2）").arg(text, QLatin1String(what));
}
}  // namespace

QString ChapterLayout::Question::label() const {
    if (!shown)
        return {};
    return inGroup ? QStringLiteral("%1.%2").arg(number).arg(item) : QString::number(number);
}

ChapterLayout ChapterLayout::read(const Bank& bank, int chapterId, ViewMode mode, Detail detail) {
    // What only the page and the page test need stays out of the search's reading of the
    // whole bank: a null costs SQLite and Qt nothing to hand over.
    const bool texts = detail == Detail::Texts;
    ChapterLayout layout;
    {
        QSqlQuery chapter =
            bank.exec(QStringLiteral("select id from tree where id=?"), {chapterId});
        if (chapter.next())
            layout.chapterId = chapter.value(0).toInt();
    }
    const QString flag = collectionFlag(mode);
    const bool collection = !flag.isEmpty();
    QSqlQuery groups =
        bank.exec(QStringLiteral("select id, qtypeid, content, opnum from readtext where treeid=? "
                                 "order by rowid"),
                  {chapterId});
    QSqlQuery type = bank.prepare(QStringLiteral("select code, title from qtype where id=?"));
    QSqlQuery questions = bank.prepare(
        QStringLiteral("select id, content, %1, explain, %2 from question where "
                       "(readtextid=?)%3 order by rowid")
            .arg(texts ? QStringLiteral("null, null") : QStringLiteral("picurl, answer"),
                 texts ? QStringLiteral("null") : QStringLiteral("scbt"),
                 collection ? QStringLiteral(" and (%1='1')").arg(flag) : QString()));
    // The options of the whole chapter in one statement, sorted to their questions below.
    QHash<int, QList<Option>> optionsOf;
    {
        QSqlQuery options = bank.exec(
            QStringLiteral("select questionid, %1, content from opinion where questionid in"
                           " (select q.id from question q join readtext r on r.id=q.readtextid"
                           " where r.treeid=?) order by rowid")
                .arg(texts ? QStringLiteral("null, null") : QStringLiteral("id, code")),
            {chapterId});
        while (options.next())
            optionsOf[options.value(0).toInt()].append(
                {Bank::text(options, 1), Bank::text(options, 2), Bank::text(options, 3)});
    }

    // The groups are read completely first: the other statements run while they are walked.
    struct GroupRow {
        QVariant id;
        QString typeId, content, opnum;
    };
    QList<GroupRow> groupRows;
    while (groups.next())
        groupRows.append(
            {groups.value(0), Bank::text(groups, 1), Bank::text(groups, 2), Bank::text(groups, 3)});

    int n = 1;  // the next number on the page
    for (const GroupRow& row : groupRows) {
        Group group;
        group.id = row.id.toInt();
        Bank::run(type, {row.typeId});
        if (!type.next()) {
            layout.broken = QStringLiteral("题型 %1 不存在").arg(row.typeId);
            return layout;
        }
        const QString code = Bank::text(type, 0);
        group.typeTitle = Bank::text(type, 1);
        type.finish();
        const std::optional<int> typeCode = integer(code);
        if (!typeCode) {
            layout.broken = notAnInteger(code, "qtype.code");
            return layout;
        }
        group.typeCode = *typeCode;
        group.content = row.content;

        Bank::run(questions, {row.id});
        while (questions.next()) {
            Question q;
            q.id = questions.value(0).toInt();
            q.content = Bank::text(questions, 1);
            q.picurl = Bank::text(questions, 2);
            q.answer = Bank::text(questions, 3);
            q.explain = Bank::text(questions, 4);
            q.favourite = Bank::text(questions, 5) == QLatin1String("1");
            group.questions.append(q);
        }
        const int c = group.typeCode;
        if (c == TypeCode::SharedOptions && !group.questions.isEmpty()) {
            // The drop-downs offer this many letters; the page cannot show them without it.
            const std::optional<int> letters = integer(row.opnum);
            if (!letters) {
                layout.broken = notAnInteger(row.opnum, "readtext.opnum");
                return layout;
            }
            group.letters = *letters;
        }

        group.headed = !collection || !group.questions.isEmpty();
        if (group.headed && (c == TypeCode::Case || c == TypeCode::SharedOptions)) {
            group.number = n;
            if (c == TypeCode::SharedOptions)
                ++n;
        }
        int item = 1;
        for (Question& q : group.questions) {
            q.item = item++;
            if (c >= 1 && c < TypeCode::Case) {
                q.number = n;
            } else if (c == TypeCode::Case) {
                q.number = group.number;
                q.inGroup = true;
                if (q.item != 1)
                    --n;
            } else if (c == TypeCode::SharedOptions) {
                --n;
                q.number = n;
                q.inGroup = true;
            } else {
                q.shown = false;  // a type the page shows no stem for
            }
            ++n;
            // A shared-option question answers through its drop-down: options of its own are
            // not part of the page.
            if (c != TypeCode::SharedOptions)
                q.options = optionsOf.value(q.id);
        }
        layout.groups.append(group);
    }
    return layout;
}
