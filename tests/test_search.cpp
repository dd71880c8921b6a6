#include "SearchFixture.h"
#include "TestSupport.h"
#include "bank/Bank.h"
#include "bank/BankError.h"
#include "pages/ChapterPageBuilder.h"
#include "search/QuestionSearch.h"
#include "search/SearchIndex.h"
#include "search/SearchText.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(QuestionSearch::Scope)

// The search index and its queries against a real bank and a real index file.
class TestSearch : public QObject {
    Q_OBJECT
private:
    // Hits as "id+place" ("4o": question 4 found in its options), in the order ranked.
    static QString hits(const QuestionSearch::Result& result) {
        QStringList out;
        for (const QuestionSearch::Hit& hit : result.hits)
            out << QString::number(hit.questionId) + QLatin1Char("soe"[hit.place]);
        return out.join(QLatin1Char(' '));
    }
    QString indexPath() const { return m_dir.filePath(QStringLiteral("search.idx")); }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        const QString bank = m_dir.filePath(QStringLiteral("med.mdb"));
        TestSupport::writeBank(bank, QString::fromUtf8(kSearchFixture));
        m_bank.open(bank);
        m_index = std::make_unique<SearchIndex>(m_bank, indexPath());
        QVERIFY(!m_index->openCurrent());
        m_index->rebuild();
    }

    void queries_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QuestionSearch::Scope>("scope");
        QTest::addColumn<QString>("expected");
        const auto all = QuestionSearch::Scope::Everything;
        const auto stems = QuestionSearch::Scope::Stems;
        QTest::newRow("one character, stem before option") << "肺" << all << "1s 4o";
        QTest::newRow("two characters") << "首选" << all << "1s 6s 7s";
        QTest::newRow("three characters, shared options before explanation")
            << "沙丁胺" << all << "6o 7o 8e";
        QTest::newRow("rank beats bank order") << "哮鸣音" << all << "8o 1e";
        QTest::newRow("stems only") << "哮鸣音" << stems << "";
        QTest::newRow("stems only, two characters") << "首选" << stems << "1s 6s 7s";
        QTest::newRow("case text counts with the options") << "咳嗽咳痰" << all << "4o 5o";
        QTest::newRow("across markup") << "PaO2" << all << "2s";
        QTest::newRow("entity read as a blank") << "O2 降低" << all << "2s";
        QTest::newRow("Latin letters in either case") << "pao2" << all << "2s";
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
        QTest::newRow("blank query finds nothing") << "   " << all << "";
        QTest::newRow("half-width letters find half-width") << "CT" << all << "5o";
        QTest::newRow("full-width letters find full-width") << "ＣＴ" << all << "5e";
        QTest::newRow("half-width in a longer text") << "胸部ct" << all << "5o";
        QTest::newRow("full-width in a longer text") << "胸部ＣＴ" << all << "5e";
        QTest::newRow("full-width case is not folded") << "胸部ｃｔ" << all << "";
    }
    void queries() {
        QFETCH(QString, query);
        QFETCH(QuestionSearch::Scope, scope);
        QFETCH(QString, expected);
        const QuestionSearch::Result result = QuestionSearch(*m_index).find(query, scope);
        QCOMPARE(hits(result), expected);
        QCOMPARE(result.total, result.hits.size());
    }

    // Every question carries its chapter path and the number its chapter page shows.
    void numbersAsThePageShowsThem() {
        const QuestionSearch::Result result =
            QuestionSearch(*m_index).find(QStringLiteral("是"), QuestionSearch::Scope::Everything);
        QStringList numbers;
        for (const QuestionSearch::Hit& hit : result.hits) {
            numbers << QString::number(hit.questionId) + QLatin1Char('=') + hit.number;
            ChapterPageBuilder::Page page;
            PageNumbering numbering;
            ChapterPageBuilder(m_bank).build(hit.chapterId, ViewMode::ExerciseSet, numbering, page);
            const QString element = QStringLiteral("'fan%1'>").arg(hit.questionId);
            bool found = false;
            for (const QString& fragment : page.fragments) {
                if (fragment.contains(element))
                    found = fragment.contains(element + hit.number + QStringLiteral(". ")) ||
                            fragment.startsWith(QStringLiteral("&nbsp") + hit.number +
                                                QStringLiteral(". "));
            }
            QVERIFY2(found, qPrintable(numbers.last()));
        }
        QCOMPARE(numbers.join(QLatin1Char(' ')), QStringLiteral("1=1 4=4.1 8=2"));
        const QuestionSearch::Result shared =
            QuestionSearch(*m_index).find(QStringLiteral("首选"), QuestionSearch::Scope::Stems);
        QCOMPARE(shared.hits.at(1).number, QStringLiteral("1.1"));
        QCOMPARE(shared.hits.at(2).number, QStringLiteral("1.2"));
        QCOMPARE(shared.hits.at(2).path, QStringLiteral("内科学 › 呼吸系统 › 哮喘"));
    }

    void fewerShownThanFound() {
        const QuestionSearch::Result result =
            QuestionSearch(*m_index).find(QStringLiteral("首选"), QuestionSearch::Scope::Stems, 2);
        QCOMPARE(result.total, 3);
        QCOMPARE(hits(result), QStringLiteral("1s 6s"));
    }

    void markupMadePlain_data() {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("plain");
        QTest::newRow("subscript") << "P<sub>2</sub>"
                                   << "P2";
        QTest::newRow("line break") << "甲<br>乙"
                                    << "甲 乙";
        QTest::newRow("entities") << "a&lt;b&amp;c&#27700;&#x6c34;"
                                  << "a<b&c水水";
        QTest::newRow("bare nbsp") << "甲&nbsp乙"
                                   << "甲 乙";
        QTest::newRow("blanks collapse, full-width space stays") << " 甲 \n 乙　丙 "
                                                                 << "甲 乙　丙";
        QTest::newRow("lone angle bracket") << "a < b"
                                            << "a < b";
        QTest::newRow("unknown entity kept") << "&foo; x"
                                             << "&foo; x";
    }
    void markupMadePlain() {
        QFETCH(QString, html);
        QFETCH(QString, plain);
        QCOMPARE(SearchText::plain(html), plain);
    }

    void highlighting() {
        QCOMPARE(SearchText::highlighted(QStringLiteral("CT<胸部ct"), QStringLiteral("ct")),
                 QStringLiteral("<span style=\"background:#ffd84d;color:#000\">CT</span>&lt;胸部"
                                "<span style=\"background:#ffd84d;color:#000\">ct</span>"));
    }

    // The index file's life: kept while the bank's texts stay, built anew otherwise.
    void staysCurrentWhileOnlyFlagsChange() {
        m_index->close();
        m_bank.exec(QStringLiteral("update question set scbt='1', ct='1' where id in (1, 2)"));
        m_bank.exec(QStringLiteral("update tree set scbt='1' where id=3"));
        SearchIndex again(m_bank, indexPath());
        QVERIFY(again.openCurrent());
    }
    void staleAfterTheBankChanged() {
        m_index->close();
        m_bank.exec(QStringLiteral("update question set content='新的题干：糖尿病' where id=3"));
        SearchIndex again(m_bank, indexPath());
        QVERIFY(!again.openCurrent());
        again.rebuild();
        QCOMPARE(hits(QuestionSearch(again).find(QStringLiteral("糖尿病"),
                                                 QuestionSearch::Scope::Everything)),
                 QStringLiteral("3s"));
        again.close();
    }
    void brokenFileIsBuiltAnew_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("not a database") << QByteArray("这不是数据库");
        QTest::newRow("empty") << QByteArray();
    }
    void brokenFileIsBuiltAnew() {
        QFETCH(QByteArray, content);
        m_index->close();
        QFile file(indexPath());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        file.close();
        SearchIndex again(m_bank, indexPath());
        QVERIFY(!again.openCurrent());
        again.rebuild();
        QVERIFY(again.isOpen());
        QCOMPARE(hits(QuestionSearch(again).find(QStringLiteral("PaO2"),
                                                 QuestionSearch::Scope::Everything)),
                 QStringLiteral("2s"));
        again.close();
    }
    void anotherSchemaIsBuiltAnew() {
        m_index->close();
        QFile::remove(indexPath());
        TestSupport::rawSql(indexPath(),
                            QStringLiteral("create table doc (x); pragma user_version=1;"));
        SearchIndex again(m_bank, indexPath());
        QVERIFY(!again.openCurrent());
    }

private:
    QTemporaryDir m_dir;
    Bank m_bank;
    std::unique_ptr<SearchIndex> m_index;
};

QTEST_GUILESS_MAIN(TestSearch)
#include "test_search.moc"
