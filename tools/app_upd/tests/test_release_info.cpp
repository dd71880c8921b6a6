/*
 * Unit tests for ReleaseInfo. Each slot writes ini files into a fresh temporary folder, reads them
 * back through ReleaseInfo::read or its static helpers, and compares the installed date, the
 * published date and the newer-release verdict. predate.ini holds the installed date and tmp.ini
 * the published one, each as key Date in section File1.
 */
#include "ReleaseInfo.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Writes the bytes exactly as given, so a test can put a byte order mark or CRLF line ends into
// the file; the file closes when it goes out of scope.
void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}
}  // namespace

class TestReleaseInfo : public QObject {
    Q_OBJECT
private slots:
    void readsBothDates();
    void findsNamesInAnyCase();
    void toleratesWindowsFiles();
    void missingFilesGiveEmptyDates();
    void comparesDates();
};

void TestReleaseInfo::readsBothDates() {
    QTemporaryDir dir;
    writeFile(dir.filePath("predate.ini"), "[File1]\nDate=2026-12-01\n");
    writeFile(dir.filePath("tmp.ini"), "[File1]\nDate=2027-03-15\n");
    const ReleaseInfo info = ReleaseInfo::read(dir.path());
    QCOMPARE(info.installedDate(), QStringLiteral("2026-12-01"));
    QCOMPARE(info.publishedDate(), QStringLiteral("2027-03-15"));
    QVERIFY(info.newerPublished());
}

void TestReleaseInfo::findsNamesInAnyCase() {
    QTemporaryDir dir;
    // The file, section and key names all differ in case from what the reader asks for, yet both
    // dates must still be found.
    writeFile(dir.filePath("PreDate.INI"), "[file1]\ndate=2026-12-01\n");
    writeFile(dir.filePath("TMP.ini"), "[FILE1]\nDATE=2026-12-01\n");
    QCOMPARE(ReleaseInfo::findIgnoringCase(dir.path(), "predate.ini"), dir.filePath("PreDate.INI"));
    QCOMPARE(ReleaseInfo::findIgnoringCase(dir.path(), "none.ini"), QString());
    const ReleaseInfo info = ReleaseInfo::read(dir.path());
    QCOMPARE(info.installedDate(), QStringLiteral("2026-12-01"));
    QCOMPARE(info.publishedDate(), QStringLiteral("2026-12-01"));
    QVERIFY(!info.newerPublished());
}

void TestReleaseInfo::toleratesWindowsFiles() {
    QTemporaryDir dir;
    const QString path = dir.filePath("tmp.ini");
    // A UTF-8 byte order mark, a comment line, CRLF line ends, spaces around the section name, key
    // and value, and a quoted value. The Date in the earlier section must not be picked for File1.
    writeFile(path,
              "\xEF\xBB\xBF; release\r\n[Other]\r\nDate=1999-01-01\r\n"
              "[ File1 ]\r\n Name = x \r\n Date = \"2027/3/5\" \r\n");
    QCOMPARE(ReleaseInfo::iniValue(path, "File1", "Date"), QStringLiteral("2027/3/5"));
    QCOMPARE(ReleaseInfo::iniValue(path, "Other", "date"), QStringLiteral("1999-01-01"));
    QCOMPARE(ReleaseInfo::iniValue(path, "File1", "Size"), QString());
    QCOMPARE(ReleaseInfo::parseDate("2027/3/5"), QDate(2027, 3, 5));
}

void TestReleaseInfo::missingFilesGiveEmptyDates() {
    QTemporaryDir dir;
    writeFile(dir.filePath("predate.ini"), "[File1]\nDate=2026-12-01\n");
    const ReleaseInfo info = ReleaseInfo::read(dir.path());
    QCOMPARE(info.installedDate(), QStringLiteral("2026-12-01"));
    QCOMPARE(info.publishedDate(), QString());
    QVERIFY(!info.newerPublished());
}

void TestReleaseInfo::comparesDates() {
    // Dashes, dots and slashes all work as separators. Text that is no date and the empty string
    // both give an invalid QDate.
    QCOMPARE(ReleaseInfo::parseDate("2026-12-01"), QDate(2026, 12, 1));
    QCOMPARE(ReleaseInfo::parseDate("2026.12.01"), QDate(2026, 12, 1));
    QVERIFY(!ReleaseInfo::parseDate("next week").isValid());
    QVERIFY(!ReleaseInfo::parseDate("").isValid());
}

QTEST_GUILESS_MAIN(TestReleaseInfo)
#include "test_release_info.moc"
