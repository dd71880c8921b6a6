"""The parameters window on a desktop: where it comes up, again and again, and its keys.

The window is placed against the main window's top-left corner. Under a window manager it must
come back to the very same place after a refused count (which places it anew) and after every
reopening, frame and all, instead of creeping down by its title bar."""

import unittest

import pyatspi

from desktop import MAIN_TITLE, DesktopTest

PARAMETERS = "参数设置"
TOO_MANY = "请仔细看下边的温馨提示，谢谢！"
FIELDS = ["单项选择题:", "多项选择题:", "案例分析题:", "配伍选择题:"]
# Where the window's outer edge sits against the main window's top-left corner.
OFFSET = (190, 150)


class ParameterWindowTest(DesktopTest):
    def open_parameters(self):
        self.click_button(MAIN_TITLE, "人机对话")
        self.wait_window(PARAMETERS, 30)
        return self.settled_outer()

    def settled_outer(self):
        """The window's outer rectangle once the window manager has done with it."""
        seen = []

        def still():
            w = self.desktop.find(PARAMETERS)
            seen.append(None if w is None else w.outer)
            return len(seen) >= 5 and seen[-1] is not None and len(set(seen[-5:])) == 1

        self.wait(still, 20, f'the window "{PARAMETERS}" holding still')
        return seen[-1]

    def field(self, label):
        window = self.wait(lambda: self.a11y.window(PARAMETERS), 10,
                           f'the window "{PARAMETERS}" on the accessibility bus')
        return self.wait(lambda: self.a11y.find(window, pyatspi.ROLE_TEXT, label), 10,
                         f'the field "{label}"')

    def text(self, label):
        return self.field(label).queryText().getText(0, -1)

    def focus_field(self, label):
        field = self.field(label)
        field.queryComponent().grabFocus()
        self.wait(lambda: field.getState().contains(pyatspi.STATE_FOCUSED), 10,
                  f'the field "{label}" focused')

    def refuse_a_count(self):
        """Types a count above 50 and stores it: the refusal places the window anew."""
        self.focus_field(FIELDS[0])
        self.desktop.key("ctrl+a")
        self.desktop.type("51")
        self.wait(lambda: self.text(FIELDS[0]) == "51", 10, f'"51" in "{FIELDS[0]}"')
        self.click_button(PARAMETERS, "确 定")
        self.wait(lambda: self.a11y.window_with_text(TOO_MANY), 20, f'the message "{TOO_MANY}"')
        self.desktop.key("Return")
        self.wait(lambda: self.a11y.window_with_text(TOO_MANY) is None, 15,
                  f'the message "{TOO_MANY}" closed')

    def test_rests_while_open(self):
        self.open_parameters()
        self.check_idle(f'the window "{PARAMETERS}"')
        self.report_problems()

    def test_comes_back_to_the_same_place(self):
        main = self.desktop.window(self.main)
        expected = (main.outer[0] + OFFSET[0], main.outer[1] + OFFSET[1])
        places = []
        for round in range(5):
            outer = self.open_parameters()
            places.append(("opened", round + 1, outer))
            self.refuse_a_count()
            places.append(("after the message", round + 1, self.settled_outer()))
            self.desktop.close(self.desktop.find(PARAMETERS))
            self.wait_gone(PARAMETERS, 15)
        shot = self.desktop.screenshot("parameter-window-places")
        print(f"\n  screenshot: {shot}", flush=True)
        listing = "\n".join(f"  {what} {n}: outer {rect}" for what, n, rect in places)
        self.assertEqual({rect[:2] for _, _, rect in places}, {expected},
                         f"the window's outer top-left corner {expected} every time "
                         f"(main window {main!r}):\n{listing}")

    def test_editing_keys_pass_the_digit_filter(self):
        self.open_parameters()
        self.focus_field(FIELDS[1])
        self.desktop.key("ctrl+a")
        self.desktop.type("x7y")
        self.wait(lambda: self.text(FIELDS[1]) == "7", 10,
                  f'only the digit of "x7y" in "{FIELDS[1]}", not {self.text(FIELDS[1])!r}')
        self.desktop.key("ctrl+a", "ctrl+c")
        self.desktop.key("Tab")
        self.wait(lambda: self.field(FIELDS[2]).getState().contains(pyatspi.STATE_FOCUSED), 10,
                  f'Tab moves on to "{FIELDS[2]}"')
        self.desktop.key("ctrl+a", "ctrl+v")
        self.wait(lambda: self.text(FIELDS[2]) == "7", 10,
                  f'"7" copied with Ctrl+C and pasted with Ctrl+V into "{FIELDS[2]}", '
                  f'not {self.text(FIELDS[2])!r}')
        self.desktop.close(self.desktop.find(PARAMETERS))
        self.wait_gone(PARAMETERS, 15)


if __name__ == "__main__":
    unittest.main()
