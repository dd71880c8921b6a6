// picgen: draws the interface pictures and question pictures of the program
// into an output folder. Runs headless during the build.

#include "catalogue.h"
#include "theme.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>

#include <cstdio>

namespace {

// Each message gets the program name as a prefix and is converted to the local 8-bit encoding for
// stderr.
void complain(const QString& message) {
    std::fprintf(stderr, "picgen: %s\n", message.toLocal8Bit().constData());
}

// Writes the picture in the format named by the path's suffix.
bool writePicture(const QString& path, const QImage& image) {
    // A null image means the job's render produced nothing, and this counts as a failure.
    if (image.isNull()) {
        complain(QStringLiteral("nothing was drawn for %1").arg(path));
        return false;
    }
    const QFileInfo info(path);
    // Parent folders are created first, so a job path may include subfolders.
    if (!QDir().mkpath(info.absolutePath())) {
        complain(QStringLiteral("cannot create folder %1").arg(info.absolutePath()));
        return false;
    }
    const QString suffix = info.suffix().toLower();
    // Qt names the format "jpeg", so "jpg" is mapped to it. Other suffixes pass through
    // lowercased, and an unsupported one fails at write.
    const QByteArray format =
        suffix == QLatin1String("jpg") ? QByteArray("jpeg") : suffix.toLatin1();
    QImageWriter writer(path, format);
    QImage out = image;
    // JPEG and BMP are converted to RGB32, which drops any alpha. JPEG is also written at quality
    // 92.
    if (format == "jpeg") {
        writer.setQuality(92);
        out = image.convertToFormat(QImage::Format_RGB32);
    } else if (format == "bmp") {
        out = image.convertToFormat(QImage::Format_RGB32);
    }
    if (!writer.write(out)) {
        complain(QStringLiteral("cannot write %1: %2").arg(path, writer.errorString()));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char* argv[]) {
    // The offscreen platform makes the tool run without a display. A value already set in the
    // environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const QStringList args = app.arguments();
    // The argument list includes the program name, so exactly one user argument, the output
    // folder, is accepted.
    if (args.size() != 2) {
        complain(QStringLiteral("usage: picgen <outdir>"));
        return 2;
    }
    // This is checked before any drawing, because a missing JPEG plugin would fail every .jpg job.
    if (!QImageWriter::supportedImageFormats().contains("jpeg")) {
        complain(
            QStringLiteral("this Qt cannot write JPEG pictures (image format plugin missing)"));
        return 1;
    }
    // Font problems only produce warnings and never change the exit code.
    if (!Theme::ensureChineseFont())
        complain(QStringLiteral(
            "warning: no Simplified Chinese font found, captions will not be legible"));
    else if (!Theme::hasPreferredFont())
        complain(QStringLiteral(
            "warning: font \"Noto Sans CJK SC\" not found, captions use a fallback font"));

    const QDir outDir(args.at(1));
    if (!outDir.mkpath(QStringLiteral("."))) {
        complain(QStringLiteral("cannot create output folder %1").arg(outDir.path()));
        return 1;
    }
    // Every job is attempted even after a failure. The exit codes are 2 for usage, 1 for setup or
    // write failures and 0 when all pictures were written.
    int failures = 0;
    for (const PictureJob& job : pictureJobs()) {
        if (!writePicture(outDir.filePath(job.path), job.render()))
            ++failures;
    }
    if (failures > 0) {
        complain(QStringLiteral("%1 picture(s) could not be written").arg(failures));
        return 1;
    }
    return 0;
}
