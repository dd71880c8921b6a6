#pragma once

#include <QFileDialog>

// The program's own file dialog for choosing a file to open or a name to save under: Qt's
// dialog rather than the desktop's, so that it speaks Chinese on any system (texts, sizes,
// types and dates), wide enough for its columns, and owned by the window that asked.
class FileChooser : public QFileDialog {
    Q_OBJECT
public:
    enum class Mode { Open, Save };

    static constexpr QSize kSize{780, 460};

    // `path` is the folder to open in, or for saving the proposed file (its folder and name).
    FileChooser(Mode mode, const QString& caption, const QString& path, QWidget* parent);

    // The chosen file; empty when the candidate cancelled.
    QString chosen() const;

private:
    // Widens the size, type and date columns to their texts; the name takes the rest.
    void fitColumns();
};
