#pragma once

#include <QImage>
#include <QList>
#include <QString>

#include <functional>

// One output file: its path below the output folder and how to draw it.
// The file format follows the path's suffix.
struct PictureJob {
    QString path;
    std::function<QImage()> render;
};

QList<PictureJob> pictureJobs();
