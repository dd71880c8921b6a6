#pragma once

#include "core/ViewMode.h"

#include <QString>

class Bank;

// Where the candidate stopped reading: the chapter on display, the view it was read in and
// the question at the top of the page. Kept in the data folder, never in the bank, so that a
// backup passed on or restored carries nobody's place.
class ReadingPlace {
public:
    int chapterId = 0;
    ViewMode view = ViewMode::ExerciseSet;
    int questionId = 0;  // 0: the top of the chapter
    QString chapterName;

    bool isValid() const { return chapterId > 0 && !chapterName.isEmpty(); }

    // The place kept in the INI file at `path`; an invalid place when there is none or it
    // cannot be read.
    static ReadingPlace load(const QString& path);
    // True when written.
    bool save(const QString& path) const;
    // Whether this chapter is still in the bank under the same name: a replaced bank may
    // use the number for another chapter, and then the place is gone.
    bool existsIn(const Bank& bank) const;
};
