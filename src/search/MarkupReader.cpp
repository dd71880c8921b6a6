#include "search/MarkupReader.h"

#include <QSet>
#include <algorithm>
#include <string_view>

namespace {
struct HtmlEntity {
    const char* name;
    const char16_t* value;
};
#include "HtmlEntities.inc"

bool isAlpha(int c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(int c) {
    return c >= '0' && c <= '9';
}
bool isHexDigit(int c) {
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
// The blanks that end a tag name or an attribute.
bool isSpace(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

// Elements a browser lays out as blocks, table parts or a line break: the text before and
// after them stands on different lines, never in one word.
bool breaksLine(const QString& name) {
    static const QSet<QString> names{
        "address",  "article",    "aside",   "blockquote", "br",      "caption", "center",
        "dd",       "details",    "dialog",  "dir",        "div",     "dl",      "dt",
        "fieldset", "figcaption", "figure",  "footer",     "form",    "h1",      "h2",
        "h3",       "h4",         "h5",      "h6",         "header",  "hgroup",  "hr",
        "legend",   "li",         "listing", "main",       "menu",    "nav",     "ol",
        "p",        "plaintext",  "pre",     "section",    "summary", "table",   "tbody",
        "td",       "tfoot",      "th",      "thead",      "tr",      "ul",      "xmp"};
    return names.contains(name);
}

// The longest name of a named reference, its semicolon included.
constexpr qsizetype kLongestReference = 32;

const char16_t* namedReference(std::string_view name) {
    const auto end = std::end(kHtmlEntities);
    const auto found = std::lower_bound(std::begin(kHtmlEntities), end, name,
                                        [](const HtmlEntity& entity, std::string_view n) {
                                            return std::string_view(entity.name) < n;
                                        });
    return found != end && std::string_view(found->name) == name ? found->value : nullptr;
}
}  // namespace

QString MarkupReader::read() {
    m_out.reserve(m_in.size());
    for (qsizetype i = 0; i < size();) {
        const int c = at(i);
        if (c == '<') {
            i = markup(i);
        } else if (c == '&') {
            i = characterReference(i);
        } else {
            if (c != 0)  // the browser drops a NUL in text
                put(char32_t(c));
            ++i;
        }
    }
    return m_out;
}

bool MarkupReader::startsWithAt(qsizetype i, QLatin1String text) const {
    return m_in.sliced(std::min(i, size())).startsWith(text);
}

void MarkupReader::put(char32_t c) {
    if (m_templates > 0)
        return;
    if (c > 0xFFFF) {
        m_out += QChar::highSurrogate(c);
        m_out += QChar::lowSurrogate(c);
    } else {
        m_out += QChar(char16_t(c));
    }
}

void MarkupReader::putRange(qsizetype from, qsizetype to, bool references) {
    for (qsizetype i = from; i < to;) {
        const int c = at(i);
        if (references && c == '&') {
            i = characterReference(i);
        } else {
            put(c == 0 ? 0xFFFD : char32_t(c));
            ++i;
        }
    }
}

qsizetype MarkupReader::markup(qsizetype lt) {
    const int next = at(lt + 1);
    if (next == '!') {
        if (startsWithAt(lt + 2, QLatin1String("--")))
            return comment(lt + 4);
        // A doctype, a CDATA section (outside SVG and MathML) or a bogus comment: each ends
        // at the next ">".
        return upToGreaterThan(lt + 2);
    }
    if (next == '/') {
        const int after = at(lt + 2);
        if (isAlpha(after))
            return tag(lt + 2, true);
        if (after == '>')
            return lt + 3;  // "</>" is dropped
        if (after < 0) {
            put(u'<');
            put(u'/');
            return lt + 2;
        }
        return upToGreaterThan(lt + 2);
    }
    if (isAlpha(next))
        return tag(lt + 1, false);
    if (next == '?')
        return upToGreaterThan(lt + 1);
    put(u'<');  // it opens nothing: "<0.5", "< 5", "<中"
    return lt + 1;
}

qsizetype MarkupReader::upToGreaterThan(qsizetype from) const {
    const qsizetype gt = m_in.indexOf(u'>', std::min(from, size()));
    return gt < 0 ? size() : gt + 1;
}

qsizetype MarkupReader::comment(qsizetype from) {
    if (at(from) == '>')
        return from + 1;  // "<!-->"
    if (at(from) == '-' && at(from + 1) == '>')
        return from + 2;  // "<!--->"
    // Ends at "--" (or more dashes) followed by ">" or "!>".
    for (qsizetype dashes = m_in.indexOf(u"--", std::min(from, size())); dashes >= 0;
         dashes = m_in.indexOf(u"--", dashes + 1)) {
        qsizetype i = dashes + 2;
        while (at(i) == '-')
            ++i;
        if (at(i) == '>')
            return i + 1;
        if (at(i) == '!' && at(i + 1) == '>')
            return i + 2;
    }
    return size();
}

qsizetype MarkupReader::tag(qsizetype nameStart, bool endTag) {
    QString name;
    qsizetype i = nameStart;
    for (; i < size(); ++i) {
        const int c = at(i);
        if (isSpace(c) || c == '/' || c == '>')
            break;
        name += c == 0 ? QChar(0xFFFD) : QChar(char16_t(c >= 'A' && c <= 'Z' ? c + 32 : c));
    }
    // The attributes, read only to find where the tag ends: a quoted value may hold ">".
    enum class State {
        BeforeName,
        Name,
        AfterName,
        BeforeValue,
        DoubleQuoted,
        SingleQuoted,
        Unquoted,
        AfterQuoted,
        SelfClosing
    };
    State state = State::BeforeName;
    for (; i < size(); ++i) {
        const int c = at(i);
        switch (state) {
            case State::BeforeName:
                if (c == '/')
                    state = State::SelfClosing;
                else if (c == '>')
                    return tagEnded(name, endTag, i + 1);
                else if (!isSpace(c))
                    state = State::Name;
                break;
            case State::Name:
                if (isSpace(c))
                    state = State::AfterName;
                else if (c == '/')
                    state = State::SelfClosing;
                else if (c == '=')
                    state = State::BeforeValue;
                else if (c == '>')
                    return tagEnded(name, endTag, i + 1);
                break;
            case State::AfterName:
                if (c == '/')
                    state = State::SelfClosing;
                else if (c == '=')
                    state = State::BeforeValue;
                else if (c == '>')
                    return tagEnded(name, endTag, i + 1);
                else if (!isSpace(c))
                    state = State::Name;
                break;
            case State::BeforeValue:
                if (c == '"')
                    state = State::DoubleQuoted;
                else if (c == '\'')
                    state = State::SingleQuoted;
                else if (c == '>')
                    return tagEnded(name, endTag, i + 1);
                else if (!isSpace(c))
                    state = State::Unquoted;
                break;
            case State::DoubleQuoted:
                if (c == '"')
                    state = State::AfterQuoted;
                break;
            case State::SingleQuoted:
                if (c == '\'')
                    state = State::AfterQuoted;
                break;
            case State::Unquoted:
                if (isSpace(c))
                    state = State::BeforeName;
                else if (c == '>')
                    return tagEnded(name, endTag, i + 1);
                break;
            case State::AfterQuoted:
            case State::SelfClosing:
                if (c == '>')
                    return tagEnded(name, endTag, i + 1);
                if (isSpace(c) || (c == '/' && state == State::AfterQuoted)) {
                    state = c == '/' ? State::SelfClosing : State::BeforeName;
                } else {
                    state = State::BeforeName;  // read again as the start of the next attribute
                    --i;
                }
                break;
        }
    }
    // A tag that never ends takes the rest of the text with it, as in the browser.
    return size();
}

qsizetype MarkupReader::tagEnded(const QString& name, bool endTag, qsizetype next) {
    if (breaksLine(name))
        put(u' ');
    if (name == QLatin1String("template")) {
        if (!endTag)
            ++m_templates;
        else if (m_templates > 0)
            --m_templates;
        return next;
    }
    if (endTag)
        return next;
    // Elements whose content is not markup: the browser reads it as text up to the element's
    // own end tag, and shows it or not.
    if (name == QLatin1String("script"))
        return scriptEnd(next);
    // (The page's markup arrives as fragments, which a browser parses with scripting off:
    // a noscript element's content is markup and shown.)
    static const QSet<QString> hiddenText{"style", "iframe", "noembed", "noframes"};
    if (hiddenText.contains(name))
        return rawTextEnd(next, name);
    if (name == QLatin1String("title"))
        return rawTextEnd(next, name);
    if (name == QLatin1String("xmp") || name == QLatin1String("textarea")) {
        const qsizetype end = rawTextEnd(next, name);
        putRange(next, end, name == QLatin1String("textarea"));
        return end;
    }
    if (name == QLatin1String("plaintext")) {
        putRange(next, size(), false);
        return size();
    }
    return next;
}

bool MarkupReader::tagNameAt(qsizetype i, QStringView name) const {
    if (i + name.size() > size() ||
        m_in.sliced(i, name.size()).compare(name, Qt::CaseInsensitive) != 0)
        return false;
    const int after = at(i + name.size());
    return isSpace(after) || after == '/' || after == '>';
}

qsizetype MarkupReader::rawTextEnd(qsizetype from, QStringView name) const {
    for (qsizetype lt = m_in.indexOf(u"</", std::min(from, size())); lt >= 0;
         lt = m_in.indexOf(u"</", lt + 1)) {
        if (tagNameAt(lt + 2, name))
            return lt;
    }
    return size();
}

qsizetype MarkupReader::scriptEnd(qsizetype from) const {
    // A script ends at "</script", except inside "<!--" where a "<script" starts a stretch
    // that its own "</script" closes (the way old pages hid scripts from old browsers).
    enum class State { Plain, Escaped, DoubleEscaped };
    const QStringView script(u"script");
    State state = State::Plain;
    int dashes = 0;
    for (qsizetype i = from; i < size(); ++i) {
        const int c = at(i);
        if (state == State::Plain) {
            if (c != '<')
                continue;
            if (at(i + 1) == '/' && tagNameAt(i + 2, script))
                return i;
            if (startsWithAt(i, QLatin1String("<!--"))) {
                state = State::Escaped;
                dashes = 2;
                i += 3;
            }
            continue;
        }
        if (c == '-') {
            ++dashes;
            continue;
        }
        if (c == '>' && dashes >= 2) {
            state = State::Plain;
            dashes = 0;
            continue;
        }
        dashes = 0;
        if (c != '<')
            continue;
        if (state == State::Escaped) {
            if (at(i + 1) == '/' && tagNameAt(i + 2, script))
                return i;
            if (tagNameAt(i + 1, script)) {
                state = State::DoubleEscaped;
                i += 1 + script.size();  // the character after the name is taken with it
            }
        } else if (at(i + 1) == '/' && tagNameAt(i + 2, script)) {
            state = State::Escaped;
            i += 2 + script.size();
        }
    }
    return size();
}

qsizetype MarkupReader::characterReference(qsizetype amp) {
    qsizetype i = amp + 1;
    if (at(i) == '#') {
        ++i;
        const bool hex = at(i) == 'x' || at(i) == 'X';
        if (hex)
            ++i;
        const qsizetype digits = i;
        char32_t code = 0;
        for (; hex ? isHexDigit(at(i)) : isDigit(at(i)); ++i) {
            const int c = at(i);
            const int digit = isDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10;
            // Past the last code point the value no longer matters.
            code = std::min<char32_t>(code * (hex ? 16 : 10) + digit, 0x110000);
        }
        if (i == digits) {
            put(u'&');  // "&#" without digits is text
            return amp + 1;
        }
        if (at(i) == ';')
            ++i;
        if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            code = 0xFFFD;
        else if (code >= 0x80 && code <= 0x9F)
            code = kC1References[code - 0x80];
        put(code);
        return i;
    }
    // A name: the longest one of the table that the letters and digits here begin with,
    // with its semicolon where one follows ("&notin;" is ∉, "&notit;" is ¬ and "it;").
    std::string name;
    qsizetype end = i;
    for (; end - i < kLongestReference; ++end) {
        const int c = at(end);
        if (!isAlpha(c) && !isDigit(c))
            break;
        name += char(c);
    }
    if (at(end) == ';') {
        if (const char16_t* value = namedReference(name + ';')) {
            for (const char16_t* v = value; *v; ++v)
                put(*v);
            return end + 1;
        }
    }
    for (; !name.empty(); name.pop_back()) {
        if (const char16_t* value = namedReference(name)) {
            for (const char16_t* v = value; *v; ++v)
                put(*v);
            return i + qsizetype(name.size());
        }
    }
    put(u'&');
    return amp + 1;
}
