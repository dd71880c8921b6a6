#include "search/SearchText.h"

#include <QHash>

namespace {
// Tags that end a line on the page; the words on either side must not run together.
bool breaksLine(const QString& tagName) {
    static const QStringList names{"br", "p", "div", "tr", "td", "th", "li", "table", "hr"};
    return names.contains(tagName);
}

QString decodeEntity(const QString& name) {
    static const QHash<QString, QString> named{{"nbsp", " "}, {"lt", "<"},    {"gt", ">"},
                                               {"amp", "&"},  {"quot", "\""}, {"apos", "'"}};
    if (name.startsWith(QLatin1Char('#'))) {
        bool ok = false;
        const uint code = name.startsWith(QLatin1String("#x"), Qt::CaseInsensitive)
                              ? name.mid(2).toUInt(&ok, 16)
                              : name.mid(1).toUInt(&ok, 10);
        if (ok && code > 0 && code <= 0x10FFFF)
            return QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
        return QString();
    }
    return named.value(name.toLower());
}

char16_t fold(char16_t c) {
    return c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c;
}
}  // namespace

QString SearchText::plain(const QString& html) {
    QString out;
    out.reserve(html.size());
    const qsizetype n = html.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = html.at(i);
        if (c == u'<') {
            const qsizetype end = html.indexOf(u'>', i + 1);
            if (end < 0) {
                out += html.mid(i);  // a lone "<" is text
                break;
            }
            qsizetype nameStart = i + 1;
            if (nameStart < end && html.at(nameStart) == u'/')
                ++nameStart;
            qsizetype nameEnd = nameStart;
            while (nameEnd < end && html.at(nameEnd).isLetterOrNumber())
                ++nameEnd;
            if (breaksLine(html.mid(nameStart, nameEnd - nameStart).toLower()))
                out += u' ';
            i = end;
        } else if (c == u'&') {
            // Entities up to ten characters; "&nbsp" without its semicolon is common in old text.
            const qsizetype semicolon = html.indexOf(u';', i + 1);
            QString decoded;
            qsizetype last = -1;
            if (semicolon > i + 1 && semicolon - i <= 10) {
                decoded = decodeEntity(html.mid(i + 1, semicolon - i - 1));
                last = semicolon;
            }
            if (decoded.isEmpty() &&
                html.mid(i + 1, 4).compare(QLatin1String("nbsp"), Qt::CaseInsensitive) == 0) {
                decoded = QStringLiteral(" ");
                last = i + 4;
            }
            if (decoded.isEmpty()) {
                out += c;
            } else {
                out += decoded;
                i = last;
            }
        } else {
            out += c;
        }
    }
    // Blanks and control characters collapse; other spaces (the full-width one) are text.
    QString collapsed;
    collapsed.reserve(out.size());
    bool blank = false;
    for (const QChar c : out) {
        if (c.unicode() <= 0x20) {
            blank = true;
            continue;
        }
        if (blank && !collapsed.isEmpty())
            collapsed += u' ';
        blank = false;
        collapsed += c;
    }
    return collapsed;
}

qsizetype SearchText::find(const QString& haystack, const QString& needle, qsizetype from) {
    const qsizetype n = haystack.size();
    const qsizetype m = needle.size();
    if (m == 0)
        return -1;
    for (qsizetype i = qMax<qsizetype>(from, 0); i + m <= n; ++i) {
        qsizetype j = 0;
        while (j < m && fold(haystack.at(i + j).unicode()) == fold(needle.at(j).unicode()))
            ++j;
        if (j == m)
            return i;
    }
    return -1;
}

QString SearchText::highlighted(const QString& text, const QString& needle) {
    QString out;
    qsizetype at = 0;
    for (qsizetype hit = find(text, needle); hit >= 0; hit = find(text, needle, at)) {
        out += text.mid(at, hit - at).toHtmlEscaped();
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
    const qsizetype begin = qMax<qsizetype>(0, hit - around);
    const qsizetype end = qMin(text.size(), hit + needle.size() + around);
    return (begin > 0 ? QStringLiteral("…") : QString()) +
           highlighted(text.mid(begin, end - begin), needle) +
           (end < text.size() ? QStringLiteral("…") : QString());
}
