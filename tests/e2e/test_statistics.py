"""学习统计 on a desktop: opened from the main window's status bar it comes up above the main
window, active and inside the screen, and says how to get a record while there is none; opened
from a page test's result window it comes up above that window with the record drawn, and
closing it gives the result window back."""

import random
import sqlite3
import unittest

import pyatspi

from desktop import MAIN_TITLE, DesktopTest, centre

STATISTICS = "学习统计"
RESULT = "测试结果"
KEEP_WRONG = "您是否把这次的错题放到错题题库中？"
NO_PAGE_TESTS = "还没有测试记录，做完一页试题后点“提交试卷”即可记录。"
TABS = ("章节", "测试正确率", "考试成绩", "题型正确率")


class StatisticsTest(DesktopTest):
    def statistics_window(self):
        return self.wait(lambda: self.a11y.window(STATISTICS), 20,
                         f'the window "{STATISTICS}" on the accessibility bus')

    def show_tab(self, name):
        window = self.statistics_window()
        tab = self.wait(lambda: self.a11y.find(window, pyatspi.ROLE_PAGE_TAB, name), 10,
                        f'the tab "{name}"')
        self.desktop.click(*centre(tab))

    def seed_history(self):
        """A month of practice written into the running program's bank: page tests on twelve
        days, four exams, each question's history to match."""
        rng = random.Random(5)
        with sqlite3.connect(self.program.bank, timeout=10) as db:
            questions = db.execute(
                "select q.id, r.treeid from question q join readtext r on r.id = q.readtextid"
                " order by q.rowid limit 120").fetchall()
            history = {}
            for day in range(12):
                when = f"2026-11-{day * 2 + 3:02d} 20:{day:02d}:00"
                chapter = questions[day * 10][1]
                cur = db.execute("insert into study_page_test (taken_at, chapter_id, view)"
                                 " values (?, ?, 'exercise')", (when, chapter))
                right = 0
                for qid, _ in questions[day * 10: day * 10 + 10]:
                    ok = rng.random() < 0.45 + day * 0.04
                    right += ok
                    answered, correct = history.get(qid, (0, 0))
                    history[qid] = (answered + 1, correct + ok, when, int(ok))
                db.execute("insert into study_page_test_type values (?, 'A1型题', 10, ?)",
                           (cur.lastrowid, right))
            for exam in range(4):
                cur = db.execute("insert into study_exam (handed_in_at, drawn_single,"
                                 " drawn_multiple, drawn_case, drawn_matching, minutes_used)"
                                 " values (?, 20, 10, 2, 2, ?)",
                                 (f"2026-11-{exam * 6 + 5:02d} 10:00:00", 60 + exam * 5))
                for section, count in (("a1", 20), ("a2", 10), ("a3", 6), ("a4", 4)):
                    db.execute("insert into study_exam_section values (?, ?, ?, ?)",
                               (cur.lastrowid, section, count,
                                int(count * (0.5 + exam * 0.1 + rng.random() * 0.1))))
            for qid, (answered, correct, when, last) in history.items():
                db.execute("insert into study_question (question_id, times_answered, "
                           "times_right, last_answered_at, last_right) values (?, ?, ?, ?, ?)",
                           (qid, answered, correct, when, last))

    def test_empty_then_over_the_result_window(self):
        self.click_button(MAIN_TITLE, STATISTICS)
        self.wait_window(STATISTICS, 30)
        self.check_idle(f'the window "{STATISTICS}"')
        self.expect_soon(lambda: self.is_above(STATISTICS, self.main), 5,
                         f'"{STATISTICS}" above the main window')
        self.expect_soon(lambda: self.is_active(STATISTICS), 5, f'"{STATISTICS}" active')
        self.expect_soon(
            lambda: self.desktop.inside_work_area(self.desktop.find(STATISTICS)), 5,
            f'"{STATISTICS}" inside the screen\'s work area')
        self.show_tab("测试正确率")
        window = self.statistics_window()
        self.wait(lambda: self.a11y.find(window, pyatspi.ROLE_LABEL, NO_PAGE_TESTS), 10,
                  f'the empty state "{NO_PAGE_TESTS}" shown')
        self.desktop.screenshot("statistics-empty")
        self.desktop.key("Escape")
        self.wait_gone(STATISTICS)
        self.expect_soon(lambda: self.is_active(self.main), 5, "the main window active again")

        self.seed_history()
        self.click_button(MAIN_TITLE, "提交试卷")
        self.wait_window(RESULT, 30)
        self.check_idle(f'the window "{RESULT}"')
        self.wait(lambda: self.program.pages.find(
            "document.querySelector('.TestResultTitle') != null"), 30,
            "the score table on the result page")
        self.click_button(RESULT, STATISTICS)
        self.wait_window(STATISTICS, 30)
        self.expect_soon(lambda: self.is_above(STATISTICS, RESULT), 5,
                         f'"{STATISTICS}" above the result window')
        self.expect_soon(lambda: self.is_active(STATISTICS), 5, f'"{STATISTICS}" active')
        window = self.statistics_window()
        self.wait(lambda: self.a11y.find(window, pyatspi.ROLE_LABEL, "13 天"), 10,
                  "the overview counting thirteen days of practice")
        self.desktop.screenshot("statistics-chapters")
        for name in TABS[1:]:
            self.show_tab(name)
            self.desktop.screenshot(f"statistics-{TABS.index(name)}")
            self.check(self.a11y.find(window, pyatspi.ROLE_LABEL, NO_PAGE_TESTS) is None,
                       f'no empty state on "{name}" once there is a record')

        self.desktop.key("Escape")
        self.wait_gone(STATISTICS)
        self.expect_soon(lambda: self.is_active(RESULT), 5, "the result window active again")
        self.click_button(RESULT, "关闭")
        self.wait_gone(RESULT)
        self.wait(lambda: self.a11y.window_with_text(KEEP_WRONG), 30, f'"{KEEP_WRONG}"')
        self.desktop.key("Return")
        self.report_problems()


if __name__ == "__main__":
    unittest.main()
