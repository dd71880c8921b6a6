"""The search window on a desktop: Ctrl+F brings 搜索试题 up above the main window and active,
typed text lists the hits with their count, and Enter opens the first hit on the main window's
page while the search window stays above it."""

import unittest

import pyatspi

from desktop import DesktopTest, descendants

SEARCH = "搜索试题"
QUERY = "肺炎"  # found many times in the sample bank


class SearchTest(DesktopTest):
    def count_label(self, window):
        """The text of the hit count ("共 N 条…"), once shown."""
        for acc in descendants(window):
            if acc.getRole() == pyatspi.ROLE_LABEL and acc.name.startswith("共 "):
                return acc.name
        return None

    def test_search_and_open_the_first_hit(self):
        self.desktop.key("ctrl+f")
        self.wait_window(SEARCH, 60)
        self.expect_soon(lambda: self.is_above(SEARCH, self.main), 5,
                         f'the search window "{SEARCH}" above the main window')
        self.expect_soon(lambda: self.is_active(SEARCH), 5,
                         f'the search window "{SEARCH}" active')
        window = self.wait(lambda: self.a11y.window(SEARCH), 10,
                           f'the search window "{SEARCH}" on the accessibility bus')
        self.wait(lambda: self.a11y.find(window, pyatspi.ROLE_TEXT, "查找内容"), 10,
                  "the query field 查找内容")

        self.desktop.type(QUERY)
        count = self.wait(lambda: self.count_label(window), 20,
                          f'the hit count for "{QUERY}"')
        self.check(count.startswith("共 "), f"a hit count, not {count!r}")
        self.desktop.screenshot("search-hits")

        self.desktop.key("Return")
        self.wait(lambda: self.program.pages.find(
            "(() => { const e = document.querySelector('[data-found]'); if (!e) return false;"
            " const r = e.getBoundingClientRect();"
            " return r.top >= 0 && r.bottom <= window.innerHeight })()"), 30,
            "the first hit outlined and in view on the main window's page")
        self.expect_soon(lambda: self.is_above(SEARCH, self.main), 5,
                         f'the search window "{SEARCH}" still above the main window')
        self.desktop.screenshot("search-hit-opened")
        self.report_problems()


if __name__ == "__main__":
    unittest.main()
