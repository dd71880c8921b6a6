// banktool: builds, checks and exports question banks for bank authors.

#include "bank/Bank.h"
#include "bank/BankChecker.h"
#include "bank/BankError.h"
#include "bank/BankSource.h"
#include "bank/BankWriter.h"
#include "bank/SyntheticBank.h"
#include "pages/ChapterPageBuilder.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

namespace {
// These function-local streams are built on first use and shared by every command; Qt::endl
// flushes them.
QTextStream& out() {
    static QTextStream s(stdout);
    return s;
}
QTextStream& err() {
    static QTextStream s(stderr);
    return s;
}

// Returns 2, so a script can tell a wrong command line apart from a bank with problems, which
// gives 1.
int usage() {
    err() << "usage:\n"
             "  banktool build <sources folder> <bank file>\n"
             "      builds a bank from meta.txt and bank/*.txt, then checks it\n"
             "  banktool check <bank file>\n"
             "      checks tables, columns, type codes, answers, groups and ids\n"
             "  banktool synthetic <chapters> <questions per chapter> <bank file>\n"
             "      writes a made-up bank of that size (for benchmarks)\n"
             "  banktool export <bank file> <chapter id> <host page> <html file> [view]\n"
             "      writes a chapter's practice page as one HTML file;\n"
             "      view: all (default), favourites or wrong\n";
    Qt::endl(err());
    return 2;
}

// The same check decides whether a restore takes a file in; like a restore, it only reads.
int check(const QString& path) {
    Bank bank(QStringLiteral("check"));
    bank.openReadOnly(path);
    const QStringList problems = BankChecker::check(bank);
    for (const QString& problem : problems)
        err() << path << ": " << problem << '\n';
    if (!problems.isEmpty()) {
        err() << problems.size() << " problem(s) found" << Qt::endl;
        return 1;
    }
    const int questions = bank.integer(QStringLiteral("select count(*) from question"));
    // Chapters are the tree nodes two levels below a node whose code is 1: c's parent is s, and
    // s's parent is p.
    const int chapters = bank.integer(
        QStringLiteral("select count(*) from tree c join tree s on c.parentid = s.id join tree p"
                       " on s.parentid = p.id where p.code = 1"));
    out() << path << ": ok, " << chapters << " chapters, " << questions << " questions" << Qt::endl;
    return 0;
}

int build(const QString& folder, const QString& path) {
    BankSource source;
    source.parseFolder(folder);
    for (const QString& problem : source.problems())
        err() << problem << '\n';
    // Nothing is written while the sources have problems, so this function leaves any existing
    // bank file untouched.
    if (!source.problems().isEmpty()) {
        err() << source.problems().size() << " problem(s) in the sources" << Qt::endl;
        return 1;
    }
    BankWriter::write(source.content(), path);
    // The new file is checked exactly as by the check command, and that result becomes build's
    // exit code.
    return check(path);
}

int exportPage(const QStringList& args) {
    bool ok = false;
    // The arguments are 2 the bank file, 3 the chapter id, 4 the host page, 5 the output file and
    // 6 the optional view; main has already ensured there are six or seven.
    const int chapterId = args.at(3).toInt(&ok);
    if (!ok)
        return usage();
    ViewMode mode = ViewMode::ExerciseSet;
    const QString view = args.value(6, QStringLiteral("all"));
    if (view == QLatin1String("favourites"))
        mode = ViewMode::Favourites;
    else if (view == QLatin1String("wrong"))
        mode = ViewMode::WrongQuestions;
    else if (view != QLatin1String("all"))
        return usage();

    QFile host(args.at(4));
    if (!host.open(QIODevice::ReadOnly))
        throw BankError(QStringLiteral("%1: %2").arg(args.at(4), host.errorString()));
    QString html = QString::fromUtf8(host.readAll());

    Bank bank(QStringLiteral("export"));
    bank.open(args.at(2));
    ChapterPageBuilder::Page page;
    ChapterPageBuilder(bank).build(chapterId, mode, page);
    // A chapterId still at 0 in the page is taken to mean that no chapter has that id.
    if (page.chapterId == 0)
        throw BankError(QStringLiteral("no chapter with id %1").arg(chapterId));

    // The fragments go at the end of the body, where the program appends them.
    const qsizetype end = html.lastIndexOf(QStringLiteral("</body>"), -1, Qt::CaseInsensitive);
    html.insert(end < 0 ? html.size() : end, page.fragments.join(QString()) + QLatin1Char('\n'));

    QFile target(args.at(5));
    // QFile::write returns -1 on failure, which is reported the same way as a failed open.
    if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate) || target.write(html.toUtf8()) < 0)
        throw BankError(QStringLiteral("%1: %2").arg(args.at(5), target.errorString()));
    out() << args.at(5) << ": " << page.fragments.size() << " fragments" << Qt::endl;
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // value(1) gives an empty string when no command is given, which matches nothing and so falls
    // through to the usage text.
    const QString command = args.value(1);
    try {
        // Each command runs only with its exact argument count; anything else ends in usage().
        if (command == QLatin1String("build") && args.size() == 4)
            return build(args.at(2), args.at(3));
        if (command == QLatin1String("check") && args.size() == 3)
            return check(args.at(2));
        if (command == QLatin1String("synthetic") && args.size() == 5) {
            BankWriter::write(SyntheticBank::make(args.at(2).toInt(), args.at(3).toInt()),
                              args.at(4));
            return check(args.at(4));
        }
        if (command == QLatin1String("export") && (args.size() == 6 || args.size() == 7))
            return exportPage(args);
    } catch (const BankError& e) {
        err() << "banktool: " << e.message() << Qt::endl;
        return 1;
    }
    return usage();
}
