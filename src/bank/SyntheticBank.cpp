/*
 * Builds made-up bank content of any size. standardTypes() gives fixed type rows, makeQuestion()
 * fills one numbered question, and make() lays chapters into sections and parts while cycling
 * group types through typeCycle. Groups of a shared-options type carry their option list in the
 * group text; the other groups give each question five options of its own.
 */
#include "bank/SyntheticBank.h"

QList<BankContent::Type> SyntheticBank::standardTypes() {
    // Codes 8 and 9 each appear twice (ids 10 and 12, 11 and 13), matching TypeCode::Case and
    // TypeCode::SharedOptions.
    return {
        {3, 1, QStringLiteral("A1型题")},
        {4, 2, QStringLiteral("A2型题")},
        {5, 3, QStringLiteral("单项选择题")},
        {6, 4, QStringLiteral("X型题")},
        {7, 5, QStringLiteral("多项选择题")},
        {8, 6, QStringLiteral("多项选择题（病例）")},
        {9, 7, QStringLiteral("多项选择题（判断）")},
        {10, 8,
         QStringLiteral("A3/"
                        "A4型题：每个案例至少有3个提问，每个提问有4-"
                        "12个备选答案，其中正确答案有一个或多个。")},
        {11, 9, QStringLiteral("B型题配伍选择题")},
        {12, 8, QStringLiteral("阅读案例多个问题8")},
        {13, 9, QStringLiteral("五个公用备选多个题每题一个选项9")},
    };
}

namespace {
BankContent::Question makeQuestion(int number, bool sharedOptions) {
    BankContent::Question q;
    q.content = QStringLiteral("第%1题：关于某种疾病的临床表现，下列说法正确的是").arg(number);
    q.explain = QStringLiteral("第%1题的解析。").arg(number);
    // Shared-option questions have no options of their own; their answer is one letter from the
    // question number, so number 7 gives 'C'.
    if (sharedOptions) {
        q.answer = QString(QChar(u'A' + number % 5));
        return q;
    }
    for (int i = 0; i < 5; ++i)
        q.options.append({QString(QChar(u'A' + i)),
                          QStringLiteral("备选答案%1，内容较长以便接近真实题目的篇幅").arg(i + 1)});
    // Odd numbers answer "B", even numbers "ACD".
    q.answer = number % 2 ? QStringLiteral("B") : QStringLiteral("ACD");
    return q;
}
}  // namespace

BankContent SyntheticBank::make(int chapters, int questionsPerChapter) {
    // Group type ids in turn; single answers only where the answer is one letter.
    static const int typeCycle[] = {3, 6, 10, 11, 4, 7, 5, 8, 9, 12, 13};
    BankContent content;
    content.subjectName = QStringLiteral("合成题库");
    content.subjectKey = QStringLiteral("synthetic");
    content.types = standardTypes();
    content.counts = {20, 10, 2, 2};

    int number = 0;
    for (int c = 0; c < chapters; ++c) {
        // Chapter 0 opens both a part and a section, so the last() calls below always have an
        // element. Chapter 105 (c = 105) lands in part 2, section 11.
        if (c % 100 == 0)
            content.parts.append({QStringLiteral("第%1部分").arg(c / 100 + 1), {}, {}});
        BankContent::Node& part = content.parts.last();
        if (c % 10 == 0)
            part.children.append({QStringLiteral("第%1单元").arg(c / 10 + 1), {}, {}});
        BankContent::Node& section = part.children.last();
        BankContent::Node chapter{QStringLiteral("第%1章").arg(c + 1), {}, {}};

        int left = questionsPerChapter;
        // Each chapter restarts the type cycle, in groups of up to five questions. 12 questions
        // per chapter give groups of 5, 5 and 2, with types 3, 6 and 10. A count of 0 or less
        // gives a chapter without groups.
        for (int g = 0; left > 0; ++g) {
            BankContent::Group group;
            group.typeId = typeCycle[g % std::size(typeCycle)];
            const bool shared = group.typeId == 11 || group.typeId == 13;
            const bool single = group.typeId >= 3 && group.typeId <= 5;
            if (group.typeId == 10 || group.typeId == 12)
                group.content = QStringLiteral("患者，男，56岁，反复咳嗽咳痰十年，加重三天。");
            if (shared) {
                group.opnum = 5;
                group.content = QStringLiteral("A．甲<br>B．乙<br>C．丙<br>D．丁<br>E．戊");
            }
            const int size = std::min(left, 5);
            for (int i = 0; i < size; ++i) {
                // The number runs on across chapters, so question texts are numbered through the
                // whole bank.
                BankContent::Question q = makeQuestion(++number, shared);
                // Types 3 to 5 take single answers, so the answer makeQuestion() chose is replaced
                // with "C".
                if (single)
                    q.answer = QStringLiteral("C");
                group.questions.append(q);
            }
            left -= size;
            chapter.groups.append(group);
        }
        section.children.append(chapter);
    }
    return content;
}
