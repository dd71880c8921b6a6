"""Messages on a desktop: each above the window it speaks for, captioned with the program's title.

The error report is sent to a server that refuses (port 9 on loopback), so its failure is what a
candidate without a network meets."""

import re
import unittest

import pyatspi

from desktop import MAIN_TITLE, DesktopTest, centre, extents

FEEDBACK = "错题反馈"
# The designed words, then why: the test's feedback server (port 9 on loopback) refuses.
FEEDBACK_FAILED = "反馈失败！\n无法连接服务器 127.0.0.1:9：服务器拒绝连接，请稍后再试。"
REMARK = "e2e remark: picture 2 missing"
REASON = "试题图片不显示"


class MessagesTest(DesktopTest):
    def message_window(self, text):
        """The message box showing text: its accessible window and its X window."""
        window = self.a11y.window_with_text(text)
        if window is None:
            return None
        x, y, w, h = extents(window)
        for xwin in self.desktop.stacking():
            if (xwin.x, xwin.y, xwin.width, xwin.height) == (x, y, w, h):
                return window, xwin
        return None

    def test_feedback_failure_stays_above_the_form(self):
        onclick = self.click_page_element(MAIN_TITLE, "input[name=corvalectfk]")
        question = re.search(r"ctfk(\d+)", onclick or "")
        self.assertIsNotNone(question, f"an error report button names its question: {onclick}")

        self.wait_window(FEEDBACK, 30)
        self.expect_soon(lambda: self.is_above(FEEDBACK, self.main), 5,
                         f'the feedback window "{FEEDBACK}" above the main window')
        window = self.wait(lambda: self.a11y.window(FEEDBACK), 10,
                           f'the feedback window "{FEEDBACK}" on the accessibility bus')

        # The candidate ticks a reason and writes a remark.
        box = self.wait(lambda: self.a11y.find(window, pyatspi.ROLE_CHECK_BOX, REASON), 10,
                        f'the check box "{REASON}"')
        self.desktop.click(*centre(box))
        remark = self.wait(lambda: self.a11y.find(window, pyatspi.ROLE_TEXT, "错误的附加说明"), 10,
                           "the remark box 错误的附加说明")
        self.desktop.click(*centre(remark))
        self.desktop.type(REMARK)
        self.wait(lambda: remark.queryText().getText(0, -1) == REMARK and
                  box.getState().contains(pyatspi.STATE_CHECKED), 15,
                  f'the remark "{REMARK}" typed and "{REASON}" ticked')

        self.click_button(FEEDBACK, "确 定")
        message, xmessage = self.wait(lambda: self.message_window(FEEDBACK_FAILED), 60,
                                      'the message "反馈失败！"')
        self.expect_soon(lambda: self.is_top(xmessage.id), 5,
                         'the message "反馈失败！" is the top window')
        self.check(self.desktop.find(FEEDBACK) is not None and
                   self.is_above(xmessage.id, FEEDBACK),
                   f'the message "反馈失败！" ({xmessage!r}) above the feedback window')
        self.check(self.is_above(FEEDBACK, self.main),
                   "the feedback window above the main window while the message is up")
        self.check(message.name == MAIN_TITLE and xmessage.title == MAIN_TITLE,
                   f'the notice captioned "{MAIN_TITLE}"; its caption on the accessibility '
                   f'bus is "{message.name}", its window title "{xmessage.title}"')
        shot = self.desktop.screenshot("feedback-failure-message")
        print(f"\n  screenshot: {shot}", flush=True)

        # The form keeps what the candidate entered, in front of the main window.
        self.desktop.key("Return")
        self.wait(lambda: self.a11y.window_with_text(FEEDBACK_FAILED) is None, 15,
                  'the message "反馈失败！" closed by Enter')
        form = self.desktop.find(FEEDBACK)
        self.assertIsNotNone(form, f"the feedback window stays open after the failure\n"
                             f"{self.describe()}")
        self.expect_soon(lambda: self.is_above(FEEDBACK, self.main), 5,
                         f'the feedback window "{FEEDBACK}" still above the main window')
        self.check(remark.queryText().getText(0, -1) == REMARK,
                   f'the remark still reads "{REMARK}"')
        self.check(box.getState().contains(pyatspi.STATE_CHECKED),
                   f'"{REASON}" still ticked')
        self.report_problems()

    def test_no_favourites_notice_has_the_program_title(self):
        self.click_button(MAIN_TITLE, "我的收藏")
        message, xmessage = self.wait(lambda: self.message_window("您没有收藏试题！"), 30,
                                      'the notice "您没有收藏试题！"')
        self.check(message.name == MAIN_TITLE and xmessage.title == MAIN_TITLE,
                   f'the notice captioned "{MAIN_TITLE}"; its caption on the accessibility '
                   f'bus is "{message.name}", its window title "{xmessage.title}"')
        self.expect_soon(lambda: self.is_top(xmessage.id), 5,
                         'the notice "您没有收藏试题！" is the top window')
        self.check(self.is_above(xmessage.id, self.main),
                   'the notice "您没有收藏试题！" above the main window')
        self.desktop.key("Return")
        self.wait(lambda: self.a11y.window_with_text("您没有收藏试题！") is None, 15,
                  'the notice "您没有收藏试题！" closed by Enter')
        self.report_problems()


if __name__ == "__main__":
    unittest.main()
