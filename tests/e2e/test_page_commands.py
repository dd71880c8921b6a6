"""The question buttons of the practice page on a desktop: a command comes only from the
candidate's own activation of that button (mouse, keyboard or a screen reader), also while
the page is busy, and never from page script or a link."""

import time

import pyatspi

from desktop import MAIN_TITLE, DesktopTest, descendants, extents

FAVOURED = "收藏成功！"


class PageCommandTest(DesktopTest):
    # The page's own elements on the accessibility bus from the start, as a screen reader
    # that is already running gets them.
    program_environment = {
        "QTWEBENGINE_CHROMIUM_FLAGS": "--disable-gpu --force-renderer-accessibility"}

    def setUp(self):
        super().setUp()
        self.page = self.program.pages.find(
            "document.querySelector('input[name=corvalescbt]') != null")[0]

    def js(self, expression):
        return self.program.pages.evaluate(self.page, expression)

    def first_question(self):
        return int(self.js("Number(/scbt(\\d+)/.exec(document.getElementsByName('corvalescbt')"
                           "[0].getAttribute('onclick'))[1])"))

    def favourite(self, question):
        return self.program.query("select scbt from question where id=?", question)[0][0] or ""

    def screen_point(self, selector):
        """Where an element of the page is on the screen, scrolled into view."""
        view = self.wait(lambda: self.a11y.web_view(MAIN_TITLE), 30, "the practice page view")
        x, y, _, _ = extents(view)
        rect = self.js("(() => { const e = document.querySelector(%r); e.scrollIntoView("
                       "{block: 'center'}); const r = e.getBoundingClientRect(); return "
                       "[r.left + r.width / 2, r.top + r.height / 2]; })()" % selector)
        return int(x + rect[0]), int(y + rect[1])

    def message_shown(self, text):
        return self.a11y.window_with_text(text) is not None

    def no_message_within(self, seconds):
        time.sleep(seconds)
        return [w.name for w in self.a11y.windows() if w.name != MAIN_TITLE] == [] and \
            not self.message_shown(FAVOURED)

    def dismiss(self, text):
        self.wait(lambda: self.message_shown(text), 20, f'the message "{text}"')
        self.desktop.key("Return")
        self.wait(lambda: not self.message_shown(text), 10, f'the message "{text}" closed')

    def page_whole(self):
        return self.js("location.protocol == 'mingtu:' && "
                       "document.querySelector('input[name=corvalectfk]') != null")

    def test_a_click_while_the_page_is_busy_counts_once_it_is_through(self):
        question = self.first_question()
        self.assertEqual(self.favourite(question), "")
        x, y = self.screen_point("input[name=corvalescbt]")
        self.js("setTimeout(() => { const t = Date.now(); while (Date.now() - t < 2500); }, 200)")
        time.sleep(0.5)
        self.desktop.click(x, y)
        self.dismiss(FAVOURED)
        self.assertEqual(self.favourite(question), "1")
        self.assertEqual(self.js("document.getElementsByName('corvalescbt')[0].value"),
                         "取消收藏")

    def test_page_script_and_links_make_no_command(self):
        question = self.first_question()
        # A stem that turns every mouse release into the favourite command.
        self.js("document.addEventListener('mouseup', () => { location.href = 'http://scbt%d'; "
                "document.getElementsByName('corvalescbt')[0].click(); })" % question)
        self.js("document.body.insertAdjacentHTML('afterbegin', '<p><a id=\"bad\" "
                "href=\"http://scbt501;drop/\">坏链接</a> <a id=\"bad2\" "
                "href=\"http://scbt501%0a/\">坏链接二</a></p>')")
        for selector in ("[id^=fan]", "#bad", "#bad2"):
            self.desktop.click(*self.screen_point(selector))
            self.assertTrue(self.no_message_within(1.5),
                            f"a click on {selector} made a command\n{self.describe()}")
            self.assertTrue(self.page_whole(), f"the page left after a click on {selector}")
        self.assertEqual(self.favourite(question), "")
        self.assertEqual(self.js("document.getElementsByName('corvalescbt')[0].value"),
                         "收藏本题")

    def test_a_screen_reader_presses_the_button(self):
        question = self.first_question()
        view = self.wait(lambda: self.a11y.web_view(MAIN_TITLE), 30, "the practice page view")

        def favourite_button():
            for acc in descendants(view, -6):
                if acc.getRole() == pyatspi.ROLE_PUSH_BUTTON and acc.name == "收藏本题":
                    return acc
            return None

        button = self.wait(favourite_button, 30, "the page's 收藏本题 on the accessibility bus")
        # The bus offers the page's buttons one action, the focus; the screen reader's user,
        # reading the page, then presses the button with the keyboard.
        self.desktop.click(*self.screen_point("[id^=fan]"))
        action = button.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        self.assertIn("SetFocus", names)
        action.doAction(names.index("SetFocus"))
        self.wait(lambda: self.js("document.activeElement.value") == "收藏本题", 10,
                  "收藏本题 focused through the accessibility bus")
        self.desktop.key("space")
        self.dismiss(FAVOURED)
        self.assertEqual(self.favourite(question), "1")


if __name__ == "__main__":
    import unittest
    unittest.main()
