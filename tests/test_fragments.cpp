/*
 * Checks that each Fragments builder returns exactly the HTML text the page expects, as one
 * data-driven test. fragments_data lists one row per builder call, holding the string built at run
 * time and the literal it must equal. fragments then fetches each row and compares the two strings
 * whole. Blanks, quote styles and entity spellings such as &nbsp without a semicolon all count, so
 * any change in spacing inside a builder shows up here as a mismatch.
 */
#include "pages/Fragments.h"

#include <QTest>

// The page commands and the host page's script find their elements by these exact texts,
// so each fragment is compared whole, blank for blank.
class TestFragments : public QObject {
    Q_OBJECT
private slots:
    // Each row pairs a built string with a literal. The row names record what the row pins down,
    // such as the different blank counts inside the radio and check-box inputs.
    void fragments_data() {
        QTest::addColumn<QString>("built");
        QTest::addColumn<QString>("expected");
        using namespace Fragments;
        QTest::newRow("type heading") << typeHeading("A1型题") << "&nbsp <b>A1型题</b>";
        QTest::newRow("heading gap") << headingGap() << "<br><br>";
        QTest::newRow("group text") << groupText(3, "病例<i>摘要</i>") << "&nbsp3.病例<i>摘要</i>";
        QTest::newRow("picture") << picture("pic/ecg.png")
                                 << "&nbsp<br><p> 如图所示：<img src=\"./pic/ecg.png\"> </p> <br>";
        // The question id goes into the span id after the fixed prefix fan, and the displayed
        // number goes ahead of the text: "77" and 12 give id 'fan77' and '12. 题干'.
        QTest::newRow("stem") << stem("77", 12, "题干")
                              << "&nbsp <span  id ='fan77'>12. 题干</span>";
        // caseStem joins its two numbers with dots, so 2 and 3 put '2.3. ' before the text.
        QTest::newRow("case stem")
            << caseStem("78", 2, 3, "问题") << "&nbsp <span  id ='fan78'>2.3. 问题</span>";
        // sharedStem has no span, and markup passed in, here '<select>', is placed as it stands.
        QTest::newRow("shared stem") << sharedStem(4, 1, "<select>") << "&nbsp4.1. <select>";
        QTest::newRow("radio option: two blanks before name")
            << radioOption("501", "77", "B", "乙")
            << " <input type=\"radio\" id=\"501\"  name=\"77\" value=\"B\">B:乙<br>";
        QTest::newRow("check box option: one blank before name")
            << checkBoxOption("502", "77", "C", "丙")
            << " <input type=\"checkbox\" id=\"502\" name=\"77\" value=\"C\">C:丙<br>";
        QTest::newRow("option line") << optionLine(" <input>") << "&nbsp <input>";
        QTest::newRow("line break") << lineBreak() << "<br>";
        QTest::newRow("rule") << rule() << "<hr>";
        // A placeholder option comes first, then one option per letter from A, so a count of 4
        // gives A to D. The select id is the question id with a put in front.
        QTest::newRow("drop-down of four")
            << dropDownLine("90", 4, "配伍题干")
            << " <select name=\"cars\" id=\"a90\"> <option value=\"daan\" selected>答案 "
               "<option value=\"A\">A <option value=\"B\">B <option value=\"C\">C "
               "<option value=\"D\">D </select><span id ='fan90'>配伍题干</span>";
        // A count of 20 still stops at O, which is fifteen letters. This row pins the cap on the
        // letters, not the count passed in.
        QTest::newRow("drop-down of twenty stops at O")
            << dropDownLine("91", 20, "x")
            << " <select name=\"cars\" id=\"a91\"> <option value=\"daan\" selected>答案 "
               "<option value=\"A\">A <option value=\"B\">B <option value=\"C\">C "
               "<option value=\"D\">D <option value=\"E\">E <option value=\"F\">F "
               "<option value=\"G\">G <option value=\"H\">H <option value=\"I\">I "
               "<option value=\"J\">J <option value=\"K\">K <option value=\"L\">L "
               "<option value=\"M\">M <option value=\"N\">N <option value=\"O\">O "
               "</select><span id ='fan91'>x</span>";
        // The answer block ties three things to the question id: the show button xs77, the hidden
        // note ansnote77 that its xsda handler receives, and the addresses behind the favourite
        // and report buttons. The right answer appears both in the note's value attribute and in
        // its text.
        QTest::newRow("answer block, not a favourite")
            << answerBlock("77", "ACD", "解析<b>要点</b>", false)
            << "<div  style=\"cursor:hand;\"><tr><td width=\"100%\"> <div align=\"right\" > "
               "<input id=\"xs77\" onclick=\"xsda(this,'ansnote77')\" name=\"corvalexsda\" "
               "type=\"button\" value=\"显示答案\"/><input id=\"sc\"  onclick=\"scbt(this); "
               "window.location.href('http://scbt77')\" name=\"corvalescbt\" type=\"button\" "
               "value=\"收藏本题\"/><input  name=\"corvalectfk\" "
               "onclick=\"window.location.href('http://ctfk77')\" type=\"button\" "
               "value=\"错题反馈\" /> </div>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;"
               "</div><div  class=\"Answer\" id=\"ansnote77\" value=\"ACD\" "
               "style=\"display:none\">正确答案：ACD 答案解析：解析<b>要点</b></div></td></tr> ";
        // Only the favourite button's caption depends on the flag: true gives 取消收藏 instead of
        // 收藏本题. An empty explanation leaves nothing after the 答案解析 label.
        QTest::newRow("answer block, favourite")
            << answerBlock("8", "B", "", true)
            << "<div  style=\"cursor:hand;\"><tr><td width=\"100%\"> <div align=\"right\" > "
               "<input id=\"xs8\" onclick=\"xsda(this,'ansnote8')\" name=\"corvalexsda\" "
               "type=\"button\" value=\"显示答案\"/><input id=\"sc\"  onclick=\"scbt(this); "
               "window.location.href('http://scbt8')\" name=\"corvalescbt\" type=\"button\" "
               "value=\"取消收藏\"/><input  name=\"corvalectfk\" "
               "onclick=\"window.location.href('http://ctfk8')\" type=\"button\" "
               "value=\"错题反馈\" /> </div>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;"
               "</div><div  class=\"Answer\" id=\"ansnote8\" value=\"B\" "
               "style=\"display:none\">正确答案：B 答案解析：</div></td></tr> ";
    }
    // Runs once for each row of fragments_data. On a mismatch QCOMPARE prints both strings, so the
    // blank that differs can be found in the output.
    void fragments() {
        QFETCH(QString, built);
        QFETCH(QString, expected);
        QCOMPARE(built, expected);
    }
};

// A plain core application is enough, since the fragments are only strings.
QTEST_GUILESS_MAIN(TestFragments)
#include "test_fragments.moc"
