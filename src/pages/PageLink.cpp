#include "pages/PageLink.h"

#include <QRegularExpression>

std::optional<PageLink> PageLink::parse(const QString& address) {
    // Digits only, so nothing but a number ever reaches a statement. The whole address must
    // match: "$" alone would let a final line break through.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("http://(scbt|ctfk)([0-9]{1,9})/?")));
    const QRegularExpressionMatch match = pattern.match(address);
    if (!match.hasMatch())
        return std::nullopt;
    const Kind kind =
        match.captured(1) == QLatin1String("scbt") ? Kind::Favourite : Kind::ErrorReport;
    return PageLink{kind, match.captured(2).toInt()};
}
