#pragma once

#include <QString>

// The four sections of an exam paper, in paper order. The `sj` table names an entry's section
// in `lx` by its code, and the study record keeps an exam's figures per section by the same
// code. A matching question's sub-questions hold the matching section's code as their
// choice until answered.
class ExamSection {
public:
    enum Index { Single, Multiple, Case, Matching };
    static constexpr int kCount = 4;

    // "a1" … "a4".
    static QString code(int index) { return QStringLiteral("a%1").arg(index + 1); }
    // The section a code names; -1 for any other text.
    static int indexOf(const QString& code) {
        for (int i = 0; i < kCount; ++i)
            if (code == ExamSection::code(i))
                return i;
        return -1;
    }
    static bool is(const QString& code, Index index) { return indexOf(code) == index; }
    // The section's name where the program names it: "单项选择题" … "配伍选择题".
    static QString title(int index) {
        static const char16_t* const titles[kCount] = {u"单项选择题", u"多项选择题", u"案例分析题",
                                                       u"配伍选择题"};
        return index >= 0 && index < kCount ? QString::fromUtf16(titles[index]) : QString();
    }
};
