"""The file dialogs on a system set to plain C: 数据还原 → "..." opens the program's own file
dialog above the window that asked, in Chinese (its column headers, a folder's kind and a
file's date written the Chinese way), wide enough for its columns; 数据备份 → "..." opens the
same dialog for saving, in the documents folder with the proposed name."""

import os
import re
import shutil
import sqlite3
import tempfile
import time
from datetime import date
import unittest

import pyatspi

from desktop import MAIN_TITLE, DesktopTest, descendants

RESTORE = "数据还原"
BACKUP_FORM = "数据备份"
BACKUP = "明途题苑医药软件数据备份2026-3-5"
FOLDER = "旧的备份"
MODIFIED = (2026, 3, 5, 14, 7, 0)
# The size the program gives the dialog; a window manager may only make it larger.
SIZE = (780, 460)


class FileDialogTest(DesktopTest):
    def setUp(self):
        # A documents folder of the test's own, named in a settings folder of its own, so that
        # the dialog opens on known files and keeps its state away from the user's.
        self.home = tempfile.mkdtemp(prefix="mingtu-e2e-dialog.")
        self.addCleanup(shutil.rmtree, self.home, True)
        documents = os.path.join(self.home, "documents")
        config = os.path.join(self.home, "config")
        os.makedirs(os.path.join(documents, FOLDER))
        os.makedirs(config)
        with open(os.path.join(config, "user-dirs.dirs"), "w") as f:
            f.write(f'XDG_DOCUMENTS_DIR="{documents}"\n')
        # A backup is a bank: an SQLite file, whose kind has a long name.
        backup = os.path.join(documents, BACKUP)
        with sqlite3.connect(backup) as db:
            db.execute("create table kemu (ID TEXT, mz TEXT)")
        db.close()
        stamp = time.mktime(MODIFIED + (0, 0, -1))
        os.utime(backup, (stamp, stamp))
        self.program_environment = {"LANG": "C.UTF-8", "LC_ALL": "C.UTF-8",
                                     "LANGUAGE": "", "XDG_CONFIG_HOME": config}
        super().setUp()

    def dialog(self, title):
        """A file dialog on the accessibility bus: the window of that title holding a file
        list, and the list."""
        for window in self.a11y.windows():
            if window.name != title:
                continue
            for acc in descendants(window):
                if acc.getRole() in (pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_TABLE,
                                     pyatspi.ROLE_TREE):
                    return window, acc
        return None

    def open_chooser(self, title):
        """Toolbar button `title`, then "..." in its form: the file dialog, checked to be a
        window of its own owned by the form, above it, at the size the program gives it.
        Returns the dialog's window and file list on the accessibility bus."""
        self.click_button(MAIN_TITLE, title)
        form = self.wait_window(title, 30)
        self.click_button(title, "选择文件")
        window, files = self.wait(lambda: self.dialog(title), 30,
                                  f"the file dialog of {title} with its file list")
        chooser = self.wait(lambda: next((w for w in self.desktop.stacking()
                                          if w.title == title and w.id != form.id), None),
                            10, f'a second window titled "{title}": the file dialog')
        self.check(chooser.transient_for == form.id,
                   f"the file dialog {chooser!r} belongs to the form {form!r}")
        self.expect_soon(lambda: self.is_above(chooser.id, form.id), 5,
                         f"the file dialog above the form {title}")
        self.check(chooser.width >= SIZE[0] and chooser.height >= SIZE[1],
                   f"the file dialog at least {SIZE[0]}x{SIZE[1]}: {chooser!r}")
        return window, files

    def close_chooser(self, title):
        """Esc closes the dialog and leaves its form open."""
        self.desktop.key("Escape")
        self.wait(lambda: self.dialog(title) is None, 15, f"the file dialog of {title} closed "
                  "by Esc")
        self.check(self.desktop.find(title) is not None, f"the form {title} still open")

    def test_restore_chooser_speaks_chinese_on_a_c_system(self):
        window, files = self.open_chooser(RESTORE)

        # Column headers in Chinese, whatever the system's language.
        def headers():
            found = [acc.name for acc in descendants(files)
                     if acc.getRole() in (pyatspi.ROLE_COLUMN_HEADER,
                                          pyatspi.ROLE_TABLE_COLUMN_HEADER)]
            return found if len(found) >= 4 else None

        names = self.wait(headers, 10, "the file list's column headers")
        self.check(names[:4] == ["名称", "大小", "类型", "修改日期"],
                   f"the column headers in Chinese: {names}")

        # The rows: the backup's date the Chinese way, year first; the folder's kind in
        # Chinese; no English in either.
        table = files.queryTable()

        def row(name):
            for r in range(table.nRows):
                cell = table.getAccessibleAt(r, 0)
                if cell is not None and cell.name == name:
                    texts = [table.getAccessibleAt(r, c).name for c in range(4)]
                    return texts if texts[2] and texts[3] else None
            return None

        backup = self.wait(lambda: row(BACKUP), 20, f'the row of "{BACKUP}" with its date')
        folder = self.wait(lambda: row(FOLDER), 20, f'the row of the folder "{FOLDER}"')
        date = backup[3]
        self.check(re.fullmatch(r"2026/0?3/0?5 14:07", date) is not None,
                   f"the date of {BACKUP} written the Chinese way (2026/3/5 14:07): {date!r}")
        self.check(re.fullmatch(r"[\d.]+ (字节|KB|KiB)", backup[1]) is not None,
                   f"the size of {BACKUP} in the list: {backup[1]!r}")
        self.check(folder[2] == "文件夹", f"the folder's kind is 文件夹: {folder[2]!r}")
        for texts in (backup, folder):
            # A kind may hold a product's name ("SQLite3 数据库"), but is said in Chinese.
            self.check(re.search(r"[\u4e00-\u9fff]", texts[2]) and
                       not re.search(r"[A-Za-z]", texts[3]),
                       f"the kind and date of {texts[0]} in Chinese: {texts}")

        shot = self.desktop.screenshot("file-dialog-c-locale")
        print(f"\n  screenshot: {shot}\n  headers: {names}\n  rows: {backup} {folder}",
              flush=True)

        self.close_chooser(RESTORE)
        self.report_problems()

    def test_backup_chooser_proposes_its_name(self):
        window, files = self.open_chooser(BACKUP_FORM)
        # The documents folder with the backup listed, and the proposed name in the name box.
        self.wait(lambda: any(acc.name == BACKUP for acc in descendants(files)), 20,
                  f'"{BACKUP}" listed in the backup dialog')
        today = date.today()
        proposed = f"明途题苑医药软件数据备份{today.year}-{today.month}-{today.day}"
        self.wait(lambda: any(acc.getRole() == pyatspi.ROLE_TEXT and
                              acc.queryText().getText(0, -1) == proposed
                              for acc in descendants(window)), 10,
                  f'the name box of the backup dialog holding "{proposed}"')
        self.desktop.screenshot("file-dialog-backup")
        self.close_chooser(BACKUP_FORM)
        self.report_problems()


if __name__ == "__main__":
    unittest.main()
