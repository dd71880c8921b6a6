#pragma once

#include <QString>
#include <optional>

// The two commands a practice page sends back as addresses: "http://scbt<id>" toggles a
// favourite, "http://ctfk<id>" reports an error. The browser may add a trailing "/".
// Anything else, ordinary links in question text included, is not a command.
struct PageLink {
    enum class Kind { Favourite, ErrorReport };
    Kind kind;
    int questionId;

    static std::optional<PageLink> parse(const QString& address);
};
