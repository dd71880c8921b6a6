/*
 * Turns the line-based bank sources into one BankContent tree, a line at a time, and collects
 * "file:line: message" problems instead of stopping at the first. Headings append parts, sections,
 * chapters and groups at the end of the tree. The lastSection/lastChapter/lastGroup/lastQuestion
 * helpers walk down its last branch, so each later line attaches to the item opened most recently.
 * m_content survives between parse() calls, so with parseFolder() a later file continues the tree
 * the earlier one left open; m_file and m_line only locate problems.
 */
#include "bank/BankSource.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

void BankSource::problem(const QString& message) {
    m_problems << QStringLiteral("%1:%2: %3").arg(m_file).arg(m_line).arg(message);
}

// Null when there is no part or the last part has no section yet; sections of earlier parts are
// never used.
BankContent::Node* BankSource::lastSection() {
    if (m_content.parts.isEmpty() || m_content.parts.last().children.isEmpty())
        return nullptr;
    return &m_content.parts.last().children.last();
}

// Follows only the last section of the last part, so a new empty section hides the chapters before
// it.
BankContent::Node* BankSource::lastChapter() {
    BankContent::Node* section = lastSection();
    if (!section || section->children.isEmpty())
        return nullptr;
    return &section->children.last();
}

BankContent::Group* BankSource::lastGroup() {
    BankContent::Node* chapter = lastChapter();
    if (!chapter || chapter->groups.isEmpty())
        return nullptr;
    return &chapter->groups.last();
}

// Null right after a new [group] heading, until its first q: line, so option lines there are
// reported rather than attached to the previous group.
BankContent::Question* BankSource::lastQuestion() {
    BankContent::Group* group = lastGroup();
    if (!group || group->questions.isEmpty())
        return nullptr;
    return &group->questions.last();
}

void BankSource::parse(const QString& text, const QString& fileName) {
    // Captures the heading word, everything up to the closing bracket as arguments, and the rest
    // of the line as the name; "[group 10 opnum=5]" gives kind "group", arguments " 10 opnum=5"
    // and an empty name.
    static const QRegularExpression bracket(QStringLiteral(R"(^\[(\w+)([^\]]*)\]\s*(.*)$)"));
    // Keys are letters only, so a line such as "type 3 1 ..." or plain text never matches here.
    static const QRegularExpression keyed(QStringLiteral(R"(^([A-Za-z]+)\s*:\s?(.*)$)"));
    // Matches "10" or "10 opnum=5", with spaces allowed around each piece.
    static const QRegularExpression groupArgs(
        QStringLiteral(R"(^\s*(\d+)(?:\s+opnum\s*=\s*(\d+))?\s*$)"));
    // "type 3 1 Title" gives id 3, code 1 and title "Title"; type lines stand outside the
    // part/section tree.
    static const QRegularExpression typeLine(QStringLiteral(R"(^type\s+(\d+)\s+(\d+)\s+(.+)$)"));

    m_file = fileName;
    // Line numbers restart for each file, while the content keeps growing.
    m_line = 0;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        ++m_line;
        // Trimming also removes a carriage return left by CRLF text. Blank and '#' lines are still
        // counted, so reported numbers match the file.
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;

        // Headings are tried first and always end the line's handling, even when reported as a
        // problem.
        if (const auto m = bracket.match(line); m.hasMatch()) {
            const QString kind = m.captured(1);
            const QString name = m.captured(3).trimmed();
            if (kind == QLatin1String("part")) {
                // Sections and chapters that follow attach to this new part, because the helpers
                // always follow the last element.
                m_content.parts.append({name, {}, {}});
            } else if (kind == QLatin1String("section")) {
                if (m_content.parts.isEmpty())
                    problem(QStringLiteral("[section] before any [part]"));
                else
                    m_content.parts.last().children.append({name, {}, {}});
            } else if (kind == QLatin1String("chapter")) {
                // A chapter needs a section in the last part, even when earlier parts have
                // sections.
                if (BankContent::Node* section = lastSection())
                    section->children.append({name, {}, {}});
                else
                    problem(QStringLiteral("[chapter] before any [section]"));
            } else if (kind == QLatin1String("group")) {
                // Only the bracket's arguments are checked; any text after the closing bracket is
                // ignored for groups.
                const auto args = groupArgs.match(m.captured(2));
                BankContent::Node* chapter = lastChapter();
                if (!args.hasMatch())
                    problem(
                        QStringLiteral("expected [group <type id>] or "
                                       "[group <type id> opnum=<n>]"));
                else if (!chapter)
                    problem(QStringLiteral("[group] before any [chapter]"));
                else {
                    BankContent::Group group;
                    group.typeId = args.captured(1).toInt();
                    // A missing opnum is stored as 0.
                    group.opnum = args.captured(2).isEmpty() ? 0 : args.captured(2).toInt();
                    group.line = m_line;
                    chapter->groups.append(group);
                }
            } else {
                problem(QStringLiteral("unknown heading [%1]").arg(kind));
            }
            continue;
        }

        if (const auto m = typeLine.match(line); m.hasMatch()) {
            m_content.types.append(
                {m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).trimmed()});
            continue;
        }

        // Anything else must be "key: value"; the message quotes at most the line's first 40
        // characters.
        const auto m = keyed.match(line);
        if (!m.hasMatch()) {
            problem(QStringLiteral("not a directive: %1").arg(line.left(40)));
            continue;
        }
        const QString key = m.captured(1);
        const QString value = m.captured(2).trimmed();

        // "Name | key" splits at the first bar. Without a bar, left(-1) keeps the whole value as
        // the name and the key stays empty.
        if (key == QLatin1String("subject")) {
            const int bar = value.indexOf(QLatin1Char('|'));
            m_content.subjectName = value.left(bar).trimmed();
            m_content.subjectKey = bar < 0 ? QString() : value.mid(bar + 1).trimmed();
        } else if (key == QLatin1String("counts")) {
            // A later counts line replaces an earlier one. A word that is not a number becomes 0.
            // A count other than four is reported, but the list is kept as read.
            m_content.counts.clear();
            const QStringList numbers = value.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            for (const QString& number : numbers)
                m_content.counts << number.toInt();
            if (m_content.counts.size() != 4)
                problem(QStringLiteral("counts: needs four numbers"));
        } else if (key == QLatin1String("text")) {
            // Several text lines join with "<br>". Text after the first question is reported and
            // still appended.
            if (BankContent::Group* group = lastGroup()) {
                if (!group->questions.isEmpty())
                    problem(QStringLiteral("text: after the group's first question"));
                if (!group->content.isEmpty())
                    group->content += QLatin1String("<br>");
                group->content += value;
            } else {
                problem(QStringLiteral("text: outside a group"));
            }
        } else if (key == QLatin1String("q")) {
            // A q line opens a new question in the last group. The option, pic, answer and explain
            // lines that follow attach to it until the next q.
            if (BankContent::Group* group = lastGroup()) {
                BankContent::Question question;
                question.content = value;
                question.line = m_line;
                group->questions.append(question);
            } else {
                problem(QStringLiteral("q: outside a group"));
            }
        } else if (BankContent::Question* question = lastQuestion()) {
            // Options A to O are kept in the order written, repeats included; pic, answer and
            // explain keep only their last value.
            if (key.size() == 1 && key.at(0) >= QLatin1Char('A') && key.at(0) <= QLatin1Char('O'))
                question->options.append({key, value});
            else if (key == QLatin1String("pic"))
                question->picurl = value;
            else if (key == QLatin1String("answer"))
                question->answer = value;
            else if (key == QLatin1String("explain"))
                question->explain = value;
            else
                problem(QStringLiteral("unknown key %1:").arg(key));
        } else {
            // For example "A: ..." before any q line of the current group reports "A: outside a
            // question".
            problem(QStringLiteral("%1: outside a question").arg(key));
        }
    }
}

void BankSource::parseFolder(const QString& folder) {
    QStringList files;
    const QDir dir(folder);
    // meta.txt comes first, so its subject, counts and types are read before any bank file.
    if (dir.exists(QStringLiteral("meta.txt")))
        files << dir.filePath(QStringLiteral("meta.txt"));
    const QDir bankDir(dir.filePath(QStringLiteral("bank")));
    for (const QString& name :
         bankDir.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name))
        files << bankDir.filePath(name);
    // This problem has no line number, and parsing simply has nothing to read.
    if (files.isEmpty())
        m_problems << QStringLiteral("%1: no sources (meta.txt, bank/*.txt)").arg(folder);

    for (const QString& path : files) {
        QFile file(path);
        // An unreadable file is reported with the system's reason and skipped; the remaining files
        // are still parsed.
        if (!file.open(QIODevice::ReadOnly)) {
            m_problems << QStringLiteral("%1: %2").arg(path, file.errorString());
            continue;
        }
        parse(QString::fromUtf8(file.readAll()), path);
    }
}
