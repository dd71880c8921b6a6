#include "catalogue.h"

#include "backgrounds.h"
#include "buttons.h"
#include "charts.h"
#include "ecg.h"
#include "examroom.h"

#include <array>

namespace {

constexpr std::array<ButtonState, 3> states{ButtonState::Normal, ButtonState::Hover,
                                            ButtonState::Pressed};

// Command toolbar: one file name per state (normal, hover, pressed); the window
// loads them by these exact names, and a missing name means no such state.
struct ToolRow {
    std::array<const char*, 3> files;
    int width;
    const char16_t* caption;
    IconKind icon;
};

const ToolRow toolRows[] = {
    {{"kstk-1", "KSTK-2", "KSTK-3"}, 63, u"考试题库", IconKind::Books},
    {{"wdsc-1", "wdsc-2", "wdsc-3"}, 58, u"我的收藏", IconKind::Star},
    {{"rjdh-1", "rjdh-2", "rjdh-3"}, 58, u"人机对话", IconKind::Chat},
    {{"mnkc-1", "mnkc-2", "mnkc-3"}, 58, u"模拟考场", IconKind::Clipboard},
    {{"cttk-1", "cttk-2", "cttk-3"}, 58, u"错题题库", IconKind::WrongSheet},
    {{"sjbf-1", "sjbf-2", "sjbf-3"}, 58, u"数据备份", IconKind::Backup},
    {{"sjhy-1", "sjhy-2", nullptr}, 58, u"数据还原", IconKind::Restore},
    {{"rjsj-1", "rjsj-2", "rjsj-3"}, 58, u"软件升级", IconKind::Upgrade},
    {{"zxkf-1", "zxkf-2", "zxkf-3"}, 58, u"在线客服", IconKind::Headset},
    {{"zxsc-1", "zxsc-2", "zxsc-3"}, 58, u"在线商城", IconKind::Cart},
    {{"sybz-1", "sybz-2", "sybz-3"}, 58, u"使用帮助", IconKind::Help},
};
constexpr int toolHeight = 64;

// Title bar and page toolbar: files are <stem>-1/2/3.
struct TitleRow {
    const char* stem;
    int width;
    TitleSymbol symbol;
};

const TitleRow titleRows[] = {
    {"MinBtn", 31, TitleSymbol::Minimise},
    {"MaxBtn", 31, TitleSymbol::Maximise},
    {"resBtn", 31, TitleSymbol::Restore},
    {"CloseBtn", 45, TitleSymbol::Close},
};
constexpr int titleHeight = 33;

struct PageRow {
    const char* stem;
    int width;
    const char16_t* caption;
    IconKind icon;
    int height = 25;
};

const PageRow pageRows[] = {
    {"xsda", 95, u"显示答案", IconKind::Eye},
    {"ycda", 95, u"隐藏答案", IconKind::EyeOff},
    {"cxdt", 95, u"重新答题", IconKind::Redo},
    {"tjsj", 95, u"提交试卷", IconKind::Submit},
    {"da", 76, u"放大", IconKind::ZoomIn},
    {"xiao", 76, u"缩小", IconKind::ZoomOut},
    {"qpxs", 76, u"全屏", IconKind::FullScreen},
    {"ckxs", 76, u"退出", IconKind::ExitFullScreen},
    // the result window's close button
    {"gbjg", 105, u"关闭", IconKind::CloseWindow, 33},
};

// Exam-room simulation. Log-in and confirmation buttons are PNG with
// transparent corners over the backdrop; the bottom bar buttons are BMP on
// the bar's sky-blue strip. Files are <stem>-1/2/3.
struct ExamRow {
    const char* stem;
    const char16_t* caption;
    ExamTone tone;
};

const ExamRow examRows[] = {
    {"cxdl", u"重新登录", ExamTone::Secondary},
    {"ksks", u"开始考试", ExamTone::Primary},
};
constexpr QSize examButtonSize{115, 51};

struct ExamBarRow {
    const char* stem;
    const char16_t* caption;
    IconKind icon;
};

// The blank in the hand-in caption is deliberate: the screen spells it so.
const ExamBarRow examBarRows[] = {
    {"syt", u"上一题", IconKind::PreviousQuestion},
    {"xyt", u"下一题", IconKind::NextQuestion},
    {"jsq", u"计算器", IconKind::Calculator},
    {"jiaojuan", u"交 卷", IconKind::HandIn},
};
constexpr QSize examBarSize{113, 45};

// Single pictures: backgrounds, logo, exam-room panels and the question
// bank's figures.
struct SingleRow {
    const char* path;
    QSize size;
    QImage (*draw)(QSize);
};

const SingleRow singleRows[] = {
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
    {"pic/ecg_inferior_stemi.png", {800, 400}, inferiorStemiEcg},
    {"pic/ecg_af.png", {800, 200}, atrialFibrillationStrip},
    {"pic/ogtt_curves.png", {640, 400}, glucoseToleranceChart},
    {"pic/hb_o2_curve.png", {640, 400}, oxygenDissociationChart},
};

QString tpPath(const char* name, const char* suffix) {
    return QStringLiteral("tp/") + QLatin1String(name) + QLatin1String(suffix);
}

QString statePath(const char* stem, int stateIndex, const char* suffix) {
    return QStringLiteral("tp/%1-%2%3")
        .arg(QLatin1String(stem))
        .arg(stateIndex + 1)
        .arg(QLatin1String(suffix));
}

}  // namespace

QList<PictureJob> pictureJobs() {
    QList<PictureJob> jobs;
    for (const ToolRow& row : toolRows) {
        const QString caption = QString::fromUtf16(row.caption);
        for (int i = 0; i < 3; ++i) {
            if (!row.files[i])
                continue;
            jobs.append({tpPath(row.files[i], ".jpg"), [row, caption, i] {
                             return toolButton(QSize(row.width, toolHeight), caption, row.icon,
                                               states[i]);
                         }});
        }
    }
    for (const TitleRow& row : titleRows) {
        for (int i = 0; i < 3; ++i)
            jobs.append({statePath(row.stem, i, ".bmp"), [row, i] {
                             return titleButton(QSize(row.width, titleHeight), row.symbol,
                                                states[i]);
                         }});
    }
    for (const PageRow& row : pageRows) {
        const QString caption = QString::fromUtf16(row.caption);
        for (int i = 0; i < 3; ++i)
            jobs.append({statePath(row.stem, i, ".bmp"), [row, caption, i] {
                             return pageButton(QSize(row.width, row.height), caption, row.icon,
                                               states[i]);
                         }});
    }
    for (const ExamRow& row : examRows) {
        const QString caption = QString::fromUtf16(row.caption);
        for (int i = 0; i < 3; ++i)
            jobs.append({statePath(row.stem, i, ".png"), [row, caption, i] {
                             return examButton(examButtonSize, caption, row.tone, states[i]);
                         }});
    }
    for (const ExamBarRow& row : examBarRows) {
        const QString caption = QString::fromUtf16(row.caption);
        for (int i = 0; i < 3; ++i)
            jobs.append({statePath(row.stem, i, ".bmp"), [row, caption, i] {
                             return examBarButton(examBarSize, caption, row.icon, states[i]);
                         }});
    }
    for (const SingleRow& row : singleRows)
        jobs.append({QLatin1String(row.path), [row] { return row.draw(row.size); }});
    return jobs;
}
