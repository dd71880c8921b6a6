/*
 * Turns bank markup and typed text into the one form the index holds, then finds, marks and trims
 * hits in it. plain() reads markup through MarkupReader and query() takes typed text as it is;
 * both end in the same collapsing of blanks, so a query matches stored text blank for blank.
 * find() is a direct scan that folds only A-Z, and valueHolding(), highlighted() and excerpt() all
 * match through it, so they agree on what counts as a hit.
 */
#include "search/SearchText.h"

#include "search/MarkupReader.h"

#include <QList>

namespace {
char16_t fold(char16_t c) {
    // Only ASCII capitals change: 'Q' (0x51) becomes 'q' (0x71), while the full-width 'Ｑ' and
    // every other character stay as they are.
    return c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c;
}

// Blanks and control characters, and the no-break space, which the page shows as a blank;
// other spaces (the full-width one) are text.
bool isBlank(QChar c) {
    return c.unicode() <= 0x20 || c.unicode() == 0xA0;
}

QString blanksCollapsed(const QString& text) {
    QString out;
    out.reserve(text.size());
    bool blank = false;
    for (const QChar c : text) {
        if (isBlank(c)) {
            blank = true;
            continue;
        }
        // A space is written only before a following non-blank, so leading and trailing blanks
        // vanish and each run becomes one: "  a \n b  " gives "a b".
        if (blank && !out.isEmpty())
            out += u' ';
        blank = false;
        out += c;
    }
    return out;
}
}  // namespace

QString SearchText::plain(const QString& html) {
    return blanksCollapsed(MarkupReader(html).read());
}

QString SearchText::query(const QString& typed) {
    return blanksCollapsed(typed);
}

qsizetype SearchText::find(const QString& haystack, const QString& needle, qsizetype from) {
    const qsizetype n = haystack.size();
    const qsizetype m = needle.size();
    // An empty needle is never found, so highlighted() marks nothing instead of looping on
    // zero-width hits, and excerpt() returns an empty string.
    if (m == 0)
        return -1;
    // A negative start counts as 0, and the scan stops where the needle would run past the end:
    // for a length of 5 and a needle of 2, i runs from 0 to 3.
    for (qsizetype i = qMax<qsizetype>(from, 0); i + m <= n; ++i) {
        qsizetype j = 0;
        while (j < m && fold(haystack.at(i + j).unicode()) == fold(needle.at(j).unicode()))
            ++j;
        if (j == m)
            return i;
    }
    return -1;
}

QString SearchText::valueHolding(const QString& column, const QString& needle) {
    for (const QStringView value : QStringView(column).split(kValueSeparator)) {
        const QString text = value.toString();
        if (find(text, needle) >= 0)
            return text;
    }
    // No value holds the needle, so the whole column comes back unsplit.
    return column;
}

QString SearchText::highlighted(const QString& text, const QString& needle) {
    QString out;
    qsizetype at = 0;
    // The next scan starts after the end of the previous hit, so hits never overlap: "aaa" with
    // needle "aa" marks only the first two letters.
    for (qsizetype hit = find(text, needle); hit >= 0; hit = find(text, needle, at)) {
        out += text.mid(at, hit - at).toHtmlEscaped();
        // The marked piece is cut from the text rather than the needle, so it keeps the text's own
        // case.
        out += QStringLiteral("<span style=\"background:#ffd84d;color:#000\">") +
               text.mid(hit, needle.size()).toHtmlEscaped() + QStringLiteral("</span>");
        at = hit + needle.size();
    }
    out += text.mid(at).toHtmlEscaped();
    return out;
}

QString SearchText::excerpt(const QString& text, const QString& needle, int around) {
    const qsizetype hit = find(text, needle);
    if (hit < 0)
        return QString();
    // Example: a hit at 30, a needle of 4, around 18 and a text of 100 give begin 12 and end 52,
    // so there is an ellipsis on both sides.
    const qsizetype begin = qMax<qsizetype>(0, hit - around);
    const qsizetype end = qMin(text.size(), hit + needle.size() + around);
    return (begin > 0 ? QStringLiteral("…") : QString()) +
           highlighted(text.mid(begin, end - begin), needle) +
           (end < text.size() ? QStringLiteral("…") : QString());
}
