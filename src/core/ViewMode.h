#pragma once

#include <QString>

// What the tree and the chapter pages hold. The practice view keeps the mode it shows and
// names it in the caption panel above the tree; read back from a caption, any caption other
// than the collection and review names means the whole exercise set (the start-up caption
// "高 级 试 题" included). The review (今日复习) shows one page of the questions due today
// from every chapter instead of a chapter.
enum class ViewMode { ExerciseSet, Favourites, WrongQuestions, Review };

inline const QString kFavouritesCaption = QStringLiteral("收 藏 试 题");
inline const QString kWrongQuestionsCaption = QStringLiteral("错 题 题 库");
inline const QString kExerciseSetCaption = QStringLiteral("习 题 集");
inline const QString kStartCaption = QStringLiteral("高 级 试 题");
inline const QString kReviewCaption = QStringLiteral("今 日 复 习");

// The caption the panel shows for a view.
inline QString viewModeCaption(ViewMode mode) {
    switch (mode) {
        case ViewMode::Favourites:
            return kFavouritesCaption;
        case ViewMode::WrongQuestions:
            return kWrongQuestionsCaption;
        case ViewMode::Review:
            return kReviewCaption;
        case ViewMode::ExerciseSet:
            break;
    }
    return kExerciseSetCaption;
}

inline ViewMode viewModeFromCaption(const QString& caption) {
    for (ViewMode mode : {ViewMode::Favourites, ViewMode::WrongQuestions, ViewMode::Review})
        if (caption == viewModeCaption(mode))
            return mode;
    return ViewMode::ExerciseSet;
}

// The bank flag a collection view filters on ("scbt" or "ct"); empty for the exercise set.
inline QString collectionFlag(ViewMode mode) {
    switch (mode) {
        case ViewMode::Favourites:
            return QStringLiteral("scbt");
        case ViewMode::WrongQuestions:
            return QStringLiteral("ct");
        case ViewMode::ExerciseSet:
        case ViewMode::Review:
            break;
    }
    return {};
}

// The name a view is stored under (the study record, the reading place): "exercise",
// "favourites", "wrong", "review".
inline QString viewModeName(ViewMode mode) {
    switch (mode) {
        case ViewMode::Favourites:
            return QStringLiteral("favourites");
        case ViewMode::WrongQuestions:
            return QStringLiteral("wrong");
        case ViewMode::Review:
            return QStringLiteral("review");
        case ViewMode::ExerciseSet:
            break;
    }
    return QStringLiteral("exercise");
}

// The view a stored name names; any other text means the exercise set.
inline ViewMode viewModeFromName(const QString& name) {
    for (ViewMode mode : {ViewMode::Favourites, ViewMode::WrongQuestions, ViewMode::Review})
        if (name == viewModeName(mode))
            return mode;
    return ViewMode::ExerciseSet;
}
