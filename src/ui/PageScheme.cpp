#include "ui/PageScheme.h"

#include "core/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

namespace {
const char* const kHost = "app";

// True when `path` lies inside `folder` once links and "." are resolved.
bool inside(const QString& path, const QString& folder) {
    const QString file = QFileInfo(path).canonicalFilePath();
    const QString root = QFileInfo(folder).canonicalFilePath();
    return !file.isEmpty() && !root.isEmpty() && file.startsWith(root + QLatin1Char('/'));
}
}  // namespace

void PageScheme::registerScheme() {
    if (QWebEngineUrlScheme::schemeByName(kName).name() == kName)
        return;
    QWebEngineUrlScheme scheme(kName);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    // A secure origin of its own: not local content, so it reaches no file: address.
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme);
    QWebEngineUrlScheme::registerScheme(scheme);
}

void PageScheme::install() {
    QWebEngineProfile* profile = QWebEngineProfile::defaultProfile();
    if (profile->urlSchemeHandler(kName))
        return;
    profile->installUrlSchemeHandler(kName, new PageScheme(QCoreApplication::instance()));
}

QUrl PageScheme::hostPageUrl() {
    return QUrl(QStringLiteral("%1://%2/ty.html").arg(QLatin1String(kName), QLatin1String(kHost)));
}

QString PageScheme::fileFor(const QUrl& url) {
    if (url.scheme() != QLatin1String(kName) || url.host() != QLatin1String(kHost))
        return QString();
    // Bank addresses were written for a system blind to letter case, with "\" between
    // names; the browser has already turned those into "/".
    const QString path = url.path(QUrl::FullyDecoded);
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty() || parts.contains(QStringLiteral("..")) ||
        parts.contains(QStringLiteral(".")))
        return QString();
    if (parts.size() == 1 &&
        parts.first().compare(QLatin1String("ty.html"), Qt::CaseInsensitive) == 0)
        return ProgramFolder::path(QStringLiteral("ty.html"));
    if (parts.size() < 2 || parts.first().compare(QLatin1String("pic"), Qt::CaseInsensitive) != 0)
        return QString();
    const QString file = ProgramFolder::path(parts.join(QLatin1Char('/')));
    // A link inside pic/ that leads elsewhere is not followed.
    if (!QFileInfo(file).isFile() || !inside(file, ProgramFolder::path(parts.first())))
        return QString();
    return file;
}

void PageScheme::requestStarted(QWebEngineUrlRequestJob* job) {
    const QString file = fileFor(job->requestUrl());
    if (file.isEmpty()) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    auto* reply = new QFile(file, job);
    if (!reply->open(QIODevice::ReadOnly)) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    static const QMimeDatabase types;
    job->reply(types.mimeTypeForFile(file, QMimeDatabase::MatchExtension).name().toUtf8(), reply);
}
