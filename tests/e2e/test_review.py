"""今日复习 as a candidate meets it: questions answered wrong in a page test are not due the
same day; the next day the status bar's link 今日复习（N） counts them and opens them as a page
of their own; handing that page in is graded as a page test, and the count falls by the
questions answered, while one left blank stays due."""

import os
import shutil
import sqlite3
import tempfile
import time
import unittest

import pyatspi

from desktop import MAIN_TITLE, DesktopTest, Program, centre

LINK = "今日复习（"
RESULT = "测试结果"
KEEP_WRONG = "您是否把这次的错题放到错题题库中？"


class ReviewTest(DesktopTest):
    def link(self):
        return self.a11y.button_named_from(LINK)

    def link_reads(self, text):
        link = self.link()
        return link if link is not None and link.name == text else None

    def stems(self):
        """The question ids on the practice page, in page order."""
        found = self.program.pages.find(
            "Array.from(document.querySelectorAll('[id^=fan]')).map(e => e.id.substring(3))"
            ".join(',')")
        return found[1].split(",") if found and found[1] else []

    def hand_in(self):
        """提交试卷, then the result window's 关闭 and Yes to keeping the wrong answers."""
        self.click_button(MAIN_TITLE, "提交试卷")
        self.wait_window(RESULT, 30)
        self.click_button(RESULT, "关闭")
        self.wait(lambda: self.a11y.window_with_text(KEEP_WRONG), 20, "the question " + KEEP_WRONG)
        self.desktop.key("Return")
        self.wait(lambda: self.a11y.window_with_text(KEEP_WRONG) is None, 20,
                  "the question answered")

    def answer(self, question, right):
        """A real click on a radio button of the question: its answer, or another letter."""
        letter = self.program.query("select answer from question where id=?", question)[0][0]
        choice = (f"input[type=radio][name='{question}'][value='{letter}']" if right else
                  f"input[type=radio][name='{question}']:not([value='{letter}'])")
        self.click_page_element(MAIN_TITLE, choice)
        self.wait(lambda: self.program.pages.find(
            f"document.querySelector({choice!r}).checked"), 10, f"{choice} ticked")

    def test_wrong_answers_come_back_the_next_day(self):
        self.wait(lambda: self.link_reads(LINK + "0）"), 30, "the link 今日复习（0）")

        # Day one: the first two questions of the first chapter answered wrong, the third
        # right, the rest left blank.
        first = self.wait(lambda: self.program.pages.find(
            "Array.from(document.querySelectorAll('[id^=fan]')).map(e => e.id.substring(3))"
            ".filter(q => document.querySelector(`input[type=radio][name='${q}']`)).slice(0, 3)"
            ".join(',')"), 30, "questions answered by radio buttons on the first page")[1]
        first = first.split(",")
        self.assertEqual(len(first), 3, "three single-choice questions on the first page")
        self.answer(first[0], right=False)
        self.answer(first[1], right=False)
        self.answer(first[2], right=True)
        self.hand_in()
        scheduled = self.program.query("select question_id, due from study_review")
        self.check(sorted(str(q) for q, _ in scheduled) == sorted(first[:2]),
                   f"the two wrong answers in the review: {scheduled}")
        self.check(self.link_reads(LINK + "0）") is not None,
                   "nothing due on the day of the test")

        # The next day: the same bank, its review a day older.
        saved = os.path.join(tempfile.mkdtemp(prefix="mingtu-review."), "med.mdb")
        self.addCleanup(shutil.rmtree, os.path.dirname(saved), True)
        shutil.copy(self.program.bank, saved)
        with sqlite3.connect(saved) as db:
            db.execute("update study_review set due=date(due, '-1 day'),"
                       " last_review=date(last_review, '-1 day')")
        self.program.stop()

        def day_two(folder):
            shutil.copy(saved, os.path.join(folder, "Data", "med.mdb"))

        self.program = Program(prepare=day_two)
        self.addCleanup(self.program.stop)
        self.a11y = self.program.accessibility
        self.wait_window(MAIN_TITLE, 90)
        link = self.wait(lambda: self.link_reads(LINK + "2）"), 90, "the link 今日复习（2）")
        self.desktop.screenshot("review-link")
        # Clicked twice in a hurry, while the first chapter page may still be under way: the
        # clicks wait their turn and the review page is what stays.
        x, y = centre(link)
        self.desktop.click(x, y)
        time.sleep(0.05)
        self.desktop.click(x, y)
        self.wait(lambda: self.stems() == first[:2], 60,
                  f"the review page with questions {first[:2]}")
        self.check([w.name for w in self.a11y.windows()] == [MAIN_TITLE],
                   "no message after the hurried clicks")
        self.wait(lambda: self.a11y.find(self.a11y.window_holding(
            MAIN_TITLE, pyatspi.ROLE_PUSH_BUTTON, "人机对话"), pyatspi.ROLE_LABEL, "今 日 复 习"),
            10, "the caption 今 日 复 习")
        self.desktop.screenshot("review-page")

        # The first right, the second left blank; handed in at once, as a quick hand does.
        letter = self.program.query("select answer from question where id=?", first[0])[0][0]
        self.click_page_element(
            MAIN_TITLE, f"input[type=radio][name='{first[0]}'][value='{letter}']")
        time.sleep(0.1)
        self.hand_in()
        self.wait(lambda: self.link_reads(LINK + "1）"), 20, "the link 今日复习（1）")
        tests = self.program.query("select view, answered from study_page_test order by id")
        self.check(tests[-1] == ("review", 1), f"the review recorded as a page test: {tests}")
        dues = dict(self.program.query("select question_id, due from study_review"))
        today = time.strftime("%Y-%m-%d")
        self.check(dues.get(int(first[0]), "") > today and dues.get(int(first[1])) <= today,
                   f"the right one moved on, the blank one still due: {dues}")
        self.desktop.screenshot("review-handed-in")
        self.report_problems()


if __name__ == "__main__":
    unittest.main()
