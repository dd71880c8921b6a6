#pragma once

#include <QString>
#include <QStringView>

// Reads bank markup by the tokenizing rules of an HTML parser and keeps the characters a
// reader of the page sees. Bank text is written by hand, so it holds what a browser forgives:
// a "<" before a digit or a Chinese character is text ("中性粒细胞<0.5×10"), "&deg" needs no
// semicolon, a quoted attribute may hold ">". Reading it by these rules rather than by a
// pattern keeps every character the page shows and none it hides:
//
// - "<" opens markup only before an ASCII letter, "/" and a letter, "!" or "?";
// - comments, doctypes and processing instructions are dropped whole, attribute values
//   included, up to where the browser ends them;
// - the content of script, style, title, noembed, noframes and iframe is not shown,
//   nor is a template's; textarea, xmp and plaintext show theirs as written;
// - every named reference of the HTML standard and every numeric one is decoded, the longest
//   name that matches winning, as the browser decodes them in text;
// - tags that start a new line on the page leave a blank, so words on either side stay apart.
class MarkupReader {
public:
    explicit MarkupReader(QStringView html) : m_in(html) {}

    // The text, blanks not yet collapsed.
    QString read();

private:
    qsizetype size() const { return m_in.size(); }
    // The character at `i`; -1 past the end.
    int at(qsizetype i) const { return i < m_in.size() ? m_in.at(i).unicode() : -1; }
    bool startsWithAt(qsizetype i, QLatin1String text) const;
    // Whether `name` (in any case) stands at `i`, followed by what ends a tag name.
    bool tagNameAt(qsizetype i, QStringView name) const;
    void put(char32_t c);
    void putRange(qsizetype from, qsizetype to, bool references);

    // Each reads one piece from where it is given and returns where reading goes on.
    qsizetype markup(qsizetype lt);
    qsizetype comment(qsizetype from);
    qsizetype tag(qsizetype nameStart, bool endTag);
    qsizetype tagEnded(const QString& name, bool endTag, qsizetype next);
    qsizetype characterReference(qsizetype amp);
    qsizetype upToGreaterThan(qsizetype from) const;
    // Where the content of a script, or of another element holding text only, ends.
    qsizetype scriptEnd(qsizetype from) const;
    qsizetype rawTextEnd(qsizetype from, QStringView name) const;

    QStringView m_in;
    QString m_out;
    int m_templates = 0;  // open template elements: their content is not shown
};
