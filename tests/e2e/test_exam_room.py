"""The way into the exam room, its keys and the way out, as a candidate meets them on a desktop.

Run by desktop.sh, with openbox or without a window manager; the expectations are the same:
without a window manager the program itself has to place and raise its windows."""

import json
import unittest

from desktop import MAIN_TITLE, DesktopTest, Timeout

ROOM = "人机对话"
LOGIN = "考生登录"
CONFIRM = "考生信息确认"
PAPER_NOTICE = "试卷描述"
OPENING_NOTICE = "提示"


class ExamRoomDesktopTest(DesktopTest):
    """What the exam room's desktop tests read and do: the entries on its page, its notices."""

    def option_ids(self, tid):
        """The page element ids of a paper entry's options, in option order, with letters."""
        rows = self.program.query("select lx, tgid from sj where tid=?", tid)
        self.assertTrue(rows, f"paper entry {tid} was not drawn")
        lx, tgid = rows[0]
        self.assertEqual(lx, "a1", f"paper entry {tid} should be a single-choice question")
        return self.program.query("select id, code from opinion where questionid=? "
                                  "order by rowid", int(tgid))

    def page_showing(self, tid):
        """The exam room's page when it shows entry tid and nothing else: its radio buttons
        are exactly the entry's options. (The main window's chapter page holds the same
        option ids among many others.)"""
        ids = sorted(str(i) for i, _ in self.option_ids(tid))
        expression = ("(() => { const ids = Array.from(document.querySelectorAll("
                      "'input[type=radio]')).map(e => e.id).sort(); return JSON.stringify(ids) "
                      "== %r })()" % json.dumps(ids, separators=(",", ":")))
        found = self.program.pages.find(expression)
        return found[0] if found else None

    def page_state(self):
        """Which entry's options the pages show, and which are checked, for a message."""
        lines = []
        try:
            for page in self.program.pages.list():
                radios = [f"{i['id']}={i['value']}{'*' if i['checked'] else ''}"
                          for i in self.program.pages.inputs(page) if i["type"] == "radio"]
                lines.append(f"page {page['url']}: radios {' '.join(radios) or '(none)'}")
        except Exception as error:
            lines.append(f"pages not readable: {error!r}")
        return "\n".join(lines)

    def checked_letter(self, tid):
        page = self.page_showing(tid)
        if page is None:
            return None
        ids = {str(i): code for i, code in self.option_ids(tid)}
        for item in self.program.pages.inputs(page):
            if item["id"] in ids and item["checked"]:
                return ids[item["id"]].strip()
        return ""

    def dismiss_notice(self, title):
        """A notice of the exam room: on top of everything, active, closed by Enter."""
        self.wait_window(title, 90)
        self.expect_soon(lambda: self.is_top(title), 5,
                         f'the notice "{title}" is the top window')
        self.expect_soon(lambda: self.is_active(title), 5,
                         f'the notice "{title}" is the active window')
        shot = self.desktop.screenshot(
            "exam-room-paper-notice" if title == PAPER_NOTICE else "exam-room-opening-notice")
        print(f"\n  screenshot: {shot}", flush=True)
        self.desktop.key("Return")
        self.wait_gone(title, 15)


    def open_room(self):
        """The entry chain, clicked as a candidate clicks it, then the two notices of the
        start of the paper, each above everything when it comes."""
        self.click_button(MAIN_TITLE, "人机对话")
        self.click_button("参数设置", "进 入")
        self.click_button(LOGIN, "登陆考场")
        self.click_button(CONFIRM, "开始考试")
        self.dismiss_notice(PAPER_NOTICE)
        self.dismiss_notice(OPENING_NOTICE)


class ExamRoomTest(ExamRoomDesktopTest):
    def test_exam_room_from_entry_to_close(self):
        self.open_room()

        self.wait(lambda: self.page_showing("1"), 60,
                  "the exam room's page showing paper entry 1")
        room = self.desktop.find(ROOM)
        self.assertIsNotNone(room, f"the exam room is not on the desktop\n{self.describe()}")
        self.expect_soon(lambda: self.is_above(ROOM, LOGIN) and self.is_above(ROOM, CONFIRM), 5,
                         f'the exam room "{ROOM}" above the entry screens "{LOGIN}" and '
                         f'"{CONFIRM}"')
        self.expect_soon(lambda: self.is_active(ROOM), 5,
                         f'the exam room "{ROOM}" is the active window')
        self.expect_soon(lambda: self.desktop.covers_screen(self.desktop.find(ROOM)), 5,
                         f"the exam room covers the screen's available area "
                         f"{self.desktop.work_area()} (maximised)")

        # Esc does not end the exam; the letter key after it still reaches the exam room.
        keys_to = self.desktop.active()
        self.desktop.key("Escape")
        self.desktop.key("b")
        try:
            self.wait(lambda: self.checked_letter("1") == "B", 15,
                      "option B of entry 1 checked after the keys Esc and b")
        except Timeout as error:
            sent = f"the keys went to the active window {keys_to!r}"
            if self.desktop.find(ROOM) is None:
                self.fail(f"Esc closed the exam room; {sent}\n{self.describe()}")
            raise Timeout(f"{error}\n{sent}\n{self.page_state()}") from None
        self.assertIsNotNone(self.desktop.find(ROOM),
                             f"Esc closed the exam room\n{self.describe()}")

        # The letter key gave 下一题 the focus: Enter moves on and stores B.
        self.desktop.key("Return")
        try:
            self.wait(lambda: self.page_showing("2"), 15,
                      "paper entry 2 on the page after b and Enter")
        except Timeout as error:
            self.problems.append(f"{error}\n{self.page_state()}")
            # Go on with the button, so that storing and closing are tried all the same.
            self.click_button(ROOM, "下一题")
            self.wait(lambda: self.page_showing("2"), 15,
                      "paper entry 2 on the page after a click on 下一题")
        self.assertEqual(self.program.stored_answer("1"), "B",
                         "the answer stored for paper entry 1 (table sj, column tjda)")

        # The close box ends the exam room and the entry screens with it.
        self.desktop.close(self.desktop.find(ROOM))
        self.wait_gone(ROOM, 20)
        self.expect_soon(lambda: self.desktop.find(LOGIN) is None and
                         self.desktop.find(CONFIRM) is None, 10,
                         f'the entry screens "{LOGIN}" and "{CONFIRM}" closed with the exam room')
        self.expect_soon(lambda: self.is_top(self.main), 10,
                         f'the main window "{MAIN_TITLE}" on top after the exam room closed')
        self.expect_soon(lambda: self.is_active(self.main), 10,
                         f'the main window "{MAIN_TITLE}" active after the exam room closed')
        shot = self.desktop.screenshot("main-window-after-exam-room")
        print(f"\n  screenshot: {shot}", flush=True)
        self.report_problems()


if __name__ == "__main__":
    unittest.main()
