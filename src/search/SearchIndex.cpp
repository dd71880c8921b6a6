#include "search/SearchIndex.h"

#include "bank/Bank.h"
#include "bank/BankError.h"
#include "bank/TypeCode.h"
#include "pages/ChapterLayout.h"
#include "pages/ChapterTree.h"
#include "search/SearchDatabase.h"
#include "search/SearchIndexError.h"
#include "search/SearchText.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringList>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {
const QString kPathSeparator = QStringLiteral(" › ");
constexpr auto kHash = QCryptographicHash::Blake2b_160;
// Rows read from the bank per statement: the bank's readers hold its lock while a statement
// runs, and the window's writes (a favourite ticked, a page test recorded) must not wait long.
constexpr int kChunkRows = 2048;

// Every connection to the bank gets a name of its own: checks and builds run on a worker
// thread, tests and benchmarks on theirs.
QString bankConnectionName() {
    static std::atomic<int> serial{0};
    return QStringLiteral("searchIndexBank:%1").arg(++serial);
}

void stopUnlessWanted(const SearchIndex::Wanted& wanted) {
    if (wanted && !wanted())
        throw SearchIndex::Abandoned{};
}

// One value into the hash, with its type and length, so that no two different rows hash alike
// by running into each other.
void addValue(QCryptographicHash& hash, sqlite3_stmt* row, int column) {
    const int type = sqlite3_column_type(row, column);
    const char tag = char(type);
    hash.addData(QByteArrayView(&tag, 1));
    if (type == SQLITE_NULL)
        return;
    if (type == SQLITE_INTEGER) {
        const qint64 value = sqlite3_column_int64(row, column);
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(&value), sizeof value));
        return;
    }
    const auto* data = static_cast<const char*>(sqlite3_column_blob(row, column));
    const qint32 size = sqlite3_column_bytes(row, column);
    hash.addData(QByteArrayView(reinterpret_cast<const char*>(&size), sizeof size));
    hash.addData(QByteArrayView(data, size));
}

QString folderOf(const QString& path) {
    return QDir::toNativeSeparators(QFileInfo(path).absolutePath());
}

// What the candidate is told when the index cannot be written.
QString writeFailure(int code, const QString& path) {
    switch (code) {
        case SQLITE_FULL:
            return QStringLiteral("磁盘空间不足，搜索索引无法写入文件夹 %1。请清理磁盘后再次搜索。")
                .arg(folderOf(path));
        case SQLITE_CANTOPEN:
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return QStringLiteral("搜索索引无法写入文件夹 %1。请检查这个文件夹能否写入后再次搜索。")
                .arg(folderOf(path));
        default:
            return QStringLiteral("写入搜索索引 %1 时出错。请再次搜索；仍然出错时请删除这个文件。")
                .arg(QDir::toNativeSeparators(path));
    }
}

// Removes whatever stands at `path` without following a symbolic link: a file, a link, a
// folder with what it holds. False when something is left.
bool clearPath(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat info;
    if (::lstat(name.constData(), &info) != 0)
        return true;  // nothing there (or no folder to hold it)
    if (S_ISDIR(info.st_mode))
        QDir(path).removeRecursively();
    else
        ::unlink(name.constData());
    return ::lstat(name.constData(), &info) != 0;
}

// A rollback journal or write-ahead log beside the index was never written by the program,
// which builds the index in a file of its own and writes nothing to it afterwards: another
// file's leftovers, not to be played into the index.
void removeStrays(const QString& path) {
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        clearPath(path + QLatin1String(suffix));
}

// The temporary file of a build, removed unless the build puts it in place.
class BuildFile {
public:
    explicit BuildFile(const QString& path) : m_path(path) {}
    ~BuildFile() {
        if (!m_kept)
            discard();
    }
    void discard() {
        clearPath(m_path);
        removeStrays(m_path);
    }
    void keep() { m_kept = true; }

private:
    QString m_path;
    bool m_kept = false;
};
}  // namespace

SearchIndex::SearchIndex(const QString& bankPath, const QString& filePath)
    : m_bankPath(bankPath), m_filePath(filePath) {}

QString SearchIndex::realPath() const {
    const QFileInfo info(m_filePath);
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return (folder.isEmpty() ? info.absolutePath() : folder) + QLatin1Char('/') + info.fileName();
}

QByteArray SearchIndex::fingerprint(const Bank& bank, const Wanted& wanted) {
    // Everything the index is made from, in the order the tree and the pages read it.
    static const char* const tables[][2] = {
        {"tree", "id, parentid, code, nodename"},
        {"qtype", "id, code"},
        {"readtext", "id, treeid, qtypeid, content, opnum"},
        {"question", "id, readtextid, content, explain"},
        {"opinion", "questionid, content"},
    };
    QCryptographicHash hash(kHash);
    hash.addData(QByteArray::number(kSchemaVersion));
    sqlite3* db = bank.handle();
    if (!db)
        throw BankError(QStringLiteral("题库没有打开"));
    for (const auto& table : tables) {
        hash.addData(QByteArrayView(table[0]));
        const QByteArray sql = QByteArray("select rowid, ") + table[1] + " from " + table[0] +
                               " where rowid > ?1 order by rowid limit " +
                               QByteArray::number(kChunkRows);
        sqlite3_stmt* row = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &row, nullptr) != SQLITE_OK)
            throw BankError(QString::fromUtf8(sqlite3_errmsg(db)));
        const int columns = sqlite3_column_count(row);
        qint64 last = std::numeric_limits<qint64>::min();
        try {
            for (;;) {
                sqlite3_bind_int64(row, 1, last);
                int rows = 0;
                int rc;
                while ((rc = sqlite3_step(row)) == SQLITE_ROW) {
                    for (int c = 0; c < columns; ++c)
                        addValue(hash, row, c);
                    last = sqlite3_column_int64(row, 0);
                    ++rows;
                }
                if (rc != SQLITE_DONE)
                    throw BankError(QString::fromUtf8(sqlite3_errmsg(db)));
                sqlite3_reset(row);  // the bank's lock goes between the pieces
                if (rows < kChunkRows)
                    break;
                stopUnlessWanted(wanted);
            }
        } catch (...) {
            sqlite3_finalize(row);
            throw;
        }
        sqlite3_finalize(row);
    }
    return hash.result();
}

QByteArray SearchIndex::contentHash(const SearchDatabase& index, const Wanted& wanted) {
    QCryptographicHash hash(kHash);
    SearchDatabase::Statement rows = index.prepare(
        QStringLiteral("select rowid, questionid, chapterid, path, number, stem, options, explain"
                       " from doc order by rowid"));
    rows.bind({});
    for (int n = 1; rows.next(); ++n) {
        for (int c = 0; c < 8; ++c)
            addValue(hash, rows.handle(), c);
        if (n % kChunkRows == 0)
            stopUnlessWanted(wanted);
    }
    return hash.result();
}

SearchIndex::State SearchIndex::check(const Wanted& wanted) const {
    const QString path = realPath();
    struct stat info;
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return State::Missing;
    if (!S_ISREG(info.st_mode))
        return State::Occupied;
    removeStrays(path);
    try {
        SearchDatabase index;
        index.open(path, SearchDatabase::Access::Update);
        index.setWanted(wanted);
        if (index.integer(QStringLiteral("pragma user_version")) != kSchemaVersion)
            return State::Stale;
        QByteArray builtFrom;
        QByteArray content;
        {
            SearchDatabase::Statement meta =
                index.prepare(QStringLiteral("select key, value from meta"));
            meta.bind({});
            while (meta.next()) {
                if (meta.text(0) == QLatin1String("fingerprint"))
                    builtFrom = meta.bytes(1).toByteArray();
                else if (meta.text(0) == QLatin1String("content"))
                    content = meta.bytes(1).toByteArray();
            }
        }
        try {
            Bank bank(bankConnectionName());
            bank.openReadOnly(m_bankPath);
            if (builtFrom != fingerprint(bank, wanted))
                return State::Stale;
        } catch (const BankError&) {
            return State::Stale;  // the build tells why the bank cannot be read
        }
        stopUnlessWanted(wanted);
        {
            SearchDatabase::Statement quick = index.prepare(QStringLiteral("pragma quick_check"));
            quick.bind({});
            if (!quick.next() || quick.text(0) != QLatin1String("ok"))
                return State::Damaged;
        }
        if (contentHash(index, wanted) != content)
            return State::Damaged;
        stopUnlessWanted(wanted);
        // With rank 1 the full-text data is checked against the content it indexes.
        index.exec(QStringLiteral("insert into fts(fts, rank) values('integrity-check', 1)"));
        return State::Current;
    } catch (const SearchIndexError&) {
        stopUnlessWanted(wanted);  // an interrupted check says nothing of the file
        return State::Damaged;
    }
}

void SearchIndex::build(const Progress& progress, const Wanted& wanted) {
    QDir().mkpath(QFileInfo(m_filePath).absolutePath());
    const QString path = realPath();
    const QString building = path + QStringLiteral(".new");
    for (const QString& occupied : {building, path}) {
        if (!clearPath(occupied))
            throw SearchIndexError(
                SQLITE_CANTOPEN, QStringLiteral("cannot remove %1").arg(occupied),
                QStringLiteral(
                    "%1 被一个无法删除的文件或文件夹占用，搜索索引无法建立。请删除它后再次搜索。")
                    .arg(QDir::toNativeSeparators(occupied)));
    }
    removeStrays(path);
    BuildFile temporary(building);
    try {
        Bank bank(bankConnectionName());
        try {
            bank.openReadOnly(m_bankPath);
        } catch (const BankError& e) {
            throw SearchIndexError(
                0, e.message(),
                QStringLiteral(
                    "无法读取题库文件 %1，搜索索引没有建立。请重新启动本软件后再次搜索。")
                    .arg(QDir::toNativeSeparators(m_bankPath)));
        }
        // A bank changed while it was read (outside the program) is read again, twice at most;
        // after that the index keeps the fingerprint from before, and the next check finds it
        // stale.
        for (int attempt = 1;; ++attempt) {
            const QByteArray before = fingerprint(bank, wanted);
            SearchDatabase out;
            out.open(building, SearchDatabase::Access::Create);
            write(bank, out, progress, wanted);
            if (fingerprint(bank, wanted) != before && attempt < 3) {
                out.close();
                temporary.discard();
                continue;
            }
            SearchDatabase::Statement meta =
                out.prepare(QStringLiteral("insert into meta (key, value) values (?, ?)"));
            meta.bind({QStringLiteral("fingerprint"), before});
            meta.next();
            meta.bind({QStringLiteral("content"), contentHash(out, wanted)});
            meta.next();
            meta.reset();
            out.exec(QStringLiteral("commit"));
            out.exec(QStringLiteral("pragma user_version=%1").arg(kSchemaVersion));
            break;
        }
    } catch (const BankError& e) {
        throw SearchIndexError(
            0, e.message(),
            QStringLiteral("读取题库文件 %1 时出错，搜索索引没有建立。请重新启动本软件后再次搜索。")
                .arg(QDir::toNativeSeparators(m_bankPath)));
    } catch (const SearchIndexError& e) {
        if (!e.reason().isEmpty())
            throw;
        throw SearchIndexError(e.code(), e.detail(), writeFailure(e.code(), building));
    }

    // Under the index's name only once complete: a crash leaves no half-built index there. (The
    // old index went first, which leaves the new one the room it took.)
    if (std::rename(QFile::encodeName(building).constData(), QFile::encodeName(path).constData()) !=
        0) {
        const int error = errno;
        throw SearchIndexError(error == ENOSPC ? SQLITE_FULL : SQLITE_CANTOPEN,
                               QString::fromLocal8Bit(std::strerror(error)),
                               writeFailure(error == ENOSPC ? SQLITE_FULL : SQLITE_CANTOPEN, path));
    }
    temporary.keep();
}

void SearchIndex::write(const Bank& bank, SearchDatabase& out, const Progress& progress,
                        const Wanted& wanted) const {
    const int total = bank.integer(QStringLiteral("select count(*) from question"));
    if (progress)
        progress(0, total);
    // A half-built file is thrown away, so nothing needs to survive a crash.
    out.exec(QStringLiteral(
        "pragma journal_mode=off; pragma synchronous=off;"
        " create table meta (key TEXT PRIMARY KEY, value BLOB);"
        " create table doc (rowid INTEGER PRIMARY KEY, questionid INTEGER, chapterid INTEGER,"
        " path TEXT, number TEXT, stem TEXT, options TEXT, explain TEXT);"
        // The trigram tokenizer finds any run of three or more characters; Chinese text has
        // no spaces to cut words at.
        " create virtual table fts using fts5(stem, options, explain, content='doc',"
        " content_rowid='rowid', tokenize='trigram');"
        " begin"));
    SearchDatabase::Statement insert = out.prepare(
        QStringLiteral("insert into doc (questionid, chapterid, path, number, stem, options,"
                       " explain) values (?, ?, ?, ?, ?, ?, ?)"));
    // The full-text index grows with the rows rather than in one pass at the end, so that the
    // progress the window shows moves evenly.
    SearchDatabase::Statement index = out.prepare(QStringLiteral(
        "insert into fts (rowid, stem, options, explain) values (last_insert_rowid(), ?, ?, ?)"));

    ChapterTree tree;
    tree.build(bank, ViewMode::ExerciseSet);
    const QList<ChapterTree::Node>& nodes = tree.nodes();
    int done = 0;
    int reported = 0;
    for (const ChapterTree::Node& node : nodes) {
        if (node.level != 2)
            continue;
        stopUnlessWanted(wanted);
        const ChapterTree::Node& section = nodes.at(node.parent);
        const QString path = nodes.at(section.parent).name + kPathSeparator + section.name +
                             kPathSeparator + node.name;
        // The chapter as its page shows it, numbers included; where the page stops at a
        // group it cannot read, so does the index.
        const ChapterLayout layout = ChapterLayout::read(
            bank, node.chapterId, ViewMode::ExerciseSet, ChapterLayout::Detail::Texts);
        for (const ChapterLayout::Group& group : layout.groups) {
            const int c = group.typeCode;
            // A group's shared text (the case, the shared option list) counts with the options.
            const QString shared = c == TypeCode::Case || c == TypeCode::SharedOptions
                                       ? SearchText::plain(group.content)
                                       : QString();
            for (const ChapterLayout::Question& question : group.questions) {
                ++done;
                const QString number = question.label();
                if (number.isEmpty())
                    continue;  // a type the page does not show
                QStringList values;
                for (const ChapterLayout::Option& option : question.options)
                    values << SearchText::plain(option.content);
                if (!shared.isEmpty())
                    values.prepend(shared);
                values.removeAll(QString());
                const QString stem = SearchText::plain(question.content);
                const QString optionText = values.join(QChar(SearchText::kValueSeparator));
                const QString explain = SearchText::plain(question.explain);
                insert.bind(
                    {qint64(question.id), node.chapterId, path, number, stem, optionText, explain});
                insert.next();
                index.bind({stem, optionText, explain});
                index.next();
            }
            if (progress && done - reported >= 500) {
                reported = done;
                progress(done, total);
            }
        }
    }
    insert.reset();
    index.reset();
    if (progress)
        progress(total, total);
}
