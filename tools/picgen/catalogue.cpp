#include "catalogue.h"

#include "backgrounds.h"
#include "buttons.h"
#include "charts.h"
#include "ecg.h"
#include "examroom.h"

#include "ui/PictureCatalogue.h"

#include <array>
#include <cstring>
#include <utility>

namespace {

constexpr std::array<ButtonState, 3> states{ButtonState::Normal, ButtonState::Hover,
                                            ButtonState::Pressed};

using PictureCatalogue::Button;

// What each button's picture shows besides its caption, by the button's design name; the
// names, captions, files and sizes are the program's own catalogue.
const std::pair<const char*, IconKind> commandIcons[] = {
    {"gjst", IconKind::Books},
    {"NewImage1", IconKind::Star},
    {"rjdh", IconKind::Chat},
    {"NewImage6", IconKind::Clipboard},
    {"NewImage20", IconKind::WrongSheet},
    {"NewImage4", IconKind::Backup},
    {"NewImage2", IconKind::Restore},
    {"rjsj", IconKind::Upgrade},
    {"zxkf", IconKind::Headset},
    {"zxsc", IconKind::Cart},
    {"sybz", IconKind::Help},
};

const std::pair<const char*, TitleSymbol> titleSymbols[] = {
    {"NewImage9", TitleSymbol::Minimise},
    {"NewImage8", TitleSymbol::Maximise},
    {"NewImage19", TitleSymbol::Restore},
    {"NewImage7", TitleSymbol::Close},
};

const std::pair<const char*, IconKind> pageIcons[] = {
    {"NewImage10", IconKind::Eye},        {"NewImage16", IconKind::EyeOff},
    {"NewImage11", IconKind::Redo},       {"NewImage12", IconKind::Submit},
    {"NewImage14", IconKind::ZoomIn},     {"NewImage15", IconKind::ZoomOut},
    {"NewImage17", IconKind::FullScreen}, {"NewImage18", IconKind::ExitFullScreen},
};

// Exam-room simulation. Log-in and confirmation buttons are PNG with transparent corners
// over the backdrop; the bottom bar buttons are BMP on the bar's sky-blue strip.
const std::pair<const Button*, ExamTone> entryButtons[] = {
    {&PictureCatalogue::kLoginAgain, ExamTone::Secondary},
    {&PictureCatalogue::kStartExam, ExamTone::Primary},
};

const std::pair<const Button*, IconKind> examBarButtons[] = {
    {&PictureCatalogue::kPrevious, IconKind::PreviousQuestion},
    {&PictureCatalogue::kNext, IconKind::NextQuestion},
    {&PictureCatalogue::kCalculator, IconKind::Calculator},
    {&PictureCatalogue::kHandIn, IconKind::HandIn},
};

template <typename T, std::size_t N>
T lookup(const std::pair<const char*, T> (&table)[N], const char* name) {
    for (const auto& [key, value] : table)
        if (std::strcmp(key, name) == 0)
            return value;
    qFatal("picgen: no drawing for the button %s", name);
}

QSize sizeOf(const Button& row) {
    return {row.width, row.height};
}

// The interface's single pictures: backgrounds, logo and the exam room's panels.
struct InterfaceRow {
    const char* path;
    QSize size;
    QImage (*draw)(QSize, qreal);
};

const InterfaceRow interfaceRows[] = {
    {"tp/titleband.jpg", {1001, 25}, titleBand},
    {"tp/banner.jpg", {1280, 64}, banner},
    {"tp/logo.png", {206, 56}, logo},
    {"tp/caption.jpg", {257, 30}, captionBand},
    {"tp/pagebar.jpg", {800, 31}, pageBar},
    {"tp/kcbj.jpg", {1920, 1080}, examBackdrop},
    {"tp/zkzh.png", {607, 154}, ticketPanel},
    {"tp/zwh.png", {210, 195}, seatPanel},
    {"tp/sjwz.png", {210, 195}, dataCheckPanel},
    {"tp/kssm.png", {210, 290}, instructionsPanel},
    {"tp/kszl.png", {465, 505}, candidatePanel},
};

// Pictures drawn at one size only: the question bank's figures, and the program's icon in
// the desktop's icon theme at the sizes menus and docks ask for.
struct SingleRow {
    const char* path;
    QSize size;
    QImage (*draw)(QSize);
};

const SingleRow singleRows[] = {
    {"icons/hicolor/16x16/apps/mingtu.png", {16, 16}, appIcon},
    {"icons/hicolor/24x24/apps/mingtu.png", {24, 24}, appIcon},
    {"icons/hicolor/32x32/apps/mingtu.png", {32, 32}, appIcon},
    {"icons/hicolor/48x48/apps/mingtu.png", {48, 48}, appIcon},
    {"icons/hicolor/64x64/apps/mingtu.png", {64, 64}, appIcon},
    {"icons/hicolor/128x128/apps/mingtu.png", {128, 128}, appIcon},
    {"icons/hicolor/256x256/apps/mingtu.png", {256, 256}, appIcon},
    {"pic/ecg_inferior_stemi.png", {800, 400}, inferiorStemiEcg},
    {"pic/ecg_af.png", {800, 200}, atrialFibrillationStrip},
    {"pic/ogtt_curves.png", {640, 400}, glucoseToleranceChart},
    {"pic/hb_o2_curve.png", {640, 400}, oxygenDissociationChart},
};

}  // namespace

QList<PictureJob> pictureJobs() {
    QList<PictureJob> jobs;
    // Every interface picture twice: at the program's own pixels and, under the name Qt gives
    // such pictures, at twice the density for screens that scale the program up.
    const auto addInterface = [&jobs](const QString& path, std::function<QImage(qreal)> draw) {
        jobs.append({path, [draw] { return draw(1); }});
        jobs.append({PictureCatalogue::doubleDensityName(path), [draw] { return draw(2); }});
    };
    // One picture per state file of a button; a button without a pressed file has two.
    const auto addStates = [&addInterface](const Button& row, auto draw) {
        for (int i = 0; i < 3; ++i)
            if (row.files[i])
                addInterface(QStringLiteral("tp/") + QLatin1String(row.files[i]),
                             [draw, i](qreal scale) { return draw(states[i], scale); });
    };
    for (const Button& row : PictureCatalogue::kCommandBar) {
        const IconKind icon = lookup(commandIcons, row.objectName);
        addStates(row, [row, icon](ButtonState state, qreal scale) {
            return toolButton(sizeOf(row), QString::fromUtf16(row.caption), icon, state, scale);
        });
    }
    for (const Button& row : PictureCatalogue::kTitleBar) {
        const TitleSymbol symbol = lookup(titleSymbols, row.objectName);
        addStates(row, [row, symbol](ButtonState state, qreal scale) {
            return titleButton(sizeOf(row), symbol, state, scale);
        });
    }
    for (const Button& row : PictureCatalogue::kPageBar) {
        const IconKind icon = lookup(pageIcons, row.objectName);
        addStates(row, [row, icon](ButtonState state, qreal scale) {
            return pageButton(sizeOf(row), QString::fromUtf16(row.caption), icon, state, scale);
        });
    }
    // The result window's close button is drawn as the page toolbar's buttons are.
    const Button& close = PictureCatalogue::kResultClose;
    addStates(close, [close](ButtonState state, qreal scale) {
        return pageButton(sizeOf(close), QString::fromUtf16(close.caption), IconKind::CloseWindow,
                          state, scale);
    });
    for (const auto& [row, tone] : entryButtons)
        addStates(*row, [row, tone](ButtonState state, qreal scale) {
            return examButton(sizeOf(*row), QString::fromUtf16(row->caption), tone, state, scale);
        });
    for (const auto& [row, icon] : examBarButtons)
        addStates(*row, [row, icon](ButtonState state, qreal scale) {
            return examBarButton(sizeOf(*row), QString::fromUtf16(row->caption), icon, state,
                                 scale);
        });
    for (const InterfaceRow& row : interfaceRows)
        addInterface(QLatin1String(row.path),
                     [row](qreal scale) { return row.draw(row.size, scale); });
    for (const SingleRow& row : singleRows)
        jobs.append({QLatin1String(row.path), [row] { return row.draw(row.size); }});
    return jobs;
}
