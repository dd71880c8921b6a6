#pragma once

#include <QString>

// The picture buttons of the program: for each its design name, the caption its picture
// shows (also its accessible name), the files of its three states in the folder tp and its
// size. The windows load the files by these names and the picture generator draws them from
// the same rows, so that a name, a caption or a size is written once.
namespace PictureCatalogue {

// Every picture of the folder tp is also drawn at twice the density, for screens with more
// than one device pixel to the program's pixel: "kstk-1@2x.jpg" beside "kstk-1.jpg", as Qt
// names such pictures.
inline QString doubleDensityName(const QString& file) {
    const qsizetype dot = file.lastIndexOf(u'.');
    const qsizetype slash = file.lastIndexOf(u'/');
    const QString stem = dot > slash ? file.left(dot) : file;
    return stem + QStringLiteral("@2x") + (dot > slash ? file.mid(dot) : QString());
}

struct Button {
    const char* objectName;
    const char16_t* caption;
    // Normal, hover and pressed. Without a pressed file the normal picture serves when the
    // button is pressed.
    const char* files[3];
    int width;
    int height;
};

// The main window's command toolbar. The design names some files in another letter case
// (kstk-1 beside KSTK-2), and 数据还原 has no pressed picture.
inline constexpr Button kCommandBar[] = {
    {"gjst", u"考试题库", {"kstk-1.jpg", "KSTK-2.jpg", "KSTK-3.jpg"}, 63, 64},
    {"NewImage1", u"我的收藏", {"wdsc-1.jpg", "wdsc-2.jpg", "wdsc-3.jpg"}, 58, 64},
    {"rjdh", u"人机对话", {"rjdh-1.jpg", "rjdh-2.jpg", "rjdh-3.jpg"}, 58, 64},
    {"NewImage6", u"模拟考场", {"mnkc-1.jpg", "mnkc-2.jpg", "mnkc-3.jpg"}, 58, 64},
    {"NewImage20", u"错题题库", {"cttk-1.jpg", "cttk-2.jpg", "cttk-3.jpg"}, 58, 64},
    {"NewImage4", u"数据备份", {"sjbf-1.jpg", "sjbf-2.jpg", "sjbf-3.jpg"}, 58, 64},
    {"NewImage2", u"数据还原", {"sjhy-1.jpg", "sjhy-2.jpg", nullptr}, 58, 64},
    {"rjsj", u"软件升级", {"rjsj-1.jpg", "rjsj-2.jpg", "rjsj-3.jpg"}, 58, 64},
    {"zxkf", u"在线客服", {"zxkf-1.jpg", "zxkf-2.jpg", "zxkf-3.jpg"}, 58, 64},
    {"zxsc", u"在线商城", {"zxsc-1.jpg", "zxsc-2.jpg", "zxsc-3.jpg"}, 58, 64},
    {"sybz", u"使用帮助", {"sybz-1.jpg", "sybz-2.jpg", "sybz-3.jpg"}, 58, 64},
};

// The main window's title bar.
inline constexpr Button kTitleBar[] = {
    {"NewImage9", u"最小化", {"MinBtn-1.bmp", "MinBtn-2.bmp", "MinBtn-3.bmp"}, 31, 33},
    {"NewImage8", u"最大化", {"MaxBtn-1.bmp", "MaxBtn-2.bmp", "MaxBtn-3.bmp"}, 31, 33},
    {"NewImage19", u"还原", {"resBtn-1.bmp", "resBtn-2.bmp", "resBtn-3.bmp"}, 31, 33},
    {"NewImage7", u"关闭", {"CloseBtn-1.bmp", "CloseBtn-2.bmp", "CloseBtn-3.bmp"}, 45, 33},
};

// The practice page's toolbar.
inline constexpr Button kPageBar[] = {
    {"NewImage10", u"显示答案", {"xsda-1.bmp", "xsda-2.bmp", "xsda-3.bmp"}, 95, 25},
    {"NewImage16", u"隐藏答案", {"ycda-1.bmp", "ycda-2.bmp", "ycda-3.bmp"}, 95, 25},
    {"NewImage11", u"重新答题", {"cxdt-1.bmp", "cxdt-2.bmp", "cxdt-3.bmp"}, 95, 25},
    {"NewImage12", u"提交试卷", {"tjsj-1.bmp", "tjsj-2.bmp", "tjsj-3.bmp"}, 95, 25},
    {"NewImage14", u"放大", {"da-1.bmp", "da-2.bmp", "da-3.bmp"}, 76, 25},
    {"NewImage15", u"缩小", {"xiao-1.bmp", "xiao-2.bmp", "xiao-3.bmp"}, 76, 25},
    {"NewImage17", u"全屏", {"qpxs-1.bmp", "qpxs-2.bmp", "qpxs-3.bmp"}, 76, 25},
    {"NewImage18", u"退出", {"ckxs-1.bmp", "ckxs-2.bmp", "ckxs-3.bmp"}, 76, 25},
};

// The result window of a page test.
inline constexpr Button kResultClose = {
    "closeButton", u"关闭", {"gbjg-1.bmp", "gbjg-2.bmp", "gbjg-3.bmp"}, 105, 33};

// The confirmation screen of the exam-room entry.
inline constexpr Button kLoginAgain = {
    "againButton", u"重新登录", {"cxdl-1.png", "cxdl-2.png", "cxdl-3.png"}, 115, 51};
inline constexpr Button kStartExam = {
    "startButton", u"开始考试", {"ksks-1.png", "ksks-2.png", "ksks-3.png"}, 115, 51};

// The exam room's bottom bar. The blank in the hand-in caption is the screen's own.
inline constexpr Button kPrevious = {
    "examButton1", u"上一题", {"syt-1.bmp", "syt-2.bmp", "syt-3.bmp"}, 113, 45};
inline constexpr Button kNext = {
    "examButton2", u"下一题", {"xyt-1.bmp", "xyt-2.bmp", "xyt-3.bmp"}, 113, 45};
inline constexpr Button kCalculator = {
    "examButton3", u"计算器", {"jsq-1.bmp", "jsq-2.bmp", "jsq-3.bmp"}, 113, 45};
inline constexpr Button kHandIn = {
    "examButton4", u"交 卷", {"jiaojuan-1.bmp", "jiaojuan-2.bmp", "jiaojuan-3.bmp"}, 113, 45};

}  // namespace PictureCatalogue
