#include "pages/ChapterLayout.h"

#include "bank/Bank.h"
#include "bank/TypeCode.h"

#include <QHash>
#include <algorithm>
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

// Numbers a group's questions by the page's rules, `n` being the next number on the page.
void number(ChapterLayout::Group& group, int& n) {
    const int c = group.typeCode;
    if (group.headed && (c == TypeCode::Case || c == TypeCode::SharedOptions)) {
        group.number = n;
        if (c == TypeCode::SharedOptions)
            ++n;
    }
    int item = 1;
    for (ChapterLayout::Question& q : group.questions) {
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
    }
}

// A shared-option question answers through its drop-down: options of its own are not part
// of the page.
QList<ChapterLayout::Option> optionsFor(const ChapterLayout::Group& group,
                                        const QList<ChapterLayout::Option>& options) {
    return group.typeCode == TypeCode::SharedOptions ? QList<ChapterLayout::Option>() : options;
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
        number(group, n);
        for (Question& q : group.questions)
            q.options = optionsFor(group, optionsOf.value(q.id));
        layout.groups.append(group);
    }
    return layout;
}

ChapterLayout ChapterLayout::readQuestions(const Bank& bank, const QList<int>& questionIds) {
    ChapterLayout layout;
    struct Found {
        int rank = 0;  // the question's place in `questionIds`
        qint64 order = 0;
        int groupId = 0;
        Question question;
    };
    QHash<int, Group> groupsById;  // every group met, its type read once
    QHash<int, int> firstRank;     // a group's most urgent question
    QList<Found> found;
    QSqlQuery question = bank.prepare(QStringLiteral(
        "select q.rowid, q.readtextid, q.content, q.picurl, q.answer, q.explain,"
        " q.scbt, r.qtypeid, r.content, r.opnum, t.code, t.title, t.id from question q"
        " join readtext r on r.id=q.readtextid left join qtype t on"
        " t.id=r.qtypeid where q.id=?"));
    QSqlQuery options = bank.prepare(
        QStringLiteral("select id, code, content from opinion where questionid=? order by rowid"));
    QStringList faults;
    for (int rank = 0; rank < questionIds.size(); ++rank) {
        const int id = questionIds.at(rank);
        Bank::run(question, {id});
        if (!question.next())
            continue;  // no longer in the bank
        Found f{rank, question.value(0).toLongLong(), question.value(1).toInt(), {}};
        Question& q = f.question;
        q.id = id;
        q.content = Bank::text(question, 2);
        q.picurl = Bank::text(question, 3);
        q.answer = Bank::text(question, 4);
        q.explain = Bank::text(question, 5);
        q.favourite = Bank::text(question, 6) == QLatin1String("1");
        if (!groupsById.contains(f.groupId)) {
            Group group;
            group.id = f.groupId;
            group.content = Bank::text(question, 8);
            group.typeTitle = Bank::text(question, 11);
            // A group the page cannot lay out keeps its questions off the page; the reason
            // is told once.
            const bool typeFound = !question.value(12).isNull();
            const std::optional<int> code = integer(Bank::text(question, 10));
            const std::optional<int> letters = integer(Bank::text(question, 9));
            QString fault;
            if (!typeFound)
                fault = QStringLiteral("题型 %1 不存在").arg(Bank::text(question, 7));
            else if (!code)
                fault = notAnInteger(Bank::text(question, 10), "qtype.code");
            else if (code.value_or(0) == TypeCode::SharedOptions && !letters)
                fault = notAnInteger(Bank::text(question, 9), "readtext.opnum");
            if (!fault.isEmpty() && !faults.contains(fault))
                faults << fault;
            group.typeCode = fault.isEmpty() ? code.value_or(-1) : -1;
            group.letters = letters.value_or(0);
            groupsById.insert(f.groupId, group);
            firstRank.insert(f.groupId, rank);
        }
        question.finish();
        if (groupsById.value(f.groupId).typeCode < 0)
            continue;
        Bank::run(options, {id});
        while (options.next())
            q.options.append(
                {Bank::text(options, 0), Bank::text(options, 1), Bank::text(options, 2)});
        q.options = optionsFor(groupsById.value(f.groupId), q.options);
        found.append(f);
    }
    layout.broken = faults.join(QStringLiteral("；"));

    // The page reads like a chapter: the question types in their order, each type's single
    // questions under one heading, a case or shared-option group whole with its due
    // questions in the bank's order; the most urgent come first within a type.
    const auto typeOf = [&](const Found& f) { return groupsById.value(f.groupId).typeCode; };
    const auto standsAlone = [](int code) { return code >= 1 && code < TypeCode::Case; };
    std::stable_sort(found.begin(), found.end(), [&](const Found& a, const Found& b) {
        if (typeOf(a) != typeOf(b))
            return typeOf(a) < typeOf(b);
        if (!standsAlone(typeOf(a)) && a.groupId != b.groupId)
            return firstRank.value(a.groupId) < firstRank.value(b.groupId);
        return standsAlone(typeOf(a)) ? a.rank < b.rank : a.order < b.order;
    });
    int n = 1;
    for (qsizetype i = 0; i < found.size();) {
        Group group = groupsById.value(found.at(i).groupId);
        const bool alone = standsAlone(group.typeCode);
        qsizetype j = i;
        while (j < found.size() &&
               (alone ? typeOf(found.at(j)) == group.typeCode : found.at(j).groupId == group.id)) {
            group.questions.append(found.at(j).question);
            ++j;
        }
        number(group, n);
        layout.groups.append(group);
        i = j;
    }
    return layout;
}
