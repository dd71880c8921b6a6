/*
 * Tests full-text search over question banks. Each bank is written to a temporary folder, indexed
 * once by SearchIndex, and queried through QuestionSearch on a read-only SearchDatabase. Results
 * are compared either to fixed strings or to a naive scan of the bank itself. SearchText's
 * conversion of stored HTML to plain text and its highlighting are checked case by case. Scratch
 * banks cover the index file's life: which changes make check report Stale, Damaged or Occupied,
 * how build replaces what it finds, a full disk, and the worker thread's signals. initTestCase
 * must run first, because the query tests read the four indexes it puts into m_banks.
 */
#include "SearchFixture.h"
#include "TestSupport.h"
#include "bank/Bank.h"
#include "bank/BankWriter.h"
#include "bank/SyntheticBank.h"
#include "bank/TypeCode.h"
#include "pages/ChapterPageBuilder.h"
#include "search/QuestionSearch.h"
#include "search/SearchDatabase.h"
#include "search/SearchIndex.h"
#include "search/SearchIndexError.h"
#include "search/SearchIndexWorker.h"
#include "search/SearchText.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>
#include <map>

// Lets QTest data columns hold the scope and state enums.
Q_DECLARE_METATYPE(QuestionSearch::Scope)
Q_DECLARE_METATYPE(SearchIndex::State)

namespace {
// Bank text written the way hand-made banks are: raw "<" before digits and words, entities of
// every kind, markup a reader never sees (comments, scripts, styles, attributes).
const char* const kMarkupBank = R"(
[part] 标记
[section] 实体
[chapter] 字符
[group 3]
q: 体温39&deg;C，白细胞12&times;10<sup>9</sup>/L，血钾<3.5 mmol/L
A: 血糖&le;7.0&nbsp;mmol/L
B: 剂量5&plusmn;1&micro;g，&#x3b1;受体与&#946;受体，&#x80;
answer: A
explain: 比值<1、<2 与 x &lt;y；&amp;deg; 是写法；&notit; 与 &ampx
q: 隐藏<!-- 注释里的肺炎 -->的文字<script>var s = "脚本里的肺炎</p>";</script><style>p{}</style>可见
A: <span title="属性里的肺炎>">甲</span>
B: 乙<img alt="图片说明里的肺炎" src="x.png">
answer: A
explain: 结尾<b 没有闭合的标签
)";

// A bank file's rows hold still while it is replaced: a new file is renamed over it.
void replaceFile(const QString& path, const QString& sourceText) {
    // Writes the whole new bank beside the old one first. rename then replaces the path in one
    // step, so an open of the path meets either the old file or the complete new one.
    const QString next = path + QStringLiteral(".next");
    TestSupport::writeBank(next, sourceText);
    QVERIFY(std::rename(QFile::encodeName(next).constData(), QFile::encodeName(path).constData()) ==
            0);
}

// Gives an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Uses lstat, not stat, so a symbolic link to a regular file does not count: the path itself must
// be the file.
bool isRegularFile(const QString& path) {
    struct stat info;
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}
}  // namespace

// The search index and its queries against real banks and real index files.
class TestSearch : public QObject {
    Q_OBJECT
private:
    // A bank and its index, built once for the queries.
    struct Indexed {
        // Kept so the reference search can reopen the bank on its own.
        QString bankPath;
        std::unique_ptr<SearchIndex> index;
        // Opened read-only on the index's real path once the build is done.
        std::unique_ptr<SearchDatabase> database;
    };

    // Hits as "id+place" ("4o": question 4 found in its options), in the order ranked.
    static QString hits(const QuestionSearch::Result& result) {
        QStringList out;
        for (const QuestionSearch::Hit& hit : result.hits)
            out << QString::number(hit.questionId) + QLatin1Char("soe"[hit.place]);
        return out.join(QLatin1Char(' '));
    }
    static QString find(const SearchDatabase& database, const QString& query,
                        QuestionSearch::Scope scope = QuestionSearch::Scope::Everything) {
        return hits(QuestionSearch(database).find(query, scope));
    }

    // A naive search for `query` over the bank itself: every question the index lists, in its
    // order, its texts read from the bank and made plain one by one, each option a text of its
    // own; a Latin letter matches either case. Ranked as the search ranks: stems, then options
    // and shared texts, then explanations.
    static QString referenceHits(const Indexed& indexed, const QString& query,
                                 QuestionSearch::Scope scope) {
        // The query passes through the same normalisation as the real search, so blanks are
        // trimmed and collapsed. An empty needle means no hits, as the blank query case expects.
        const QString needle = SearchText::query(query);
        if (needle.isEmpty())
            return QString();
        // Folds only ASCII A to Z. Full-width letters stay as they are, matching the case where
        // full-width case is not folded.
        const auto folded = [](QString text) {
            for (QChar& c : text) {
                if (c >= u'A' && c <= u'Z')
                    c = QChar(c.unicode() + 32);
            }
            return text;
        };
        const QString n = folded(needle);
        // Each text is made plain on its own before matching, so a needle never spans two options,
        // or a stem and its options.
        const auto holds = [&](const QString& html) {
            return folded(SearchText::plain(html)).contains(n);
        };
        Bank bank(QStringLiteral("reference"));
        bank.openReadOnly(indexed.bankPath);
        // The doc table's row order, taken from the index, sets the order within each rank. The
        // reference only decides which questions hit and in which place.
        QList<qint64> order;
        {
            SearchDatabase::Statement docs = indexed.database->prepare(
                QStringLiteral("select questionid from doc order by rowid"));
            docs.bind({});
            while (docs.next())
                order << docs.integer(0);
        }
        // One list per place, stems, then options, then explanations, joined at the end.
        QStringList ranked[3];
        for (const qint64 id : order) {
            QSqlQuery q =
                bank.exec(QStringLiteral(
                              "select q.content, q.explain, r.content, t.code from question q"
                              " join readtext r on r.id=q.readtextid join qtype t on t.id=r.qtypeid"
                              " where q.id=?"),
                          {id});
            // A question the index lists but the bank lacks is skipped.
            if (!q.next())
                continue;
            // The type code is reached through the question's reading text. It decides whether
            // that shared text counts with the options.
            const int code = Bank::text(q, 3).trimmed().toInt();
            bool inOptions = false;
            // For case and shared-option types the reading text counts as an option hit.
            // Shared-option questions take their options from that text alone, so their own
            // opinion rows are not read.
            if (code == TypeCode::Case || code == TypeCode::SharedOptions)
                inOptions = holds(Bank::text(q, 2));
            if (code != TypeCode::SharedOptions) {
                QSqlQuery options = bank.exec(
                    QStringLiteral("select content from opinion where questionid=?"), {id});
                // Stops at the first option holding the needle.
                while (options.next() && !inOptions)
                    inOptions = holds(Bank::text(options, 0));
            }
            const QString mark = QString::number(id);
            // A stem hit wins over the other places. In stem scope a question without one is
            // dropped before its options or explanation are looked at.
            if (holds(Bank::text(q, 0)))
                ranked[0] << mark + QLatin1Char('s');
            else if (scope == QuestionSearch::Scope::Stems)
                continue;
            else if (inOptions)
                ranked[1] << mark + QLatin1Char('o');
            else if (holds(Bank::text(q, 1)))
                ranked[2] << mark + QLatin1Char('e');
        }
        return (ranked[0] + ranked[1] + ranked[2]).join(QLatin1Char(' '));
    }

    // Each index must start Missing and be Current after one build. The database then opens the
    // path the index resolved, which can differ from the given one when links are involved.
    void indexBank(const QString& name, const QString& bankPath) {
        Indexed& indexed = m_banks[name];
        indexed.bankPath = bankPath;
        indexed.index =
            std::make_unique<SearchIndex>(bankPath, m_dir.filePath(name + QStringLiteral(".idx")));
        QCOMPARE(indexed.index->check(), SearchIndex::State::Missing);
        indexed.index->build();
        QCOMPARE(indexed.index->check(), SearchIndex::State::Current);
        indexed.database = std::make_unique<SearchDatabase>();
        indexed.database->open(indexed.index->realPath(), SearchDatabase::Access::Read);
    }
    // at throws for an unknown name instead of adding an empty entry.
    const SearchDatabase& database(const QString& name) { return *m_banks.at(name).database; }

    // What a worker reported, heard on the test's thread in order (its signals come from its
    // own thread).
    struct Reports {
        // Receiver of every connection, so each lambda runs on the test's thread when its event
        // loop spins, as the QTRY macros do while waiting.
        QObject inbox;
        // Each entry holds one signal's arguments, job number first.
        QList<QVariantList> ready, building, progress, failed;
        explicit Reports(SearchIndexWorker& worker) {
            QObject::connect(&worker, &SearchIndexWorker::ready, &inbox,
                             [this](int job, bool built) {
                                 ready.append({job, built});
                             });
            QObject::connect(&worker, &SearchIndexWorker::building, &inbox,
                             [this](int job) { building.append(QVariantList{job}); });
            QObject::connect(&worker, &SearchIndexWorker::progress, &inbox,
                             [this](int job, int done, int total) {
                                 progress.append({job, done, total});
                             });
            QObject::connect(&worker, &SearchIndexWorker::failed, &inbox,
                             [this](int job, const QString& reason) {
                                 failed.append({job, reason});
                             });
        }
    };

    // A fresh bank of the fixture with its index, for the tests that change or damage them.
    struct Scratch {
        QString folder;
        QString bankPath;
        QString indexPath;
    };
    // Removes a bank left at the path by an earlier data row, then writes the fixture afresh. The
    // index path is only named here, never created.
    Scratch scratch(const QString& name) {
        Scratch s;
        s.folder = m_dir.filePath(name);
        QDir().mkpath(s.folder);
        s.bankPath = s.folder + QStringLiteral("/med.mdb");
        s.indexPath = s.folder + QStringLiteral("/search.idx");
        QFile::remove(s.bankPath);
        TestSupport::writeBank(s.bankPath, QString::fromUtf8(kSearchFixture));
        return s;
    }

private slots:
    // Four banks are built: the shared fixture, the markup bank above, a copy of the sample bank
    // shipped with the program, and a generated one.
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        const QString fixture = m_dir.filePath(QStringLiteral("fixture.mdb"));
        TestSupport::writeBank(fixture, QString::fromUtf8(kSearchFixture));
        indexBank(QStringLiteral("fixture"), fixture);

        const QString markup = m_dir.filePath(QStringLiteral("markup.mdb"));
        TestSupport::writeBank(markup, QString::fromUtf8(kMarkupBank));
        indexBank(QStringLiteral("markup"), markup);

        const QString sample = m_dir.filePath(QStringLiteral("sample.mdb"));
        QVERIFY(QFile::copy(QStringLiteral(MINGTU_PROGRAM_DIR "/Data/med.mdb"), sample));
        indexBank(QStringLiteral("sample"), sample);

        // Five options to a question, one ending "篇幅" and the next beginning "备选".
        const QString synthetic = m_dir.filePath(QStringLiteral("synthetic.mdb"));
        BankWriter::write(SyntheticBank::make(20, 30), synthetic);
        indexBank(QStringLiteral("synthetic"), synthetic);
    }

    void queries_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QuestionSearch::Scope>("scope");
        QTest::addColumn<QString>("expected");
        const auto all = QuestionSearch::Scope::Everything;
        const auto stems = QuestionSearch::Scope::Stems;
        // Expected strings list hits in rank order: all stem hits, then option and shared-text
        // hits, then explanation hits, in bank order within each.
        QTest::newRow("one character, stem before option") << "肺" << all << "1s 4o";
        QTest::newRow("two characters") << "首选" << all << "1s 6s 7s";
        QTest::newRow("three characters, shared options before explanation")
            << "沙丁胺" << all << "6o 7o 8e";
        // Question 8 holds the text in its options and question 1 only in its explanation, so 8
        // comes first despite its larger id.
        QTest::newRow("rank beats bank order") << "哮鸣音" << all << "8o 1e";
        QTest::newRow("stems only") << "哮鸣音" << stems << "";
        QTest::newRow("stems only, two characters") << "首选" << stems << "1s 6s 7s";
        QTest::newRow("case text counts with the options") << "咳嗽咳痰" << all << "4o 5o";
        QTest::newRow("across markup") << "PaO2" << all << "2s";
        QTest::newRow("entity read as a blank") << "O2 降低" << all << "2s";
        QTest::newRow("Latin letters in either case") << "pao2" << all << "2s";
        // Quotes, OR, NEAR, parentheses, star, minus, percent and underscore are all matched as
        // literal characters. Full-text query syntax and LIKE wildcards typed into a query
        // therefore have no effect of their own.
        QTest::newRow("quotes as typed") << "\"引号\"" << all << "3s";
        QTest::newRow("one quote") << "\"" << all << "3s";
        QTest::newRow("NEAR and parentheses") << "NEAR(甲 乙)" << all << "3s";
        QTest::newRow("star and minus") << "a*b - c" << all << "3s";
        QTest::newRow("minus alone") << "-" << all << "3s";
        QTest::newRow("query syntax is text") << "肺炎\" OR \"哮喘" << all << "";
        QTest::newRow("percent sign as typed") << "%" << all << "";
        QTest::newRow("underscore as typed") << "a_b" << all << "";
        QTest::newRow("underscore in a short text") << "a_" << all << "";
        QTest::newRow("no hit") << "糖尿病" << all << "";
        QTest::newRow("blanks around ignored") << "  首选 " << all << "1s 6s 7s";
        QTest::newRow("blanks inside read as one") << "O2 \t 降低" << all << "2s";
        QTest::newRow("blank query finds nothing") << "   " << all << "";
        // Half-width and full-width letters are kept apart: CT finds question 5's option and ＣＴ
        // its explanation. Only half-width letters fold case.
        QTest::newRow("half-width letters find half-width") << "CT" << all << "5o";
        QTest::newRow("full-width letters find full-width") << "ＣＴ" << all << "5e";
        QTest::newRow("half-width in a longer text") << "胸部ct" << all << "5o";
        QTest::newRow("full-width in a longer text") << "胸部ＣＴ" << all << "5e";
        QTest::newRow("full-width case is not folded") << "胸部ｃｔ" << all << "";
        // Texts of separate options are not joined, so a query spanning the end of one and the
        // start of the next finds nothing.
        QTest::newRow("the end of one option and the start of the next")
            << "青霉素G 红霉" << all << "";
        QTest::newRow("two options, short text") << "G 红" << all << "";
        QTest::newRow("case text and the first option") << "咳痰 慢性" << all << "";
    }
    void queries() {
        QFETCH(QString, query);
        QFETCH(QuestionSearch::Scope, scope);
        QFETCH(QString, expected);
        const QuestionSearch::Result result =
            QuestionSearch(database(QStringLiteral("fixture"))).find(query, scope);
        QCOMPARE(hits(result), expected);
        // With no limit passed, every hit found is returned in these cases.
        QCOMPARE(result.total, result.hits.size());
    }

    // Bank text as the page shows it: raw "<", references, markup that shows nothing.
    void markupQueries_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("expected");
        // The stored text uses entities and raw < signs. Queries are typed as the page renders
        // them.
        QTest::newRow("named reference") << "39°C"
                                         << "1s";
        QTest::newRow("superscript joins") << "12×109/L"
                                           << "1s";
        QTest::newRow("raw < before a digit") << "<3.5"
                                              << "1s";
        QTest::newRow("raw < with a blank after") << "<3.5 mmol"
                                                  << "1s";
        QTest::newRow("≤ and a no-break space") << "≤7.0 mmol"
                                                << "1o";
        QTest::newRow("±, µ and numeric references") << "5±1\u00b5g，α受体与β受体"
                                                     << "1o";
        // &#x80; reads as the euro sign, as windows-1252 has it, not as a control character.
        QTest::newRow("numeric reference in the C1 range") << "€"
                                                           << "1o";
        QTest::newRow("raw < before digits") << "<1、<2"
                                             << "1e";
        QTest::newRow("&lt; after a blank") << "x <y"
                                            << "1e";
        QTest::newRow("an escaped reference reads as written") << "&deg;"
                                                               << "1e";
        QTest::newRow("longest legacy name") << "¬it; 与 &x"
                                             << "1e";
        // Comment, script and style contents vanish, and the visible parts join without a blank.
        QTest::newRow("comment, script and style left out") << "隐藏的文字可见"
                                                            << "2s";
        QTest::newRow("text inside a comment") << "注释里"
                                               << "";
        QTest::newRow("text inside a script") << "脚本里"
                                              << "";
        QTest::newRow("text inside an attribute") << "属性里"
                                                  << "";
        QTest::newRow("picture description") << "图片说明"
                                             << "";
        // Everything after an unclosed tag is dropped, so text inside it is not found, while text
        // before it is.
        QTest::newRow("an unclosed tag takes the rest") << "没有闭合"
                                                        << "";
        QTest::newRow("text before an unclosed tag") << "结尾"
                                                     << "2e";
        // Tag names and markup are not searchable text.
        QTest::newRow("markup itself") << "<sup>"
                                       << "";
        QTest::newRow("tag name") << "span"
                                  << "";
    }
    void markupQueries() {
        QFETCH(QString, query);
        QFETCH(QString, expected);
        QCOMPARE(find(database(QStringLiteral("markup")), query), expected);
    }

    // Every query finds what a naive search over the bank's own texts finds.
    void asTheReferenceFinds_data() {
        QTest::addColumn<QString>("bank");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QuestionSearch::Scope>("scope");
        const auto all = QuestionSearch::Scope::Everything;
        const auto stems = QuestionSearch::Scope::Stems;
        // Many of these put < right before a digit, or mix entities and superscripts, where the
        // plain text and the stored HTML differ most.
        const char* const sample[] = {"<0.5",
                                      "血小板<20",
                                      "0.5×10",
                                      "中性粒细胞<0.5×109/L",
                                      "<5%",
                                      "<5%且",
                                      "原始细胞<5%",
                                      "<7.0%",
                                      "<130/80 mmHg",
                                      "白蛋白<30",
                                      "（<30 g/L）",
                                      "pH<7.0",
                                      "<15",
                                      ">3.5 g/d",
                                      "≥1.0×109/L",
                                      "10<sup>",
                                      "sup",
                                      "9</sup>",
                                      "<5% 无髓外",
                                      "贫血 骨髓增生",
                                      "肺炎",
                                      "首选",
                                      "病",
                                      "的",
                                      "A",
                                      "hb",
                                      "HbA1c",
                                      "mmHg",
                                      "  贫血 ",
                                      "PaO2",
                                      "×",
                                      "%",
                                      "/",
                                      "<",
                                      "< 5",
                                      "&nbsp;",
                                      "&"};
        for (const char* query : sample) {
            // Each sample query runs in both scopes.
            QTest::addRow("sample: %s", query) << "sample" << query << all;
            QTest::addRow("sample, stems: %s", query) << "sample" << query << stems;
        }
        // The synthetic bank's options end and begin with the same words, so several of these
        // queries check that a match never crosses an option boundary.
        const char* const synthetic[] = {
            "幅 备选", "篇幅 备选答案2", "幅 备",    "备选答案1", "篇幅",
            "第123题", "临床表现",       "咳痰十年", "甲 B．乙",  "A．甲",
            "戊",      "题的解析",       "第1题：",  "患者，男",  "十年，加重",
            "解析。",  "备选答案5，内容"};
        for (const char* query : synthetic)
            QTest::addRow("synthetic: %s", query) << "synthetic" << query << all;
        const char* const markup[] = {"肺炎", "<", "&", "°", "mmol", "甲", "乙", "结尾", "可见"};
        for (const char* query : markup)
            QTest::addRow("markup: %s", query) << "markup" << query << all;
    }
    void asTheReferenceFinds() {
        QFETCH(QString, bank);
        QFETCH(QString, query);
        QFETCH(QuestionSearch::Scope, scope);
        const QuestionSearch::Result result =
            QuestionSearch(database(bank)).find(query, scope, 1000000);
        const QString expected = referenceHits(m_banks.at(bank), query, scope);
        QCOMPARE(hits(result), expected);
        QCOMPARE(result.total, result.hits.size());
    }

    // Queries that once found nothing (text after a raw "<") or too much (text across two
    // options), checked directly as well.
    void knownFaults() {
        const SearchDatabase& sample = database(QStringLiteral("sample"));
        for (const char* query : {"<0.5", "血小板<20", "0.5×10"})
            QVERIFY2(!find(sample, QString::fromUtf8(query)).isEmpty(), query);
        // This query spans the end of one option and the start of the next, so it must find
        // nothing.
        QCOMPARE(find(database(QStringLiteral("synthetic")), QStringLiteral("幅 备选")), QString());
        const QuestionSearch::Result options =
            QuestionSearch(database(QStringLiteral("synthetic")))
                .find(QStringLiteral("备选答案3"), QuestionSearch::Scope::Everything, 1);
        QCOMPARE(options.hits.size(), 1);
        // The option that matched, not the list of them.
        QCOMPARE(options.hits.at(0).matched,
                 QStringLiteral("备选答案3，内容较长以便接近真实题目的篇幅"));
    }

    // Every question carries its chapter path and the number its chapter page shows.
    void numbersAsThePageShowsThem() {
        // This query matches questions 1, 4 and 8. For each one the chapter page is built, and the
        // fragment holding the question's element must show the same number.
        const SearchDatabase& index = database(QStringLiteral("fixture"));
        const QuestionSearch::Result result =
            QuestionSearch(index).find(QStringLiteral("是"), QuestionSearch::Scope::Everything);
        Bank bank(QStringLiteral("pages"));
        bank.openReadOnly(m_banks.at(QStringLiteral("fixture")).bankPath);
        QStringList numbers;
        for (const QuestionSearch::Hit& hit : result.hits) {
            numbers << QString::number(hit.questionId) + QLatin1Char('=') + hit.number;
            ChapterPageBuilder::Page page;
            ChapterPageBuilder(bank).build(hit.chapterId, ViewMode::ExerciseSet, page);
            // The page marks each question with an element named fan plus its id. The number
            // follows right after the tag, or starts a fragment that opens with a no-break space.
            const QString element = QStringLiteral("'fan%1'>").arg(hit.questionId);
            bool found = false;
            // A later fragment holding the element overwrites found, so the last such fragment
            // decides.
            for (const QString& fragment : page.fragments) {
                if (fragment.contains(element))
                    found = fragment.contains(element + hit.number + QStringLiteral(". ")) ||
                            fragment.startsWith(QStringLiteral("&nbsp") + hit.number +
                                                QStringLiteral(". "));
            }
            QVERIFY2(found, qPrintable(numbers.last()));
        }
        // Numbers are display strings, not ids: question 4 shows as 4.1 and question 8 as 2.
        QCOMPARE(numbers.join(QLatin1Char(' ')), QStringLiteral("1=1 4=4.1 8=2"));
        const QuestionSearch::Result shared =
            QuestionSearch(index).find(QStringLiteral("首选"), QuestionSearch::Scope::Stems);
        // Questions 6 and 7 show as 1.1 and 1.2, and each hit carries its chapter path joined with
        // ›.
        QCOMPARE(shared.hits.at(1).number, QStringLiteral("1.1"));
        QCOMPARE(shared.hits.at(2).number, QStringLiteral("1.2"));
        QCOMPARE(shared.hits.at(2).path, QStringLiteral("内科学 › 呼吸系统 › 哮喘"));
    }

    void fewerShownThanFound() {
        const QuestionSearch::Result result =
            QuestionSearch(database(QStringLiteral("fixture")))
                .find(QStringLiteral("首选"), QuestionSearch::Scope::Stems, 2);
        // total counts every match even when the limit cuts the shown hits to two.
        QCOMPARE(result.total, 3);
        QCOMPARE(hits(result), QStringLiteral("1s 6s"));
    }

    void markupMadePlain_data() {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("plain");
        // Inline tags vanish without a gap. Line breaks and closing block tags become one blank.
        QTest::newRow("subscript") << "P<sub>2</sub>"
                                   << "P2";
        QTest::newRow("line break") << "甲<br>乙"
                                    << "甲 乙";
        QTest::newRow("closing block tag") << "甲</p>乙"
                                           << "甲 乙";
        QTest::newRow("entities") << "a&lt;b&amp;c&#27700;&#x6c34;"
                                  << "a<b&c水水";
        QTest::newRow("bare nbsp") << "甲&nbsp乙"
                                   << "甲 乙";
        // Runs of blanks, no-break spaces included, become one blank and the ends are trimmed. The
        // full-width space U+3000 is kept.
        QTest::newRow("no-break space") << "甲\u00a0\u00a0乙"
                                        << "甲 乙";
        QTest::newRow("blanks collapse, full-width space stays") << " 甲 \n 乙　丙 "
                                                                 << "甲 乙　丙";
        // A < stays as text before a blank, a digit, a Chinese character or the end of the text.
        // An end tag is dropped even when it is empty or begins with a digit.
        QTest::newRow("lone angle bracket") << "a < b"
                                            << "a < b";
        QTest::newRow("< before a digit") << "中性粒细胞<0.5×10<sup>9</sup>/L"
                                          << "中性粒细胞<0.5×109/L";
        QTest::newRow("< before a Chinese character") << "甲<乙>丙"
                                                      << "甲<乙>丙";
        QTest::newRow("< at the end") << "x<"
                                      << "x<";
        QTest::newRow("</ at the end") << "x</"
                                       << "x</";
        QTest::newRow("empty end tag") << "a</>b"
                                       << "ab";
        QTest::newRow("end tag of a digit") << "a</3>b"
                                            << "ab";
        // Unknown names stay as written. Some legacy names are decoded even without a semicolon,
        // so &notit; becomes ¬it; while &notin; still reads as ∉.
        QTest::newRow("unknown entity kept") << "&foo; x"
                                             << "&foo; x";
        QTest::newRow("legacy name without semicolon") << "&ampx &notit; &notin;"
                                                       << "&x ¬it; ∉";
        QTest::newRow("reference beyond the BMP") << "&fopf;&#x1D557;"
                                                  << "\U0001D557\U0001D557";
        // Zero, surrogates, values past U+10FFFF and overflowing numbers each become U+FFFD.
        QTest::newRow("numbers that name no character") << "&#0;&#xD800;&#x110000;&#99999999999;"
                                                        << "\ufffd\ufffd\ufffd\ufffd";
        QTest::newRow("C1 range read as windows-1252") << "&#x80;&#150;&#x81;"
                                                       << "€–\u0081";
        // &# with no digits is left as written.
        QTest::newRow("no digits") << "&#; &#x; &#xg"
                                   << "&#; &#x; &#xg";
        // <!--> and <!---> each end a comment at once. An unclosed comment drops the rest of the
        // text.
        QTest::newRow("comment") << "a<!-- b -->c<!---->d<!-->e<!--->f"
                                 << "acdef";
        QTest::newRow("comment ended by --!>") << "a<!-- b --!>c"
                                               << "ac";
        QTest::newRow("unclosed comment") << "a<!-- b"
                                          << "a";
        QTest::newRow("doctype, processing instruction, CDATA")
            << "<!DOCTYPE html>a<?xml version='1.0'?>b<![CDATA[c]]>d"
            << "abd";
        // A > inside a quoted attribute does not end the tag.
        QTest::newRow("quoted > inside an attribute") << "<b title='x>y'>z</b>"
                                                      << "z";
        QTest::newRow("unclosed tag") << "a<b c"
                                      << "a";
        // Script and style contents are raw text: a < or another element's closing tag inside them
        // does not end them.
        QTest::newRow("script and style")
            << "a<script>if (x<y) s='</b>';</script>b<style>p{}</style>c"
            << "abc";
        QTest::newRow("script hidden in a comment") << "a<script><!--<script></script>x</script>b"
                                                    << "ab";
        // Title and iframe contents are dropped, while noscript loses only its tags and keeps n.
        QTest::newRow("title, noscript, iframe") << "a<title>t</title>b<noscript>n</noscript>c"
                                                    "<iframe>i</iframe>d"
                                                 << "abncd";
        QTest::newRow("template") << "a<template><b>t</b></template>b"
                                  << "ab";
        // textarea contents decode entities and xmp contents do not. Neither is dropped, and the
        // two come out separated by a blank.
        QTest::newRow("textarea decodes, xmp does not")
            << "<textarea>&lt;x</textarea><xmp>&lt;y</xmp>"
            << "<x &lt;y";
        // After plaintext the rest is kept verbatim, tags and entities included.
        QTest::newRow("plaintext") << "a<plaintext><b>&amp;"
                                   << "a <b>&amp;";
        QTest::newRow("a NUL is dropped")
            << QStringLiteral("a") + QChar(0) + QStringLiteral("b") << "ab";
    }
    void markupMadePlain() {
        QFETCH(QString, html);
        QFETCH(QString, plain);
        QCOMPARE(SearchText::plain(html), plain);
    }

    void highlighting() {
        // Latin letters match in either case, so both CT and ct are wrapped. The < is escaped to
        // &lt;, so it shows as text in HTML.
        QCOMPARE(SearchText::highlighted(QStringLiteral("CT<胸部ct"), QStringLiteral("ct")),
                 QStringLiteral("<span style=\"background:#ffd84d;color:#000\">CT</span>&lt;胸部"
                                "<span style=\"background:#ffd84d;color:#000\">ct</span>"));
    }

    // The index file's life: kept while the bank's texts stay, built anew otherwise.
    void staysCurrentWhileOnlyFlagsChange() {
        // Changing only the scbt and ct columns of questions and the scbt of a tree row leaves the
        // fingerprint as it was, so the index stays Current.
        const Scratch s = scratch(QStringLiteral("flags"));
        SearchIndex index(s.bankPath, s.indexPath);
        index.build();
        {
            // The bank closes at the end of this block, before check runs.
            Bank bank(QStringLiteral("flags"));
            bank.open(s.bankPath);
            bank.exec(QStringLiteral("update question set scbt='1', ct='1' where id in (1, 2)"));
            bank.exec(QStringLiteral("update tree set scbt='1' where id=3"));
        }
        QCOMPARE(index.check(), SearchIndex::State::Current);
    }

    // A bank replaced outside the program, a text corrected to one of the same length, or the
    // question order changed: the fingerprint sees each.
    void staleAfterTheBankChanged_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("expected");
        // Each change is written old|new and applied to the fixture's text. Old and new have the
        // same character count, so the fingerprint must see content, not just size.
        QTest::newRow("same-length correction of a stem") << "肺炎链球菌|肺炎克雷伯"
                                                          << "肺炎克雷伯"
                                                          << "1s";
        QTest::newRow("same-length correction of an option") << "红霉素|四环素"
                                                             << "四环素"
                                                             << "1o";
        QTest::newRow("same-length correction of an explanation") << "沙丁胺醇起效快|沙丁胺醇见效快"
                                                                  << "见效快"
                                                                  << "6e";
        QTest::newRow("a new stem") << "长期控制首选|糖尿病控制目标"
                                    << "糖尿病"
                                    << "7s";
    }
    void staleAfterTheBankChanged() {
        QFETCH(QString, change);
        QFETCH(QString, query);
        QFETCH(QString, expected);
        const Scratch s = scratch(QStringLiteral("stale"));
        SearchIndex index(s.bankPath, s.indexPath);
        index.build();
        const QStringList parts = change.split(QLatin1Char('|'));
        // The bank is swapped in by rename while the index object still names the same path.
        replaceFile(s.bankPath, QString::fromUtf8(kSearchFixture).replace(parts[0], parts[1]));
        QCOMPARE(index.check(), SearchIndex::State::Stale);
        index.build();
        QCOMPARE(index.check(), SearchIndex::State::Current);
        SearchDatabase database;
        database.open(index.realPath(), SearchDatabase::Access::Read);
        QCOMPARE(find(database, query), expected);
    }

    // A bank corrected outside the program while its index is being built: the build reads it
    // again, and the index answers for the bank as it is afterwards.
    void bankChangedDuringABuild() {
        const Scratch s = scratch(QStringLiteral("changing"));
        SearchIndex index(s.bankPath, s.indexPath);
        int changes = 0;
        // The callback runs on progress. At the first call with done 0 it edits question 3 behind
        // the build's back. changes reaches 2 because the build reads the bank again and calls
        // back with done 0 once more, and the edit is not repeated.
        index.build([&](int done, int) {
            if (done == 0 && changes++ == 0)
                TestSupport::rawSql(s.bankPath, QStringLiteral("update question set content="
                                                               "'新的题干：糖尿病' where id=3"));
        });
        QCOMPARE(changes, 2);  // read twice
        QCOMPARE(index.check(), SearchIndex::State::Current);
        SearchDatabase database;
        database.open(index.realPath(), SearchDatabase::Access::Read);
        QCOMPARE(find(database, QStringLiteral("糖尿病")), QStringLiteral("3s"));
    }

    // What may stand at the index's place: each is found, replaced by a fresh index, and
    // nothing outside the index is touched.
    void damagedOrOccupiedIndex_data() {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<SearchIndex::State>("state");
        using S = SearchIndex::State;
        // Bytes that are not a database give Damaged. An empty file or a foreign schema gives
        // Stale. Links, folders and pipes give Occupied. A leftover journal leaves the index
        // Current.
        QTest::newRow("not a database") << "text" << S::Damaged;
        QTest::newRow("empty file") << "empty" << S::Stale;
        QTest::newRow("another schema") << "schema" << S::Stale;
        QTest::newRow("full-text data zeroed, fingerprint matching") << "zero fts" << S::Damaged;
        QTest::newRow("a text changed, fingerprint matching") << "doc" << S::Damaged;
        QTest::newRow("a text and its content hash changed") << "doc and hash" << S::Damaged;
        QTest::newRow("an old journal beside it") << "journal" << S::Current;
        QTest::newRow("link to another database") << "link" << S::Occupied;
        QTest::newRow("link to nowhere") << "dangling" << S::Occupied;
        QTest::newRow("folder") << "folder" << S::Occupied;
        QTest::newRow("named pipe") << "fifo" << S::Occupied;
    }
    void damagedOrOccupiedIndex() {
        QFETCH(QString, damage);
        QFETCH(SearchIndex::State, state);
        const Scratch s = scratch(QStringLiteral("damaged"));
        SearchIndex index(s.bankPath, s.indexPath);
        // Clears whatever the previous data row left at the index path, folder or file, before
        // building afresh.
        QDir(s.indexPath).removeRecursively();
        QFile::remove(s.indexPath);
        index.build();
        const QString other = s.folder + QStringLiteral("/other.db");
        QFile::remove(other);
        // A separate database beside the index. Its bytes are compared at the end, so any write
        // through a link at the index path fails the test.
        TestSupport::rawSql(other, QStringLiteral("create table t (x); insert into t values (1);"));
        const QByteArray otherBytes = fileBytes(other);

        const QByteArray path = QFile::encodeName(s.indexPath);
        if (damage == QLatin1String("text") || damage == QLatin1String("empty")) {
            QFile file(s.indexPath);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(damage == QLatin1String("text") ? QByteArray("这不是数据库") : QByteArray());
        } else if (damage == QLatin1String("schema")) {
            QFile::remove(s.indexPath);
            TestSupport::rawSql(s.indexPath,
                                QStringLiteral("create table doc (x); pragma user_version=1;"));
        } else if (damage == QLatin1String("zero fts")) {
            // Zeroes the full-text blocks while the other tables, the fingerprint included, stay
            // as they were.
            TestSupport::rawSql(
                s.indexPath, QStringLiteral("update fts_data set block=zeroblob(length(block))"));
        } else if (damage.startsWith(QLatin1String("doc"))) {
            TestSupport::rawSql(s.indexPath,
                                QStringLiteral("update doc set stem='糖尿病' where questionid=1"));
            if (damage == QLatin1String("doc and hash")) {
                // Stores a content hash recomputed after the edit, so the stored hash matches
                // again. check must still report Damaged.
                SearchDatabase changed;
                changed.open(index.realPath(), SearchDatabase::Access::Update);
                SearchDatabase::Statement update =
                    changed.prepare(QStringLiteral("update meta set value=? where key='content'"));
                update.bind({SearchIndex::contentHash(changed)});
                update.next();
            }
        } else if (damage == QLatin1String("journal")) {
            QFile journal(s.indexPath + QStringLiteral("-journal"));
            QVERIFY(journal.open(QIODevice::WriteOnly));
            // 4096 bytes of junk under the journal's name. check still finds the index Current,
            // and the checks below require the file to be gone afterwards.
            journal.write(QByteArray(4096, 'x'));
        } else {
            QFile::remove(s.indexPath);
            if (damage == QLatin1String("link"))
                QVERIFY(::symlink("other.db", path.constData()) == 0);
            else if (damage == QLatin1String("dangling"))
                QVERIFY(::symlink("nowhere.db", path.constData()) == 0);
            else if (damage == QLatin1String("folder"))
                QVERIFY(QDir().mkpath(s.indexPath + QStringLiteral("/inside")));
            else
                QVERIFY(::mkfifo(path.constData(), 0600) == 0);
        }

        // A Current state needs no build. Every other state must be cleared by one.
        QCOMPARE(index.check(), state);
        if (state != SearchIndex::State::Current)
            index.build();
        QCOMPARE(index.check(), SearchIndex::State::Current);
        // Afterwards the path is a plain file again, no .new or journal file remains, the other
        // database is unchanged, and the dangling link's target was never created.
        QVERIFY(isRegularFile(s.indexPath));
        QVERIFY(!QFile::exists(s.indexPath + QStringLiteral(".new")));
        QVERIFY(!QFile::exists(s.indexPath + QStringLiteral("-journal")));
        SearchDatabase database;
        database.open(index.realPath(), SearchDatabase::Access::Read);
        QCOMPARE(find(database, QStringLiteral("肺炎链球菌")), QStringLiteral("1s"));
        QCOMPARE(fileBytes(other), otherBytes);
        QVERIFY(!QFile::exists(QStringLiteral("%1/nowhere.db").arg(s.folder)));
    }

    // Only the index's own name must not be a link: a data folder reached through one (a home
    // folder on another disk) keeps its index.
    void dataFolderReachedThroughALink() {
        const Scratch s = scratch(QStringLiteral("linked"));
        const QString real = s.folder + QStringLiteral("/real");
        const QString link = s.folder + QStringLiteral("/link");
        QVERIFY(QDir().mkpath(real));
        QFile::remove(link);
        // The target is relative, so the link resolves inside the scratch folder.
        QVERIFY(::symlink("real", QFile::encodeName(link).constData()) == 0);
        SearchIndex index(s.bankPath, link + QStringLiteral("/search.idx"));
        QCOMPARE(index.check(), SearchIndex::State::Missing);
        index.build();
        QCOMPARE(index.check(), SearchIndex::State::Current);
        // realPath resolves the link in the folder, giving the canonical path under real.
        QCOMPARE(index.realPath(),
                 QFileInfo(real).canonicalFilePath() + QStringLiteral("/search.idx"));
        QVERIFY(isRegularFile(real + QStringLiteral("/search.idx")));
    }

    // Bytes flipped anywhere in the file: the check finds the damage and the index is built
    // anew, or the damage touched nothing the search reads. Never a wrong answer in silence.
    void byteFlipsNeverGiveAWrongAnswer() {
        const Scratch s = scratch(QStringLiteral("flips"));
        SearchIndex index(s.bankPath, s.indexPath);
        index.build();
        // The answers before any damage, each with the first hit's path, are the reference for
        // every trial.
        const QStringList queries{QStringLiteral("肺"),       QStringLiteral("首选"),
                                  QStringLiteral("沙丁胺"),   QStringLiteral("哮鸣音"),
                                  QStringLiteral("咳嗽咳痰"), QStringLiteral("pao2")};
        QStringList expected;
        {
            SearchDatabase database;
            database.open(index.realPath(), SearchDatabase::Access::Read);
            for (const QString& query : queries) {
                const QuestionSearch::Result result =
                    QuestionSearch(database).find(query, QuestionSearch::Scope::Everything);
                expected << hits(result) + QLatin1Char('|') +
                                (result.hits.isEmpty() ? QString() : result.hits.at(0).path);
            }
        }
        const QByteArray good = fileBytes(s.indexPath);
        // A fixed seed makes each run flip the same bytes.
        QRandomGenerator random(20240501);
        int found = 0;
        for (int trial = 0; trial < 360; ++trial) {
            QByteArray bytes = good;
            // Each trial makes one to six flips, each inverting one random bit of one random byte.
            for (int flips = 1 + random.bounded(6); flips > 0; --flips)
                bytes[random.bounded(int(bytes.size()))] ^= char(1 << random.bounded(8));
            QFile file(s.indexPath);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(bytes);
            file.close();
            // Any state but Current leads to a rebuild. Damage that check misses must then leave
            // every answer unchanged, or the comparison below fails.
            if (index.check() != SearchIndex::State::Current) {
                ++found;
                index.build();
            }
            SearchDatabase database;
            database.open(index.realPath(), SearchDatabase::Access::Read);
            QStringList answers;
            for (const QString& query : queries) {
                const QuestionSearch::Result result =
                    QuestionSearch(database).find(query, QuestionSearch::Scope::Everything);
                answers << hits(result) + QLatin1Char('|') +
                               (result.hits.isEmpty() ? QString() : result.hits.at(0).path);
            }
            QVERIFY2(answers == expected, qPrintable(QStringLiteral("trial %1").arg(trial)));
        }
        qInfo("%d of 360 damaged files found and built anew", found);
        // At least one trial must be noticed, so the check's detection is exercised and not only
        // its silence.
        QVERIFY(found > 0);
    }

    // A full disk while building: told as such in Chinese, naming the folder, and no temporary
    // file stays behind. The next build, with room again, succeeds.
    void fullDiskIsTold() {
        // Mounting needs root. Without it the test is skipped.
        if (::geteuid() != 0)
            QSKIP("mounting a small file system needs the administrator");
        QTemporaryDir mount(m_dir.filePath(QStringLiteral("full-XXXXXX")));
        QProcess mounting;
        mounting.start(QStringLiteral("mount"),
                       {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                        QStringLiteral("size=512k"), QStringLiteral("tmpfs"), mount.path()});
        if (!mounting.waitForFinished() || mounting.exitCode() != 0)
            QSKIP("this machine does not let the test mount a small file system");
        // Declared after mount, so it is destroyed first: the file system is unmounted on every
        // return, QSKIP and failed checks included, before the temporary folder is removed.
        struct Unmount {
            QString path;
            ~Unmount() { QProcess::execute(QStringLiteral("umount"), {path}); }
        } unmount{mount.path()};

        // All the room but a few pages taken.
        const QString filler = mount.filePath(QStringLiteral("filler"));
        {
            QFile file(filler);
            QVERIFY(file.open(QIODevice::WriteOnly));
            const qint64 room = QStorageInfo(mount.path()).bytesAvailable();
            // Leaves 8 pages of 4096 bytes free, too little for the index.
            QVERIFY(file.write(QByteArray(room - 8 * 4096, 'x')) > 0);
        }
        const Scratch s = scratch(QStringLiteral("full"));
        const QString folder = mount.filePath(QStringLiteral("Data"));
        QVERIFY(QDir().mkpath(folder));
        SearchIndex index(s.bankPath, folder + QStringLiteral("/search.idx"));
        try {
            index.build();
            QFAIL("the build should have found the disk full");
        } catch (const SearchIndexError& e) {
            // The error keeps SQLite's code and a reason that names the folder of the resolved
            // index path.
            QCOMPARE(e.code(), SQLITE_FULL);
            QCOMPARE(e.reason(), QStringLiteral("磁盘空间不足，搜索索引无法写入文件夹 %1。"
                                                "请清理磁盘后再次搜索。")
                                     .arg(QFileInfo(index.realPath()).absolutePath()));
        }
        // The folder must be empty afterwards, hidden and system entries included.
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System |
                                        QDir::Hidden),
                 QStringList());
        QVERIFY(QFile::remove(filler));
        index.build();
        QCOMPARE(index.check(), SearchIndex::State::Current);
    }

    // The worker thread: a check that finds the index current builds nothing; a failure is
    // told with its reason for each attempt; a bank replaced during a build restarts it.
    void workerChecksThenBuilds() {
        // The first prepare builds, with one building report and then ready with built true. The
        // second finds the index current and reports ready with built false, with no new building
        // report.
        const Scratch s = scratch(QStringLiteral("worker"));
        SearchIndexWorker worker(s.indexPath);
        Reports reports(worker);
        const int first = worker.prepare(s.bankPath);
        QTRY_VERIFY_WITH_TIMEOUT(!reports.ready.isEmpty() || !reports.failed.isEmpty(), 10000);
        // On failure the reason from the first failed report is shown as the message.
        QVERIFY2(reports.failed.isEmpty(), qPrintable(reports.failed.value(0).value(1).toString()));
        QCOMPARE(reports.ready.takeFirst(), (QVariantList{first, true}));
        QCOMPARE(reports.building.count(), 1);
        // busy is true as soon as prepare returns and false once the job has been reported.
        QVERIFY(!worker.busy());
        const int second = worker.prepare(s.bankPath);
        QVERIFY(worker.busy());
        QTRY_VERIFY_WITH_TIMEOUT(!reports.ready.isEmpty(), 10000);
        QCOMPARE(reports.ready.takeFirst(), (QVariantList{second, false}));
        QCOMPARE(reports.building.count(), 1);
        QVERIFY(!worker.busy());
    }

    void workerTellsAFailureEachTime() {
        const Scratch s = scratch(QStringLiteral("failing"));
        // The index's folder cannot be made: a file holds its name.
        const QString blocked = s.folder + QStringLiteral("/blocked");
        QFile file(blocked);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        SearchIndexWorker worker(blocked + QStringLiteral("/search.idx"));
        Reports reports(worker);
        // Two attempts: each reports its own job in exactly one failed signal, with a reason
        // naming the folder. A failure does not stop later jobs.
        for (int attempt = 0; attempt < 2; ++attempt) {
            const int job = worker.prepare(s.bankPath);
            QTRY_VERIFY_WITH_TIMEOUT(!reports.failed.isEmpty(), 10000);
            QCOMPARE(reports.failed.count(), 1);
            QCOMPARE(reports.failed.takeFirst(),
                     (QVariantList{job, QStringLiteral("搜索索引无法写入文件夹 %1。"
                                                       "请检查这个文件夹能否写入后再次搜索。")
                                            .arg(blocked)}));
            QVERIFY(!worker.busy());
        }
        // ready was never emitted across both attempts.
        QVERIFY(reports.ready.isEmpty());
    }

    void bankReplacedDuringABuild() {
        const QString folder = m_dir.filePath(QStringLiteral("restart"));
        QDir().mkpath(folder);
        const QString bankPath = folder + QStringLiteral("/med.mdb");
        // Large enough that its build takes seconds.
        BankWriter::write(SyntheticBank::make(500, 100), bankPath);
        const QString indexPath = folder + QStringLiteral("/search.idx");
        SearchIndexWorker worker(indexPath);
        Reports reports(worker);
        const int first = worker.prepare(bankPath);
        // Under way: questions written.
        QTRY_VERIFY_WITH_TIMEOUT(
            !reports.progress.isEmpty() && reports.progress.last().at(1).toInt() > 0, 60000);
        QCOMPARE(reports.progress.at(0).at(0).toInt(), first);
        // The fixture replaces the large bank while it is being indexed. The second prepare ends
        // the first job, so only the second job reports ready.
        replaceFile(bankPath, QString::fromUtf8(kSearchFixture));
        const int second = worker.prepare(bankPath);
        QTRY_VERIFY_WITH_TIMEOUT(!reports.ready.isEmpty(), 20000);
        // The list holds exactly one entry, so the first job never reported ready at all.
        QCOMPARE(reports.ready, (QList<QVariantList>{{second, true}}));
        QVERIFY(reports.failed.isEmpty());
        SearchIndex index(bankPath, indexPath);
        QCOMPARE(index.check(), SearchIndex::State::Current);
        SearchDatabase database;
        database.open(index.realPath(), SearchDatabase::Access::Read);
        QCOMPARE(find(database, QStringLiteral("肺炎链球菌")), QStringLiteral("1s"));
        // A text queried in the synthetic bank finds nothing here, so the index answers only for
        // the fixture that replaced it.
        QCOMPARE(find(database, QStringLiteral("临床表现")), QString());
        QVERIFY(!QFile::exists(indexPath + QStringLiteral(".new")));
    }

private:
    QTemporaryDir m_dir;
    // The indexed banks, keyed by the names initTestCase gives them.
    std::map<QString, Indexed> m_banks;
};

QTEST_GUILESS_MAIN(TestSearch)
#include "test_search.moc"
