#include "search/SearchIndex.h"

#include "bank/BankError.h"
#include "bank/TypeCode.h"
#include "pages/ChapterTree.h"
#include "search/SearchText.h"

#include <sqlite3.h>
#include <QFile>
#include <QHash>
#include <QStringList>
#include <cstdio>
#include <cstring>

namespace {
const QString kPathSeparator = QStringLiteral(" › ");

// Every index file gets a connection name of its own: a test may hold several.
QString connectionName(const QString& filePath) {
    return QStringLiteral("searchIndex:") + filePath;
}

// contains_text(haystack, needle): whether the bytes of the needle occur in the haystack.
// UTF-8 never matches in the middle of a character, so a byte search is a character search,
// and a far faster one than SQLite's instr() when every row of the bank is read.
void containsText(sqlite3_context* context, int, sqlite3_value** values) {
    const void* haystack = sqlite3_value_text(values[0]);
    const int haystackBytes = sqlite3_value_bytes(values[0]);
    const void* needle = sqlite3_value_text(values[1]);
    const int needleBytes = sqlite3_value_bytes(values[1]);
    sqlite3_result_int(context, haystack && needle && needleBytes > 0 &&
                                    memmem(haystack, haystackBytes, needle, needleBytes));
}

void addFunctions(const Bank& index) {
    if (sqlite3_create_function_v2(index.handle(), "contains_text", 2,
                                   SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                                   containsText, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw BankError(QString::fromUtf8(sqlite3_errmsg(index.handle())));
    // Short texts read every row: mapped, the pages are not copied on the way.
    index.exec(QStringLiteral("pragma mmap_size=268435456"));
}

// The number a question gets on its chapter page, counted the way the page builder
// counts: one running number across the page, a case's questions as "case.item" with the
// case taking one number, a shared-option group likewise.
struct PageCounter {
    int n = 1;
    int caseNumber = 0;
};
}  // namespace

SearchIndex::SearchIndex(const Bank& bank, const QString& filePath)
    : m_bank(bank), m_filePath(filePath), m_index(connectionName(filePath)) {}

QString SearchIndex::fingerprint(const Bank& bank) {
    // Counts, highest ids and text lengths of everything the index holds.
    const char* const parts[] = {
        "select count(*), ifnull(max(rowid),0), total(id), total(parentid), total(code),"
        " total(length(nodename)) from tree",
        "select count(*), ifnull(max(rowid),0), total(id), total(code), 0, 0 from qtype",
        "select count(*), ifnull(max(rowid),0), total(id), total(treeid), total(qtypeid),"
        " total(length(content)) from readtext",
        "select count(*), ifnull(max(rowid),0), total(id), total(readtextid),"
        " total(length(content)), total(length(explain)) from question",
        "select count(*), ifnull(max(rowid),0), total(id), total(questionid),"
        " total(length(content)), 0 from opinion",
    };
    QStringList values{QString::number(kSchemaVersion)};
    for (const char* sql : parts) {
        QSqlQuery q = bank.exec(QString::fromLatin1(sql));
        if (q.next()) {
            for (int i = 0; i < 6; ++i)
                values << Bank::text(q, i);
        }
    }
    return values.join(QLatin1Char(','));
}

bool SearchIndex::openCurrent() {
    if (m_index.isOpen())
        return true;
    if (!QFile::exists(m_filePath))
        return false;
    try {
        m_index.open(m_filePath);
        addFunctions(m_index);
        if (m_index.integer(QStringLiteral("pragma user_version")) == kSchemaVersion) {
            QSqlQuery stored =
                m_index.exec(QStringLiteral("select value from meta where key='fingerprint'"));
            if (stored.next() && Bank::text(stored, 0) == fingerprint(m_bank)) {
                stored.finish();
                // The full-text table must answer, not only the plain tables.
                m_index.exec(QStringLiteral("select rowid from fts where fts match '\"abc\"'"));
                return true;
            }
        }
    } catch (const BankError&) {
        // Not an index of ours, or a broken one: it is built anew.
    }
    m_index.close();
    return false;
}

void SearchIndex::close() {
    m_index.close();
}

void SearchIndex::rebuild(const std::function<void(int, int)>& progress) {
    m_index.close();
    const QString building = m_filePath + QStringLiteral(".new");
    QFile::remove(building);
    QFile::remove(building + QStringLiteral("-journal"));

    const int total = m_bank.integer(QStringLiteral("select count(*) from question"));
    if (progress)
        progress(0, total);

    Bank out(connectionName(building));
    out.create(building);
    // A half-built file is thrown away, so nothing needs to survive a crash.
    out.exec(QStringLiteral("pragma journal_mode=off"));
    out.exec(QStringLiteral("pragma synchronous=off"));
    out.exec(QStringLiteral("create table meta (key TEXT PRIMARY KEY, value TEXT)"));
    out.exec(
        QStringLiteral("create table doc (rowid INTEGER PRIMARY KEY, questionid INTEGER,"
                       " chapterid INTEGER, path TEXT, number TEXT, stem TEXT, options TEXT,"
                       " explain TEXT)"));
    // The trigram tokenizer finds any run of three or more characters; Chinese text has no
    // spaces to cut words at.
    out.exec(
        QStringLiteral("create virtual table fts using fts5(stem, options, explain,"
                       " content='doc', content_rowid='rowid', tokenize='trigram')"));
    out.begin();
    QSqlQuery insert = out.prepare(
        QStringLiteral("insert into doc (questionid, chapterid, path, number, stem, options,"
                       " explain) values (?, ?, ?, ?, ?, ?, ?)"));

    QHash<QString, int> typeCodes;
    {
        QSqlQuery types = m_bank.exec(QStringLiteral("select id, code from qtype order by rowid"));
        while (types.next()) {
            bool ok = false;
            const int code = Bank::text(types, 1).trimmed().toInt(&ok);
            if (!typeCodes.contains(Bank::text(types, 0)))
                typeCodes.insert(Bank::text(types, 0), ok ? code : -1);
        }
    }
    QSqlQuery groups = m_bank.prepare(QStringLiteral(
        "select id, qtypeid, content, opnum from readtext where treeid=? order by rowid"));
    QSqlQuery questions = m_bank.prepare(QStringLiteral(
        "select id, content, explain from question where readtextid=? order by rowid"));
    QSqlQuery options = m_bank.prepare(
        QStringLiteral("select o.questionid, o.content from opinion o"
                       " join question q on q.id=o.questionid"
                       " join readtext r on r.id=q.readtextid where r.treeid=? order by o.rowid"));

    ChapterTree tree;
    tree.build(m_bank, ViewMode::ExerciseSet);
    const QList<ChapterTree::Node>& nodes = tree.nodes();
    int done = 0;
    int reported = 0;
    for (const ChapterTree::Node& node : nodes) {
        if (node.level != 2)
            continue;
        const ChapterTree::Node& section = nodes.at(node.parent);
        const QString path = nodes.at(section.parent).name + kPathSeparator + section.name +
                             kPathSeparator + node.name;

        QHash<QString, QStringList> optionTexts;
        Bank::run(options, {node.chapterId});
        while (options.next())
            optionTexts[Bank::text(options, 0)].append(SearchText::plain(Bank::text(options, 1)));

        struct Group {
            QString id, typeId, content, opnum;
        };
        QList<Group> groupRows;
        Bank::run(groups, {node.chapterId});
        while (groups.next())
            groupRows.append({Bank::text(groups, 0), Bank::text(groups, 1), Bank::text(groups, 2),
                              Bank::text(groups, 3)});

        PageCounter count;
        for (const Group& group : groupRows) {
            // The page stops at a group whose type it cannot read; so does the index.
            const int c = typeCodes.value(group.typeId, -1);
            if (c < 0)
                break;
            bool opnumOk = true;
            group.opnum.trimmed().toInt(&opnumOk);
            if (c == TypeCode::SharedOptions && !opnumOk)
                break;
            if (c == TypeCode::Case) {
                count.caseNumber = count.n;
            } else if (c == TypeCode::SharedOptions) {
                count.caseNumber = count.n;
                ++count.n;
            }
            // A group's shared text (the case, the shared option list) counts with the options.
            const QString shared = c == TypeCode::Case || c == TypeCode::SharedOptions
                                       ? SearchText::plain(group.content)
                                       : QString();

            Bank::run(questions, {group.id});
            int i = 1;
            while (questions.next()) {
                const QString id = Bank::text(questions, 0);
                QString number;
                if (c >= 1 && c < TypeCode::Case) {
                    number = QString::number(count.n);
                } else if (c == TypeCode::Case) {
                    number = QStringLiteral("%1.%2").arg(count.caseNumber).arg(i);
                    if (i != 1)
                        --count.n;
                } else if (c == TypeCode::SharedOptions) {
                    --count.n;
                    number = QStringLiteral("%1.%2").arg(count.n).arg(i);
                }
                ++i;
                ++count.n;
                ++done;
                if (number.isEmpty())
                    continue;  // a type the page does not show
                QStringList optionList = optionTexts.value(id);
                if (c == TypeCode::SharedOptions)
                    optionList.clear();  // the page shows none of its own options
                if (!shared.isEmpty())
                    optionList.prepend(shared);
                Bank::run(insert, {id.toLongLong(), node.chapterId, path, number,
                                   SearchText::plain(Bank::text(questions, 1)),
                                   optionList.join(QLatin1Char(' ')),
                                   SearchText::plain(Bank::text(questions, 2))});
            }
            if (progress && done - reported >= 500) {
                reported = done;
                progress(done, total);
            }
        }
    }
    out.exec(QStringLiteral("insert into fts(fts) values('rebuild')"));
    out.exec(QStringLiteral("insert into meta (key, value) values ('fingerprint', ?)"),
             {fingerprint(m_bank)});
    out.commit();
    out.exec(QStringLiteral("pragma user_version=%1").arg(kSchemaVersion));
    out.close();

    // One rename puts the new index in place of the old one.
    if (std::rename(QFile::encodeName(building).constData(),
                    QFile::encodeName(m_filePath).constData()) != 0) {
        QFile::remove(building);
        throw BankError(QStringLiteral("无法写入搜索索引：%1").arg(m_filePath));
    }
    m_index.open(m_filePath);
    addFunctions(m_index);
    if (progress)
        progress(total, total);
}
