"""A walk through the screens a candidate sees, saving a picture of each on the way.

Not a test: scripts/screens.sh runs it on a desktop of each screen size and keeps the pictures,
so that every change to a window can be looked at as a candidate sees it. A step that cannot
be taken is reported and the walk goes on with the next one."""

import os
import traceback
import unittest

from desktop import MAIN_TITLE, SCALE, DesktopTest, centre, extents

RESULT = "测试结果"
WRONG_LIST = "错题题库"
FEEDBACK = "错题反馈"
PARAMETERS = "参数设置"
LOGIN = "考生登录"
CONFIRM = "考生信息确认"
ROOM = "人机对话"
KEEP_WRONG = "您是否把这次的错题放到错题题库中？"
PAPER_NOTICE = "试卷描述"
OPENING_NOTICE = "提示"
STATISTICS = "学习统计"


class ScreensWalk(DesktopTest):
    def shot(self, name):
        # The desktop's name: its size, and its scale when the program is shown enlarged.
        desktop = os.environ.get("E2E_SCREEN_NAME") or os.environ.get("E2E_SCREEN_SIZE", "")
        path = self.desktop.screenshot(f"{desktop}-{name}" if desktop else name)
        print(f"\n  {name}: {path}", flush=True)

    def settle(self, title):
        """Waits until a window of this title holds still (the window manager has placed it)."""
        seen = []

        def still():
            w = self.desktop.find(title)
            seen.append(None if w is None else (w.x, w.y, w.width, w.height))
            return len(seen) >= 4 and seen[-1] is not None and len(set(seen[-4:])) == 1

        self.wait(still, 20, f'the window "{title}" holding still')

    def answer_message(self, text, key="Return"):
        self.wait(lambda: self.a11y.window_with_text(text), 30, f'the message "{text}"')
        self.desktop.key(key)
        self.wait(lambda: self.a11y.window_with_text(text) is None, 15,
                  f'the message "{text}" closed')

    def click_page_element(self, window_title, selector):
        def scrolled_to():
            # A page may be built anew between finding the element and scrolling to it (the
            # chapter page after a window closes): then both are tried again.
            found = self.program.pages.find(f"document.querySelector({selector!r}) != null")
            if not found:
                return None
            return found[0], self.program.pages.evaluate(
                found[0], "(() => { const e = document.querySelector(%r); e.scrollIntoView("
                "{block: 'center'}); const r = e.getBoundingClientRect();"
                " return [r.left, r.top, r.width, r.height] })()" % selector)

        page, box = self.wait(scrolled_to, 60, f"a page with an element {selector}")
        self.wait(lambda: self.program.pages.evaluate(
            page, "(() => { const r = document.querySelector(%r).getBoundingClientRect();"
            " return [r.left, r.top, r.width, r.height] })()" % selector) == box, 5,
            f"{selector} scrolled into view")
        view = self.wait(lambda: self.a11y.web_view(window_title), 10,
                         f'the browser view of "{window_title}"')
        vx, vy, _, _ = extents(view)
        left, top, width, height = box
        # The page measures in the program's pixels.
        self.desktop.click(int(vx + (left + width / 2) * SCALE),
                           int(vy + (top + height / 2) * SCALE))

    def step(self, name, action):
        try:
            action()
        except Exception:
            self.problems.append(f"step {name}:\n{traceback.format_exc()}")
            print(f"\n  step {name} failed, going on", flush=True)

    def test_walk(self):
        def practice_page():
            self.shot("practice-page")

        def result_window():
            self.click_button(MAIN_TITLE, "提交试卷")
            self.wait_window(RESULT, 30)
            self.settle(RESULT)
            self.wait(lambda: self.program.pages.find(
                "document.querySelector('.TestResultTitle') != null"), 30,
                "the score table on the result page")
            self.shot("result-window")
            self.click_button(RESULT, "关闭")
            self.wait_gone(RESULT)
            # The default answer, Yes: this test's wrong questions stay in the wrong-question bank.
            self.answer_message(KEEP_WRONG)

        def statistics_window():
            self.click_button(MAIN_TITLE, STATISTICS)
            self.wait_window(STATISTICS, 30)
            self.settle(STATISTICS)
            self.shot("statistics-window")
            self.desktop.key("Escape")
            self.wait_gone(STATISTICS)

        def wrong_question_list():
            self.click_button(MAIN_TITLE, "错题题库")
            self.wait_window(WRONG_LIST, 30)
            self.settle(WRONG_LIST)
            self.shot("wrong-question-list")
            self.click_button(WRONG_LIST, "确定")
            self.wait_gone(WRONG_LIST)

        def feedback_window():
            self.click_page_element(MAIN_TITLE, "input[name=corvalectfk]")
            self.wait_window(FEEDBACK, 30)
            self.settle(FEEDBACK)
            self.wait(lambda: self.program.pages.find(
                "document.querySelector('.Answer') != null && "
                "document.querySelector('input[name=corvalectfk]') == null"), 30,
                "the preview page")
            self.shot("feedback-window")
            self.click_button(FEEDBACK, "取 消")
            self.wait_gone(FEEDBACK)

        def entry_screens():
            self.click_button(MAIN_TITLE, "人机对话")
            self.wait_window(PARAMETERS, 30)
            self.settle(PARAMETERS)
            self.shot("parameter-window")
            self.click_button(PARAMETERS, "进 入")
            self.wait_window(LOGIN, 30)
            self.settle(LOGIN)
            self.shot("login-screen")
            self.click_button(LOGIN, "登陆考场")
            self.wait_window(CONFIRM, 30)
            self.settle(CONFIRM)
            self.shot("confirmation-screen")

        def exam_room():
            self.click_button(CONFIRM, "开始考试")
            for notice in (PAPER_NOTICE, OPENING_NOTICE):
                self.wait_window(notice, 90)
                self.desktop.key("Return")
                self.wait_gone(notice, 15)
            self.wait_window(ROOM, 30)
            self.settle(ROOM)
            # The room shows one question at a time; the chapter page behind it, dozens.
            self.wait(lambda: self.program.pages.find(
                "(n => n > 0 && n <= 12)(document.querySelectorAll('input[type=radio]').length)"),
                60, "the exam room's page with its first question")
            self.shot("exam-room")

        self.step("practice page", practice_page)
        self.step("result window", result_window)
        self.step("statistics window", statistics_window)
        self.step("wrong-question list", wrong_question_list)
        self.step("feedback window", feedback_window)
        self.step("entry screens", entry_screens)
        self.step("exam room", exam_room)
        self.report_problems()


if __name__ == "__main__":
    unittest.main()
