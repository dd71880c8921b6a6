"""The program without a mouse: a page test, the whole way through the exam room and a backup,
each done with the keyboard alone once the program is up.

Keys go in through the X server (xdotool); which control has the focus is read from the
accessibility bus, where every control reports its focus state; the pages are read over the
browser's debugging port and the results from the bank the program writes."""

import os
import sqlite3
import time
import unittest

import pyatspi

from desktop import MAIN_TITLE, Timeout, wait_for
from test_exam_room import CONFIRM, LOGIN, OPENING_NOTICE, PAPER_NOTICE, ROOM, \
    ExamRoomDesktopTest

PARAMETERS = "参数设置"
BACKUP = "数据备份"
RESULT = "测试结果"
KEEP_WRONG = "您是否把这次的错题放到错题题库中？"
GUARD_NOTICE = "请答完您所答的题型，才允许做您选择的题型"
BACKED_UP = "备份成功！"

TITLE_BAR = ["最小化", "最大化", "关闭"]
COMMAND_BAR = ["考试题库", "我的收藏", "人机对话", "模拟考场", "错题题库", "数据备份", "数据还原",
               "软件升级", "在线客服", "在线商城", "使用帮助"]
PAGE_BAR = ["显示答案", "重新答题", "提交试卷", "放大", "缩小", "全屏"]

# The tree itself; its current item reports the focus whether the tree has it or not.
TREE_ROLES = (pyatspi.ROLE_TREE, pyatspi.ROLE_TREE_TABLE)


def focused_objects(window):
    """The objects of a window that report the keyboard focus, outermost first. The inside of
    a web document is not searched: the page's focus is read from the page itself."""
    found, todo = [], [window]
    while todo:
        acc = todo.pop(0)
        for i in range(acc.childCount):
            child = acc.getChildAtIndex(i)
            if child is None:
                continue
            try:
                if child.getState().contains(pyatspi.STATE_FOCUSED):
                    found.append(child)
                if child.getRole() != pyatspi.ROLE_DOCUMENT_WEB:
                    todo.append(child)
            except Exception:
                continue
    return found


def describe_focus(objects):
    return ", ".join(f"{o.getRoleName()} {o.name!r}" for o in objects) or "(nothing)"


class KeyboardTest(ExamRoomDesktopTest):
    # --- where the focus is ------------------------------------------------------------

    def main_window(self):
        return self.a11y.window_holding(MAIN_TITLE, pyatspi.ROLE_PUSH_BUTTON, "人机对话")

    def window(self, title):
        return self.main_window() if title == MAIN_TITLE else self.a11y.window(title)

    def focus_in(self, title):
        window = self.window(title)
        return focused_objects(window) if window is not None else []

    def focused_button(self, title):
        """The name of the push button of the window that has the focus, or None."""
        for acc in self.focus_in(title):
            if acc.getRole() == pyatspi.ROLE_PUSH_BUTTON:
                return acc.name
        return None

    def expect_focus(self, title, name, timeout=10):
        """Waits until the named button of the window has the focus."""
        try:
            self.wait(lambda: self.focused_button(title) == name, timeout,
                      f'the button "{name}" of the window "{title}" focused')
        except AssertionError as error:
            raise AssertionError(f"{error}\nthe window reports the focus on: "
                                 f"{describe_focus(self.focus_in(title))}") from None

    def tree_focused(self):
        return any(acc.getRole() in TREE_ROLES for acc in self.focus_in(MAIN_TITLE))

    def main_page(self):
        found = self.program.pages.find(
            "document.querySelector('input[name=corvalectfk]') != null")
        return found[0] if found else None

    def main_js(self, expression):
        return self.program.pages.evaluate(self.main_page(), expression)

    def page_focused(self):
        """The main window's page has the keyboard focus, and neither the tree nor a button."""
        focus = self.focus_in(MAIN_TITLE)
        return (any(o.getRole() == pyatspi.ROLE_DOCUMENT_WEB for o in focus)
                and not any(o.getRole() in TREE_ROLES + (pyatspi.ROLE_PUSH_BUTTON,)
                            for o in focus)
                and self.main_js("document.hasFocus()"))

    def expect_page_focused(self, after):
        try:
            self.wait(self.page_focused, 10, f"the page focused after {after}")
        except AssertionError as error:
            raise AssertionError(
                f"{error}\nthe main window reports the focus on: "
                f"{describe_focus(self.focus_in(MAIN_TITLE))}; the page has the focus: "
                f"{self.main_js('document.hasFocus()')}") from None

    def step(self, key, title, name):
        self.desktop.key(key)
        self.expect_focus(title, name)

    def tab_to(self, title, name, key="Tab", limit=40):
        """Presses the key until the named button of the window has the focus, waiting after
        each press for the focus to move."""
        passed = []
        for _ in range(limit):
            before = describe_focus(self.focus_in(title))
            self.desktop.key(key)
            try:
                wait_for(lambda: describe_focus(self.focus_in(title)) != before, 5, "")
            except Timeout:
                pass
            current = self.focused_button(title)
            passed.append(current)
            if current == name:
                return passed
        self.fail(f'"{name}" never took the focus in "{title}" with {key}; on the way: '
                  f"{passed}\n{self.describe()}")

    def shot(self, name):
        path = self.desktop.screenshot(name)
        print(f"\n  screenshot: {path}", flush=True)

    # --- the tests ---------------------------------------------------------------------

    def test_a_page_test_with_the_keyboard(self):
        self.wait(self.tree_focused, 20, "the chapter tree focused when the program starts")

        # Backwards from the tree: the command toolbar from its right end, the title bar,
        # then round to the status bar and the page.
        for name in reversed(COMMAND_BAR):
            self.step("shift+Tab", MAIN_TITLE, name)
        self.shot("keyboard-toolbar-focus")
        for name in reversed(TITLE_BAR):
            self.step("shift+Tab", MAIN_TITLE, name)
        self.shot("keyboard-title-button-focus")
        # Round to the status bar's links (上次学到 is not shown at a first start), then the
        # page.
        for name in ("今日复习（0）", "学习统计", "搜索试题"):
            self.step("shift+Tab", MAIN_TITLE, name)
        self.desktop.key("shift+Tab")
        self.expect_page_focused("Shift+Tab from 搜索试题")
        # Forwards again through the status bar and from the title bar to the tree: the whole
        # row in reading order.
        for name in ("搜索试题", "学习统计", "今日复习（0）") + tuple(TITLE_BAR) + tuple(COMMAND_BAR):
            self.step("Tab", MAIN_TITLE, name)
        self.desktop.key("Tab")
        self.wait(self.tree_focused, 10, "the chapter tree focused after 使用帮助")

        # Down to the next chapter, Enter opens it.
        first = self.main_js("document.querySelector('input[type=radio]').name")
        self.desktop.key("Down")
        self.desktop.key("Return")
        self.wait(lambda: self.main_page() is not None and
                  self.main_js("document.querySelector('input[type=radio]').name") != first,
                  30, "the next chapter's page after Down and Enter in the tree")

        # Through the page toolbar into the page; the space bar ticks the first option.
        for name in PAGE_BAR:
            self.step("Tab", MAIN_TITLE, name)
        self.desktop.key("Tab")
        self.wait(lambda: self.main_js("document.activeElement.type") == "radio", 10,
                  "an option of the page focused after Tab from 全屏")
        self.desktop.key("space")
        self.wait(lambda: self.main_js("document.querySelectorAll('input:checked').length") == 1,
                  10, "one option ticked by the space bar")

        # Back out of the page to 提交试卷; Enter hands the page in.
        self.step("shift+Tab", MAIN_TITLE, "全屏")
        for name in ("缩小", "放大", "提交试卷"):
            self.step("shift+Tab", MAIN_TITLE, name)
        self.desktop.key("Return")
        self.wait_window(RESULT, 30)
        self.expect_soon(lambda: self.is_above(RESULT, self.main), 5,
                         f'the result window "{RESULT}" above the main window')
        self.expect_soon(lambda: self.is_active(RESULT), 5,
                         f'the result window "{RESULT}" active')
        self.expect_focus(RESULT, "关闭")
        self.shot("keyboard-page-test-result")
        self.desktop.key("Return")
        self.wait_gone(RESULT, 15)
        self.wait(lambda: self.a11y.window_with_text(KEEP_WRONG), 15, f'the question "{KEEP_WRONG}"')
        self.desktop.key("Return")
        self.wait(lambda: self.a11y.window_with_text(KEEP_WRONG) is None, 10,
                  "the question answered")
        self.assertEqual(self.program.query("select count(*) from study_page_test")[0][0], 1,
                         "the page test in the study record")
        self.expect_soon(lambda: self.is_active(self.main), 5, "the main window active again")
        self.report_problems()

    def test_the_exam_with_the_keyboard(self):
        self.wait(self.tree_focused, 20, "the chapter tree focused when the program starts")
        self.tab_to(MAIN_TITLE, "模拟考场", key="shift+Tab")
        self.desktop.key("Return")

        # The parameters: Tab to 进 入, Enter.
        self.wait_window(PARAMETERS, 20)
        self.tab_to(PARAMETERS, "进 入")
        self.desktop.key("Return")
        # The log-in: the ticket entry has the focus, Enter logs in.
        self.wait_window(LOGIN, 20)
        self.wait(lambda: any(o.getRole() == pyatspi.ROLE_TEXT and o.name == "准考证号"
                              for o in self.focus_in(LOGIN)), 10,
                  "the ticket entry focused on the log-in screen")
        self.desktop.type("12345678901")
        self.desktop.key("Return")
        # The confirmation: 开始考试 has the focus, Enter starts.
        self.wait_window(CONFIRM, 20)
        self.expect_focus(CONFIRM, "开始考试")
        self.desktop.key("Return")
        self.dismiss_notice(PAPER_NOTICE)
        self.dismiss_notice(OPENING_NOTICE)
        self.wait(lambda: self.page_showing("1"), 60, "the exam room's page showing entry 1")
        self.expect_soon(lambda: self.is_active(ROOM), 5, f'the exam room "{ROOM}" active')
        # The room opens with the focus in the page, not on a button that Enter would press.
        self.expect_soon(lambda: any(o.getRole() == pyatspi.ROLE_DOCUMENT_WEB
                                     for o in self.focus_in(ROOM)), 5,
                         "the exam room's page focused when the paper is shown")

        # A letter answers and gives 下一题 the focus; Enter moves on.
        self.desktop.key("b")
        self.wait(lambda: self.checked_letter("1") == "B", 15, "B ticked on entry 1")
        self.expect_focus(ROOM, "下一题")
        self.desktop.key("Return")
        self.wait(lambda: self.page_showing("2"), 15, "entry 2 after b and Enter")
        self.assertEqual(self.program.stored_answer("1"), "B")
        self.desktop.key("c")
        self.expect_focus(ROOM, "下一题")

        # Tab goes on through the buttons, the page, then the grid from its first cell.
        self.step("Tab", ROOM, "计算器")
        self.step("Tab", ROOM, "交 卷")
        self.desktop.key("Tab")
        self.wait(lambda: self.focused_button(ROOM) is None, 10, "the page focused after 交 卷")
        self.step("Tab", ROOM, "1")
        # The arrows: right by a cell, down and up by a row of six.
        self.step("Right", ROOM, "2")
        self.step("Right", ROOM, "3")
        self.step("Down", ROOM, "9")
        self.shot("keyboard-grid-cell-focus")
        self.step("Up", ROOM, "3")
        # Enter on a cell opens its entry, as a click does; entry 2 keeps its C.
        self.desktop.key("Return")
        self.wait(lambda: self.page_showing("3"), 15, "entry 3 after Enter on its cell")
        self.assertEqual(self.program.stored_answer("2"), "C")
        self.expect_focus(ROOM, "3")
        # The space bar does the same.
        self.step("Left", ROOM, "2")
        self.desktop.key("space")
        self.wait(lambda: self.page_showing("2"), 15, "entry 2 after the space bar on its cell")
        self.wait(lambda: self.checked_letter("2") == "C", 10, "entry 2 shown with its C")

        # A cell of the next section: the section guard refuses, as for a click, and the
        # focus comes back to the cell.
        first_multiple = str(self.program.query(
            "select min(cast(tid as integer)) from sj where lx='a2'")[0][0])
        for _ in range(int(first_multiple) - 2):
            self.desktop.key("Right")
        self.expect_focus(ROOM, first_multiple)
        self.desktop.key("Return")
        notice = self.wait(lambda: self.a11y.window_with_text(GUARD_NOTICE), 15,
                           f'the notice "{GUARD_NOTICE}"')
        self.assertIsNotNone(notice)
        self.desktop.key("Return")
        self.wait(lambda: self.a11y.window_with_text(GUARD_NOTICE) is None, 10, "the notice gone")
        self.expect_focus(ROOM, first_multiple)
        self.assertTrue(self.page_showing("2"), "entry 2 still on display after the refusal")

        # A letter with the focus on a cell still answers, and takes the focus to 下一题;
        # Tab twice to 交 卷, and Enter hands in: only that.
        self.desktop.key("a")
        self.wait(lambda: self.checked_letter("2") == "A", 10, "a on a focused cell ticks A")
        self.expect_focus(ROOM, "下一题")
        self.step("Tab", ROOM, "计算器")
        self.step("Tab", ROOM, "交 卷")
        self.desktop.key("Return")
        self.wait(lambda: self.a11y.find(self.a11y.window(ROOM), pyatspi.ROLE_LABEL, "答对"),
                  30, 'the legend reading "答对" after the hand-in')
        self.wait(lambda: self.program.pages.find(
            "document.body.innerText.includes('批 阅 试 卷 结 果')"), 15,
            "the result table on the exam room's page")
        self.assertEqual(self.program.stored_answer("2"), "A")
        self.assertEqual(self.program.query("select count(*) from study_exam")[0][0], 1,
                         "one graded exam in the study record")
        time.sleep(1)
        self.assertEqual([w.title for w in self.desktop.stacking()][-1], ROOM,
                         f"Enter on 交 卷 did nothing but hand in\n{self.describe()}")
        self.expect_focus(ROOM, "交 卷")
        self.report_problems()

    def test_a_backup_with_the_keyboard(self):
        target_folder = os.path.join(self.program.scratch, "backups")
        os.makedirs(target_folder)
        target = os.path.join(target_folder, "keyboard-backup")

        self.wait(self.tree_focused, 20, "the chapter tree focused when the program starts")
        self.tab_to(MAIN_TITLE, "数据备份", key="shift+Tab")
        self.desktop.key("Return")
        self.wait_window(BACKUP, 20)
        self.expect_focus(BACKUP, "选择文件")  # the "..." button
        self.desktop.key("space")
        # The save dialog carries the same caption: wait for the second window of that name.
        self.wait(lambda: len([w for w in self.desktop.stacking() if w.title == BACKUP]) == 2,
                  20, "the save dialog over the backup window")
        time.sleep(0.5)
        self.desktop.key("ctrl+a")
        self.desktop.type(target)
        time.sleep(0.3)
        self.desktop.key("Return")
        self.wait(lambda: len([w for w in self.desktop.stacking() if w.title == BACKUP]) == 1,
                  20, "the save dialog closed")
        # The path is in the box and Enter now means 确定.
        self.expect_focus(BACKUP, "确定")
        path_box = self.a11y.find(self.a11y.window(BACKUP), pyatspi.ROLE_TEXT, "数据备份文件")
        text = path_box.queryText().getText(0, -1) if path_box else None
        self.assertEqual(text, target, "the chosen path in the path box")
        self.desktop.key("Return")
        self.wait(lambda: self.a11y.window_with_text(BACKED_UP), 30, f'the notice "{BACKED_UP}"')
        self.desktop.key("Return")
        self.wait_gone(BACKUP, 15)
        self.assertTrue(os.path.isfile(target), f"no backup file at {target}")
        with sqlite3.connect(f"file:{target}?mode=ro", uri=True) as db:
            count = db.execute("select count(*) from question").fetchone()[0]
        self.assertEqual(count, self.program.query("select count(*) from question")[0][0],
                         "the backup holds the bank's questions")
        self.report_problems()


if __name__ == "__main__":
    unittest.main()
