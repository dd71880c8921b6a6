"""The exam room under a candidate's fingers: letters and Enter as fast as people type them,
letters right after a notice and during a move, and a room that rests while nobody types.

Every input is made from outside, with xdotool, on a real desktop; the answers are read back
from the bank the program writes."""

import time

from desktop import MAIN_TITLE
from test_exam_room import ROOM, ExamRoomDesktopTest

GUARD_NOTICE = "请答完您所答的题型，才允许做您选择的题型"




class ExamTypingTest(ExamRoomDesktopTest):
    def enter_room(self):
        self.open_room()
        self.wait(lambda: self.page_showing("1"), 60, "the exam room's page showing entry 1")
        self.expect_soon(lambda: self.is_active(ROOM), 5, f'the exam room "{ROOM}" active')

    def stored(self, tid):
        return self.program.stored_answer(str(tid))

    def letters_of(self, tid):
        return {code.strip() for _, code in self.option_ids(str(tid))}

    def test_typing_as_fast_as_people_do(self):
        self.check_idle("the main window")
        self.enter_room()
        self.check_idle("the exam room")

        # A letter, then Enter 0.1-0.3 s later, and the next letter as soon: each letter
        # belongs to the entry it was typed on.
        typed = {}
        for tid in range(1, 13):
            letter = "abcd"[tid % 4]
            typed[tid] = letter.upper()
            self.desktop.key(letter)
            time.sleep(0.1 + 0.1 * (tid % 3))
            self.desktop.key("Return")
            time.sleep(0.1 + 0.1 * ((tid + 1) % 3))
        self.wait(lambda: self.page_showing("13"), 30, "entry 13 on the page after 12 moves")
        got = {tid: self.stored(tid) for tid in typed}
        expected = {tid: (letter if letter in self.letters_of(tid) else "")
                    for tid, letter in typed.items()}
        self.assertEqual(got, expected, "the answers stored for entries 1-12 (sj.tjda)")

        # A grid jump out of the unfinished section is refused. Right after the notice is
        # dismissed, a b c d: the last one counts, on the entry on display.
        cell = self.program.query("select tid from sj where lx='a2' order by rowid")[0][0]
        self.click_button(ROOM, str(cell))
        notice = self.wait(lambda: self.a11y.window_with_text(GUARD_NOTICE), 15,
                           f'the notice "{GUARD_NOTICE}"')
        self.expect_soon(lambda: self.is_top(MAIN_TITLE), 5, "the notice on top")
        self.check_idle("the exam room under a notice")
        self.desktop.key("Return")
        for letter in "abcd":
            self.desktop.key(letter)
        self.wait(lambda: self.a11y.window_with_text(GUARD_NOTICE) is None, 10,
                  "the notice gone")
        want = "D" if "D" in self.letters_of(13) else ""
        self.wait(lambda: self.checked_letter("13") == want, 15,
                  f"option {want or '(none)'} of entry 13 ticked after a b c d")
        self.assertIsNotNone(notice)

        # Enter, then a letter typed at once, while the move is under way: the letter is for
        # the entry the move brings.
        self.desktop.key("Return")
        self.desktop.key("c")
        self.wait(lambda: self.page_showing("14"), 15, "entry 14 on the page")
        want = "C" if "C" in self.letters_of(14) else ""
        self.wait(lambda: self.checked_letter("14") == want, 15,
                  f"option {want or '(none)'} of entry 14 ticked by the letter typed during "
                  "the move")
        self.assertEqual(self.stored(13), "D" if "D" in self.letters_of(13) else "",
                         "entry 13 stored with D")
        self.desktop.key("Return")
        self.wait(lambda: self.page_showing("15"), 15, "entry 15 on the page")
        self.assertEqual(self.stored(14), want, "entry 14 stored with the letter typed "
                         "during the move into it")
        self.report_problems()


if __name__ == "__main__":
    import unittest
    unittest.main()
