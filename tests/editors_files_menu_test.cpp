// The file menu, the save and load flows and the file selector, driven
// through the whole editor as a user would.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "document/document.h"
#include "editors/files/file_menu.h"
#include "shell/shell.h"
#include "support/known_files.h"
#include "support/macros_scenes.h"
#include "support/menus_scenes.h"
#include "support/scenario.h"

namespace {

// This test program has its own rename, fsync and fchmod, which pass every
// call on to the system: while recording they log a save's renames and the
// folders it flushes, and fail the rename onto `failOnto`, which leaves the
// files as a crash between the two renames would, every flush of a folder
// when `failFolderFlush` is set, and the fchmod numbered `failChmod` (from 1),
// as a file system that keeps no permission bits would.
struct RenameLog {
  bool recording = false;
  std::string failOnto;
  bool failFolderFlush = false;
  int failChmod = 0;
  int chmods = 0;
  std::vector<std::string> steps;  // "rename NAME" (the name replaced), "fsync folder"
};
RenameLog renameLog;

}  // namespace

extern "C" int rename(const char* from, const char* to) noexcept {
  if (renameLog.recording) {
    std::string name = std::filesystem::path(to).filename().string();
    renameLog.steps.push_back("rename " + name);
    if (name == renameLog.failOnto) {
      errno = EIO;
      return -1;
    }
  }
  return renameat(AT_FDCWD, from, AT_FDCWD, to);
}

extern "C" int fsync(int descriptor) {
  struct stat info {};
  if (renameLog.recording && fstat(descriptor, &info) == 0 && S_ISDIR(info.st_mode)) {
    renameLog.steps.push_back("fsync folder");
    if (renameLog.failFolderFlush) {
      errno = EIO;
      return -1;
    }
  }
  return static_cast<int>(syscall(SYS_fsync, descriptor));
}

extern "C" int fchmod(int descriptor, mode_t mode) noexcept {
  if (renameLog.recording && ++renameLog.chmods == renameLog.failChmod) {
    errno = EPERM;
    return -1;
  }
  return static_cast<int>(syscall(SYS_fchmod, descriptor, mode));
}

namespace {

namespace fs = std::filesystem;

constexpr int kLoadRow = 3, kSaveRow = 4, kAbortRow = 5, kQuitRow = 6;

Scenario& openFileMenu(Scenario& ed) {
  return ed.clickAt(57, 1);
}

Scenario& command(Scenario& ed, int row) {
  return openFileMenu(ed).clickAt(61, row);
}

// The box stays open after a save; a right click closes it.
Scenario& closeBox(Scenario& ed) {
  return ed.rightClick();
}

// Save with the name typed after clearing what the field offers, confirmed.
Scenario& saveAs(Scenario& ed, const std::string& name) {
  command(ed, kSaveRow);
  for (int i = 0; i < 15; ++i) ed.key(keys::Backspace);
  return ed.type(name).key(keys::Enter).click();
}

std::vector<std::string> filesOn(const Scenario& ed, char letter = 'C') {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(ed.drive(letter)))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string titleBarName(const Scenario& ed) {
  return ed.textAt(64, 1, 15);
}

bool alerted(const Scenario& ed, const std::string& message) {
  const auto& alerts = ed.alerts();
  return std::find(alerts.begin(), alerts.end(), message) != alerts.end();
}

// The name the Save field offers: the one last loaded or saved, none after a
// reset or a failed load.  The field echoes it whole in the status line's
// detail; a right click leaves it, which abandons that save, and the box is
// closed again.
std::string offeredSaveName(Scenario& ed) {
  command(ed, kSaveRow);
  std::string offered = ed.statusDetail();
  ed.rightClick();
  closeBox(ed);
  return offered;
}

// The drive Load searches, as the letter on its window's top row; the window
// is left with a right click and the box closed again.
char driveLoadSearches(Scenario& ed) {
  command(ed, kLoadRow);
  char letter = static_cast<char>(ed.charAt(69, 4));
  ed.rightClick();
  closeBox(ed);
  return letter;
}

// The document's menus and macros as their panels show them.
std::vector<std::string> shownMenus(const Scenario& ed) {
  return menus_test::shownMenuTitles(ed);
}
std::vector<std::string> shownMacros(const Scenario& ed) {
  return macros_test::shownMacroTitles(ed);
}
const std::vector<std::string> kDefaultMacros = {"Up", "Down", "Left", "Right"};
const std::vector<std::string> kWorkedExampleMenus = {"Edit"};

TEST(FileMenu, BoxShowsTheCommandsWithTheirTexts) {
  Scenario ed;
  openFileMenu(ed);
  EXPECT_EQ(ed.textAt(59, 2, 9), "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB");
  EXPECT_EQ(ed.textAt(59, 3, 9), "\xBA Load  \xBA");
  EXPECT_EQ(ed.textAt(59, 6, 9), "\xBA Quit  \xBA");
  EXPECT_EQ(ed.textAt(59, 7, 9), "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC");
  EXPECT_NE(ed.attrAt(57, 1), 0x0B) << "File stays inverted while the box is open";
  const std::pair<int, const char*> texts[] = {{kLoadRow, "Load Menu Data from Disk"},
                                               {kSaveRow, "Save Menu Data to Disk"},
                                               {kAbortRow, "Abort Current Menu Data"},
                                               {kQuitRow, "Exit Menu Editor"}};
  for (auto [row, text] : texts) {
    ed.moveTo(64, row);
    EXPECT_EQ(ed.statusMessage(), text);
    EXPECT_EQ(ed.attrAt(61, row), ed.attrAt(60, row) ^ 0x77) << row;
  }
  ed.moveTo(64, 12);
  EXPECT_EQ(ed.pointerRow(), 6) << "confined to the box";
  ed.rightClick().moveTo(20, 23);
  EXPECT_EQ(ed.textAt(59, 3, 9), std::string(9, ' '));
  EXPECT_EQ(ed.attrAt(57, 1), 0x0B);
  EXPECT_TRUE(ed.pointerShown());
}

TEST(SaveFlow, NewDocumentWithOnlyEnterFails) {
  Scenario ed;
  command(ed, kSaveRow).key(keys::Enter);
  EXPECT_EQ(ed.statusMessage(), "Disk I/O Error, Abort Save");
  EXPECT_TRUE(alerted(ed, "Disk I/O Error, Abort Save"));
  EXPECT_TRUE(filesOn(ed).empty());
  EXPECT_EQ(ed.textAt(59, 4, 9), "\xBA Save  \xBA") << "the box stays open";
}

TEST(SaveFlow, TypedNameDropsItsExtensionAndWritesBothFiles) {
  Scenario ed;
  command(ed, kSaveRow).type("test.xyz").key(keys::Enter);
  EXPECT_EQ(ed.statusMessage(), "Are You Sure ? ( L_Btn/YES )");
  EXPECT_EQ(ed.statusDetail(), "TEST.KMT");
  EXPECT_TRUE(filesOn(ed).empty()) << "nothing before the answer";
  ed.click();
  EXPECT_EQ(filesOn(ed), (std::vector<std::string>{"TEST.KMT", "TEST.KMU"}));
  EXPECT_EQ(ed.fileBytes("TEST.KMU"), fromDump(kDefaultCompiled));
  EXPECT_EQ(ed.fileBytes("TEST.KMT"), Bytes(kDefaultText.begin(), kDefaultText.end()));
  EXPECT_EQ(titleBarName(ed), "C:TEST.KMT     ");
  // The question comes again when the files exist; a right click writes nothing.
  menuData.mouseState.xSensitivity = 7;
  closeBox(ed);
  command(ed, kSaveRow);
  EXPECT_EQ(ed.textAt(63, 6, 10), "C:TEST.KMT") << "the field offers the shown name";
  ed.key(keys::Enter);
  EXPECT_EQ(ed.statusMessage(), "Are You Sure ? ( L_Btn/YES )");
  ed.rightClick();
  EXPECT_EQ(ed.statusMessage(), "Disk I/O Error, Abort Save");
  EXPECT_EQ(ed.fileBytes("TEST.KMU"), fromDump(kDefaultCompiled));
}

TEST(SaveFlow, RefusedNames) {
  const std::pair<const char*, const char*> cases[] = {
      {"abcdefghi", "File Name Too Long (>8)"},
      {"c:abcdefghi.kmt", "File Name Too Long (>8)"},
      {"a.b.c", "Invalid File Name"},
      {"dir/name", "Invalid File Name"},
      {"dir\\name", "Invalid File Name"},
      {":name", "Invalid File Name"},
      {"1:name", "Invalid File Name"},
      {"na:me", "Invalid File Name"},
      {"c:", "Invalid File Name"},
      {".kmt", "Invalid File Name"},
      {"a*b", "Invalid File Name"},
      {"a b", "Invalid File Name"},
      {"g:name", "Change Disk Error"},
      {"d:name", "Change Disk Error"},  // a drive without a directory
  };
  for (auto [typed, message] : cases) {
    Scenario ed;
    command(ed, kSaveRow).type(typed).key(keys::Enter);
    ASSERT_EQ(ed.alerts().size(), 2u) << typed;
    EXPECT_EQ(ed.alerts()[0], message) << typed;
    EXPECT_EQ(ed.alerts()[1], "Disk I/O Error, Abort Save") << typed;
    EXPECT_TRUE(filesOn(ed).empty()) << typed;
    closeBox(ed);
    EXPECT_EQ(driveLoadSearches(ed), 'C') << typed;
  }
}

TEST(SaveFlow, DriveLetterSelectsTheDrive) {
  Scenario ed(ScenarioOptions{.extraDrives = "B"});
  saveAs(ed, "b:abcdefgh");
  EXPECT_EQ(filesOn(ed, 'B'), (std::vector<std::string>{"ABCDEFGH.KMT", "ABCDEFGH.KMU"}));
  EXPECT_TRUE(filesOn(ed, 'C').empty());
  EXPECT_EQ(platform::dosGetDrive(), 1);
  EXPECT_EQ(titleBarName(ed), "B:ABCDEFGH.KMT ");
  // Another name while one is shown: written, but the shown name stays.
  closeBox(ed);
  saveAs(ed, "other");
  EXPECT_TRUE(ed.fileExists("OTHER.KMU", 'B'));
  EXPECT_TRUE(ed.fileExists("OTHER.KMT", 'B'));
  EXPECT_EQ(titleBarName(ed), "B:ABCDEFGH.KMT ");
  closeBox(ed);
  EXPECT_EQ(offeredSaveName(ed), "B:ABCDEFGH.KMT");
  EXPECT_EQ(driveLoadSearches(ed), 'B');
}

TEST(SaveFlow, TheTypedDriveIsTakenBeforeTheNameIsMeasured) {
  Scenario ed(ScenarioOptions{.extraDrives = "B"});
  command(ed, kSaveRow).type("b:abcdefghi").key(keys::Enter);
  EXPECT_EQ(ed.alerts(),
            (std::vector<std::string>{"File Name Too Long (>8)", "Disk I/O Error, Abort Save"}));
  EXPECT_EQ(platform::dosGetDrive(), 1);
  closeBox(ed);
  command(ed, kSaveRow).type("g:abcdefghi").key(keys::Enter);
  EXPECT_EQ(ed.alerts()[2], "Change Disk Error");
  closeBox(ed);
  EXPECT_EQ(driveLoadSearches(ed), 'B') << "taken by the first, kept by the second";
}

TEST(SaveFlow, SavingOverAnExistingFileKeepsItsName) {
  Scenario ed;
  ed.writeFile("menus.kmt", "old");
  saveAs(ed, "menus");
  EXPECT_EQ(filesOn(ed), (std::vector<std::string>{"MENUS.KMU", "menus.kmt"}));
  EXPECT_EQ(ed.fileBytes("menus.kmt"), Bytes(kDefaultText.begin(), kDefaultText.end()));
}

mode_t modeOf(const fs::path& path) {
  struct stat info {};
  stat(path.c_str(), &info);
  return info.st_mode & 07777;
}

// A link at the name is followed to the regular file it points to, which is
// replaced in its own folder; the link stays, and no set-id bit survives.
TEST(SaveFlow, ALinkToARegularFileIsWrittenThrough) {
  Scenario ed(ScenarioOptions{.extraDrives = "D"});
  const fs::path other = ed.drive('D');
  ed.writeFile("real.kmu", "old", 'D');
  ed.writeFile("real.kmt", "old", 'D');
  chmod((other / "real.kmu").c_str(), 04750);
  chmod((other / "real.kmt").c_str(), 0640);
  fs::create_symlink(other / "real.kmu", ed.drive() / "TEST.KMU");
  fs::create_symlink(fs::relative(other / "real.kmt", ed.drive()), ed.drive() / "TEST.KMT");
  saveAs(ed, "test");
  EXPECT_TRUE(ed.alerts().empty()) << ed.statusMessage();
  EXPECT_TRUE(fs::is_symlink(ed.drive() / "TEST.KMU"));
  EXPECT_TRUE(fs::is_symlink(ed.drive() / "TEST.KMT"));
  EXPECT_EQ(ed.fileBytes("real.kmu", 'D'), fromDump(kDefaultCompiled));
  EXPECT_EQ(ed.fileBytes("real.kmt", 'D'), Bytes(kDefaultText.begin(), kDefaultText.end()));
  EXPECT_EQ(modeOf(other / "real.kmu"), 0750u);
  EXPECT_EQ(modeOf(other / "real.kmt"), 0640u);
  EXPECT_EQ(filesOn(ed, 'D'), (std::vector<std::string>{"real.kmt", "real.kmu"}));
  EXPECT_EQ(filesOn(ed), (std::vector<std::string>{"TEST.KMT", "TEST.KMU"}));
}

// Anything else at the name, or a link to anything else, is refused as a
// file that cannot be opened, and stays as it was.
TEST(SaveFlow, ANameThatIsNoRegularFileOrLinkToOneIsRefused) {
  struct Case {
    const char* what;
    const char* name;  // what is at the name
    std::function<void(const fs::path&)> make;
  };
  const Case cases[] = {
      {"a link to a folder", "TEST.KMU",
       [](const fs::path& c) {
         fs::create_directory(c / "dir");
         fs::create_symlink(c / "dir", c / "TEST.KMU");
       }},
      {"a link to a pipe", "TEST.KMU",
       [](const fs::path& c) {
         mkfifo((c / "pipe").c_str(), 0644);
         fs::create_symlink(c / "pipe", c / "TEST.KMU");
       }},
      {"a link to nothing", "TEST.KMU",
       [](const fs::path& c) { fs::create_symlink(c / "gone", c / "TEST.KMU"); }},
      {"a folder", "TEST.KMU", [](const fs::path& c) { fs::create_directory(c / "TEST.KMU"); }},
      {"the text file's name a link to a folder", "TEST.KMT",
       [](const fs::path& c) {
         fs::create_directory(c / "dir");
         fs::create_symlink(c / "dir", c / "TEST.KMT");
       }},
  };
  for (const Case& c : cases) {
    Scenario ed;
    c.make(ed.drive());
    const std::vector<std::string> before = filesOn(ed);
    const fs::file_type type = fs::symlink_status(ed.drive() / c.name).type();
    saveAs(ed, "test");
    const std::string message = std::string("File Open Error (~.") + (c.name + 5) + ")";
    EXPECT_EQ(ed.alerts(), (std::vector<std::string>{message, "Disk I/O Error, Abort Save"}))
        << c.what;
    EXPECT_EQ(filesOn(ed), before) << c.what;
    EXPECT_EQ(fs::symlink_status(ed.drive() / c.name).type(), type) << c.what;
  }
}

TEST(SaveFlow, SavedFilesKeepTheirPermissionBitsNeverSetIdOrSticky) {
  Scenario ed;
  ed.writeFile("TEST.KMU", "old");
  ed.writeFile("TEST.KMT", "old");
  chmod((ed.drive() / "TEST.KMU").c_str(), 06755);
  chmod((ed.drive() / "TEST.KMT").c_str(), 01600);
  saveAs(ed, "test");
  EXPECT_EQ(modeOf(ed.drive() / "TEST.KMU"), 0755u);
  EXPECT_EQ(modeOf(ed.drive() / "TEST.KMT"), 0600u);
  closeBox(ed);
  mode_t saved = umask(027);
  saveAs(ed, "new");
  umask(saved);
  EXPECT_EQ(modeOf(ed.drive() / "NEW.KMU"), 0640u);
  EXPECT_EQ(modeOf(ed.drive() / "NEW.KMT"), 0640u);
}

// The text file is the only copy the editor loads again: it is moved over the
// old one first, so that a save cut short between the two renames keeps the
// latest work editable; the next save brings the compiled file up to date.
TEST(SaveFlow, TheTextFileIsMovedFirstThenTheCompiledFileThenTheFolderIsFlushed) {
  Scenario ed;
  ed.writeFile("TEST.KMU", "old compiled");
  ed.writeFile("TEST.KMT", "old text");
  const Bytes oldCompiled = ed.fileBytes("TEST.KMU");
  renameLog = RenameLog{.recording = true, .failOnto = "TEST.KMU"};
  saveAs(ed, "test");
  EXPECT_EQ(renameLog.steps,
            (std::vector<std::string>{"rename TEST.KMT", "rename TEST.KMU", "fsync folder"}));
  EXPECT_EQ(ed.statusMessage(), "Disk I/O Error, Abort Save");
  EXPECT_EQ(ed.fileBytes("TEST.KMT"), Bytes(kDefaultText.begin(), kDefaultText.end()));
  EXPECT_EQ(ed.fileBytes("TEST.KMU"), oldCompiled);
  closeBox(ed);
  renameLog = RenameLog{.recording = true};
  saveAs(ed, "test");
  renameLog = RenameLog{};
  EXPECT_EQ(ed.fileBytes("TEST.KMU"), fromDump(kDefaultCompiled));
  EXPECT_EQ(filesOn(ed), (std::vector<std::string>{"TEST.KMT", "TEST.KMU"}));
}

// A save cut short leaves its temporary: the file's name, ".mme-partial." and
// a slot number.  The next save of that name removes those that are the
// user's and that no save under way holds, and nothing else: files the user
// named with any suffix stay, also in the folder that a link leads to.
TEST(SaveFlow, TheNextSaveOfANameRemovesOnlyItsOwnLeftoverTemporaries) {
  Scenario ed(ScenarioOptions{.extraDrives = "D"});
  const fs::path other = ed.drive('D');
  ed.writeFile("real.kmt", "old", 'D');
  fs::create_symlink(other / "real.kmt", ed.drive() / "TEST.KMT");
  const std::vector<std::pair<char, std::string>> leftovers = {{'C', "TEST.KMU.mme-partial.0"},
                                                               {'C', "TEST.KMU.mme-partial.3"},
                                                               {'D', "real.kmt.mme-partial.3"}};
  for (const auto& [drive, name] : leftovers) ed.writeFile(name, "x", drive);
  std::vector<std::string> keptOnC = {
      "TEST.KMU.backup",        "TEST.KMU.old123",         "TEST.KMU.2024v1",
      "TEST.KMU.a1B2c3",        "TEST.KMU.000000",         "TEST.KMU.ZZZZZZ",
      "TEST.KMUxa1B2c3",        "OTHER.KMU.mme-partial.0", "test.kmu.mme-partial.0",
      "TEST.KMU.mme-partial.4", "TEST.KMU.mme-partial.x",  "TEST.KMU.mme-partial.00"};
  std::vector<std::string> keptOnD = {"real.kmt.backup", "real.kmt.old123",
                                      "real.kmt.mme-partial.99"};
  for (const std::string& name : keptOnC) ed.writeFile(name, "x");
  for (const std::string& name : keptOnD) ed.writeFile(name, "x", 'D');
  // A folder at a slot, and a temporary that another save holds locked.
  fs::create_directory(ed.drive() / "TEST.KMU.mme-partial.1");
  ed.writeFile("TEST.KMU.mme-partial.2", "x");
  int held = open((ed.drive() / "TEST.KMU.mme-partial.2").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  keptOnC.insert(keptOnC.end(), {"TEST.KMU.mme-partial.1", "TEST.KMU.mme-partial.2"});
  if (geteuid() == 0) {  // and one of another user's, which root could remove
    ed.writeFile("real.kmt.mme-partial.0", "x", 'D');
    ASSERT_EQ(chown((other / "real.kmt.mme-partial.0").c_str(), 12345, 12345), 0);
    keptOnD.push_back("real.kmt.mme-partial.0");
  }
  saveAs(ed, "test");
  close(held);
  EXPECT_TRUE(ed.alerts().empty()) << ed.statusMessage();
  std::vector<std::string> expected = keptOnC;
  expected.insert(expected.end(), {"TEST.KMT", "TEST.KMU"});
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(filesOn(ed), expected);
  expected = keptOnD;
  expected.push_back("real.kmt");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(filesOn(ed, 'D'), expected);
  EXPECT_EQ(ed.fileBytes("real.kmt", 'D'), Bytes(kDefaultText.begin(), kDefaultText.end()));
  EXPECT_EQ(ed.fileBytes("TEST.KMU.backup"), Bytes{'x'});
}

// Four saves of one name may be under way at once; a fifth finds every
// temporary held and fails before it writes anything, leaving the others'.
TEST(SaveFlow, ASaveFailsWhenEverySlotOfItsNameIsHeld) {
  Scenario ed;
  ed.writeFile("TEST.KMU", "old");
  std::vector<int> held;
  for (int slot = 0; slot < 4; ++slot) {
    std::string name = "TEST.KMU.mme-partial." + std::to_string(slot);
    ed.writeFile(name, "x");
    held.push_back(open((ed.drive() / name).c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_EQ(flock(held.back(), LOCK_EX), 0);
  }
  const std::vector<std::string> before = filesOn(ed);
  saveAs(ed, "test");
  for (int descriptor : held) close(descriptor);
  EXPECT_EQ(ed.alerts(),
            (std::vector<std::string>{"File Open Error (~.KMU)", "Disk I/O Error, Abort Save"}));
  EXPECT_EQ(filesOn(ed), before);
  EXPECT_EQ(ed.fileBytes("TEST.KMU"), (Bytes{'o', 'l', 'd'}));
}

constexpr uid_t kNobody = 65534;
constexpr uid_t kOtherUser = 12345;
constexpr gid_t kOtherGroup = 12346;

std::pair<uid_t, gid_t> ownerOf(const fs::path& path) {
  struct stat info {};
  lstat(path.c_str(), &info);
  return {info.st_uid, info.st_gid};
}

// Runs its scope as the ordinary user nobody, in the supplementary `groups`
// only, when the tests run as root, so that permission bits count as they do
// for every other user: the drive C: and its files become nobody's.  As any
// other user it changes nothing.
class OrdinaryUser {
 public:
  OrdinaryUser(const Scenario& ed, const std::vector<gid_t>& groups = {}) {
    if (geteuid() != 0) return;
    chmod(ed.drive().parent_path().c_str(), 0755);
    for (const auto& entry : fs::recursive_directory_iterator(ed.drive()))
      lchown(entry.path().c_str(), kNobody, ownerOf(entry.path()).second);
    lchown(ed.drive().c_str(), kNobody, kNobody);
    saved_.resize(static_cast<std::size_t>(getgroups(0, nullptr)));
    getgroups(static_cast<int>(saved_.size()), saved_.data());
    if (setgroups(groups.size(), groups.data()) != 0 || setegid(kNobody) != 0 ||
        seteuid(kNobody) != 0)
      throw std::runtime_error("cannot become the user nobody");
    active_ = true;
  }
  ~OrdinaryUser() {
    if (active_ &&
        (seteuid(0) != 0 || setegid(0) != 0 || setgroups(saved_.size(), saved_.data()) != 0))
      std::abort();  // the tests after this one would run with the wrong rights
  }
  OrdinaryUser(const OrdinaryUser&) = delete;
  OrdinaryUser& operator=(const OrdinaryUser&) = delete;

 private:
  bool active_ = false;
  std::vector<gid_t> saved_;
};

// A file the user may not write is refused as one that cannot be opened for
// writing, as the shell's `>` refuses it, and nothing changes.
TEST(SaveFlow, AFileTheUserMayNotWriteIsRefused) {
  for (const char* name : {"TEST.KMU", "TEST.KMT"}) {
    Scenario ed;
    ed.writeFile("TEST.KMU", "old compiled");
    ed.writeFile("TEST.KMT", "old text");
    chmod((ed.drive() / name).c_str(), 0444);
    {
      OrdinaryUser user(ed);
      saveAs(ed, "test");
    }
    const std::string message = std::string("File Open Error (~.") + (name + 5) + ")";
    EXPECT_EQ(ed.alerts(), (std::vector<std::string>{message, "Disk I/O Error, Abort Save"}))
        << name;
    EXPECT_EQ(ed.fileBytes("TEST.KMU"),
              Bytes({'o', 'l', 'd', ' ', 'c', 'o', 'm', 'p', 'i', 'l', 'e', 'd'}));
    EXPECT_EQ(ed.fileBytes("TEST.KMT"), Bytes({'o', 'l', 'd', ' ', 't', 'e', 'x', 't'}));
    EXPECT_EQ(filesOn(ed), (std::vector<std::string>{"TEST.KMT", "TEST.KMU"})) << name;
    EXPECT_EQ(modeOf(ed.drive() / name), 0444u);
  }
}

// Root writes a read-only file as the shell lets root write it.
TEST(SaveFlow, RootMayReplaceAReadOnlyFile) {
  if (geteuid() != 0) GTEST_SKIP() << "only root may write a file of mode 0444";
  Scenario ed;
  ed.writeFile("TEST.KMU", "old");
  ed.writeFile("TEST.KMT", "old");
  chmod((ed.drive() / "TEST.KMU").c_str(), 0444);
  saveAs(ed, "test");
  EXPECT_TRUE(ed.alerts().empty()) << ed.statusMessage();
  EXPECT_EQ(ed.fileBytes("TEST.KMU"), fromDump(kDefaultCompiled));
  EXPECT_EQ(modeOf(ed.drive() / "TEST.KMU"), 0444u);
}

// In a shared folder anyone may plant a link at a name.  A save follows a
// link only when it belongs to the user or to the folder's owner, and refuses
// any other as a file it may not write, with nothing changed.
TEST(SaveFlow, ALinkIsFollowedOnlyWhenItIsTheUsersOrTheFolderOwners) {
  if (geteuid() != 0) GTEST_SKIP() << "links of other users can only be planted by root";
  struct Case {
    const char* what;
    const char* name;  // the link
    uid_t folderOwner, linkOwner;
    bool followed;
  };
  const Case cases[] = {
      {"another user's link to the text file in a shared folder", "TEST.KMT", 0, kOtherUser, false},
      {"another user's link to the compiled file", "TEST.KMU", 0, kOtherUser, false},
      {"another user's link in a third user's folder", "TEST.KMT", kNobody, kOtherUser, false},
      {"the folder owner's link", "TEST.KMT", kOtherUser, kOtherUser, true},
      {"the user's own link in another user's folder", "TEST.KMT", kOtherUser, 0, true},
  };
  for (const Case& c : cases) {
    Scenario ed(ScenarioOptions{.extraDrives = "D"});
    ed.writeFile("victim", "secret", 'D');
    fs::create_symlink(ed.drive('D') / "victim", ed.drive() / c.name);
    ASSERT_EQ(lchown((ed.drive() / c.name).c_str(), c.linkOwner, c.linkOwner), 0);
    ASSERT_EQ(chown(ed.drive().c_str(), c.folderOwner, c.folderOwner), 0);
    ASSERT_EQ(chmod(ed.drive().c_str(), 01777), 0);
    saveAs(ed, "test");
    EXPECT_TRUE(fs::is_symlink(ed.drive() / c.name)) << c.what;
    if (c.followed) {
      EXPECT_TRUE(ed.alerts().empty()) << c.what << ": " << ed.statusMessage();
      EXPECT_NE(ed.fileBytes("victim", 'D'), Bytes({'s', 'e', 'c', 'r', 'e', 't'})) << c.what;
      continue;
    }
    const std::string message = std::string("File Open Error (~.") + (c.name + 5) + ")";
    EXPECT_EQ(ed.alerts(), (std::vector<std::string>{message, "Disk I/O Error, Abort Save"}))
        << c.what;
    EXPECT_EQ(ed.fileBytes("victim", 'D'), Bytes({'s', 'e', 'c', 'r', 'e', 't'})) << c.what;
    EXPECT_EQ(filesOn(ed), std::vector<std::string>{c.name}) << c.what;
    EXPECT_EQ(filesOn(ed, 'D'), std::vector<std::string>{"victim"}) << c.what;
  }
}

// The new file takes the old one's place with its owner and group where the
// system allows it: always for root, the group alone for a user who belongs
// to it.  Otherwise it is the user's, and the save goes on.
TEST(SaveFlow, AReplacedFileKeepsItsOwnerAndGroupWhereTheSystemAllows) {
  if (geteuid() != 0) GTEST_SKIP() << "files of other owners and groups can only be made by root";
  {
    Scenario ed;
    ed.writeFile("TEST.KMU", "old");
    ed.writeFile("TEST.KMT", "old");
    for (const char* name : {"TEST.KMU", "TEST.KMT"}) {
      ASSERT_EQ(chown((ed.drive() / name).c_str(), kOtherUser, kOtherGroup), 0);
      chmod((ed.drive() / name).c_str(), 0640);
    }
    saveAs(ed, "test");
    EXPECT_TRUE(ed.alerts().empty()) << ed.statusMessage();
    for (const char* name : {"TEST.KMU", "TEST.KMT"}) {
      EXPECT_EQ(ownerOf(ed.drive() / name), std::make_pair(kOtherUser, kOtherGroup)) << name;
      EXPECT_EQ(modeOf(ed.drive() / name), 0640u) << name;
    }
  }
  {
    Scenario ed;
    ed.writeFile("TEST.KMU", "old");
    ed.writeFile("TEST.KMT", "old");
    constexpr gid_t kNotMember = kOtherGroup + 1;
    ASSERT_EQ(chown((ed.drive() / "TEST.KMU").c_str(), kNobody, kOtherGroup), 0);
    ASSERT_EQ(chown((ed.drive() / "TEST.KMT").c_str(), kNobody, kNotMember), 0);
    {
      OrdinaryUser user(ed, {kOtherGroup});
      saveAs(ed, "test");
    }
    EXPECT_TRUE(ed.alerts().empty()) << ed.statusMessage();
    EXPECT_EQ(ed.fileBytes("TEST.KMT"), Bytes(kDefaultText.begin(), kDefaultText.end()));
    EXPECT_EQ(ownerOf(ed.drive() / "TEST.KMU"), std::make_pair(kNobody, kOtherGroup));
    EXPECT_EQ(ownerOf(ed.drive() / "TEST.KMT"), std::make_pair(kNobody, gid_t{kNobody}))
        << "a group the user is not in cannot be kept";
  }
}

// A file system that refuses the permission bits fails the save as a file
// that cannot be opened as it must be: the old files stay, and no temporary.
TEST(SaveFlow, PermissionBitsThatCannotBeKeptFailTheSave) {
  const std::pair<int, const char*> cases[] = {{1, "File Open Error (~.KMU)"},
                                               {2, "File Open Error (~.KMT)"}};
  for (auto [call, message] : cases) {
    Scenario ed;
    ed.writeFile("TEST.KMU", "old");
    ed.writeFile("TEST.KMT", "old");
    renameLog = RenameLog{.recording = true, .failChmod = call};
    saveAs(ed, "test");
    renameLog = RenameLog{};
    EXPECT_EQ(ed.alerts(), (std::vector<std::string>{message, "Disk I/O Error, Abort Save"}));
    EXPECT_EQ(ed.fileBytes("TEST.KMU"), Bytes({'o', 'l', 'd'})) << message;
    EXPECT_EQ(ed.fileBytes("TEST.KMT"), Bytes({'o', 'l', 'd'})) << message;
    EXPECT_EQ(filesOn(ed), (std::vector<std::string>{"TEST.KMT", "TEST.KMU"})) << message;
  }
}

// BASE.KMU and BASE.KMT that lead to one file cannot both be saved: refused
// before anything is written.  Hard links are two names, each replaced by
// its own file.
TEST(SaveFlow, ACompiledAndATextNameThatAreOneFileAreRefusedBeforeAnythingIsWritten) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
  };
  const Case cases[] = {
      {"TEST.KMU a link to TEST.KMT",
       [](const fs::path& c) {
         std::ofstream(c / "TEST.KMT") << "old";
         fs::create_symlink("TEST.KMT", c / "TEST.KMU");
       }},
      {"TEST.KMT a link to TEST.KMU",
       [](const fs::path& c) {
         std::ofstream(c / "TEST.KMU") << "old";
         fs::create_symlink(c / "TEST.KMU", c / "TEST.KMT");
       }},
      {"both links to one file",
       [](const fs::path& c) {
         std::ofstream(c / "real") << "old";
         fs::create_symlink("real", c / "TEST.KMU");
         fs::create_symlink(c / "real", c / "TEST.KMT");
       }},
  };
  for (const Case& c : cases) {
    Scenario ed;
    c.make(ed.drive());
    const std::vector<std::string> before = filesOn(ed);
    saveAs(ed, "test");
    EXPECT_EQ(ed.alerts(),
              (std::vector<std::string>{"File Open Error (~.KMU)", "Disk I/O Error, Abort Save"}))
        << c.what;
    EXPECT_EQ(filesOn(ed), before) << c.what;
    EXPECT_TRUE(fs::is_symlink(ed.drive() / "TEST.KMU") || fs::is_symlink(ed.drive() / "TEST.KMT"))
        << c.what;
    for (const std::string& name : before) {
      if (!fs::is_symlink(ed.drive() / name)) {
        EXPECT_EQ(ed.fileBytes(name), Bytes({'o', 'l', 'd'})) << c.what;
      }
    }
  }
  Scenario ed;
  ed.writeFile("TEST.KMT", "old");
  fs::create_hard_link(ed.drive() / "TEST.KMT", ed.drive() / "TEST.KMU");
  saveAs(ed, "test");
  EXPECT_TRUE(ed.alerts().empty()) << ed.statusMessage();
  EXPECT_EQ(ed.fileBytes("TEST.KMU"), fromDump(kDefaultCompiled));
  EXPECT_EQ(ed.fileBytes("TEST.KMT"), Bytes(kDefaultText.begin(), kDefaultText.end()));
}

// Once both files are in place the save is done, but a folder that cannot be
// flushed may still lose the renames in a crash: the editor says so, and
// shows the name as saved.
TEST(SaveFlow, AFolderThatCannotBeFlushedIsReportedAsSavedButNotFlushed) {
  Scenario ed;
  ed.writeFile("TEST.KMU", "old");
  ed.writeFile("TEST.KMT", "old");
  renameLog = RenameLog{.recording = true, .failFolderFlush = true};
  saveAs(ed, "test");
  renameLog = RenameLog{};
  EXPECT_EQ(ed.alerts(), std::vector<std::string>{"Disk I/O Error, Saved but not Flushed"});
  EXPECT_EQ(ed.statusMessage(), "Disk I/O Error, Saved but not Flushed");
  EXPECT_EQ(ed.fileBytes("TEST.KMU"), fromDump(kDefaultCompiled));
  EXPECT_EQ(ed.fileBytes("TEST.KMT"), Bytes(kDefaultText.begin(), kDefaultText.end()));
  EXPECT_EQ(filesOn(ed), (std::vector<std::string>{"TEST.KMT", "TEST.KMU"}));
  EXPECT_EQ(titleBarName(ed), "C:TEST.KMT     ");
}

// A process file-size limit that makes writes fail as on a full disk.
struct FileSizeLimit {
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, SIG_DFL);
  }
  rlimit saved;
};

TEST(SaveFlow, AFailingDiskLeavesTheOldFilesUntouched) {
  for (rlim_t limit : {rlim_t{20}, rlim_t{64}}) {  // the compiled file fails, then the text file
    Scenario ed;
    ed.writeFile("TEST.KMU", "old compiled");
    ed.writeFile("TEST.KMT", "old text");
    {
      FileSizeLimit full(limit);
      saveAs(ed, "test");
    }
    EXPECT_EQ(ed.statusMessage(), "Disk I/O Error, Abort Save") << limit;
    EXPECT_EQ(ed.fileBytes("TEST.KMU"),
              Bytes({'o', 'l', 'd', ' ', 'c', 'o', 'm', 'p', 'i', 'l', 'e', 'd'}));
    EXPECT_EQ(ed.fileBytes("TEST.KMT"), Bytes({'o', 'l', 'd', ' ', 't', 'e', 'x', 't'}));
    EXPECT_EQ(filesOn(ed), (std::vector<std::string>{"TEST.KMT", "TEST.KMU"})) << "no temporaries";
    closeBox(ed);
    EXPECT_EQ(offeredSaveName(ed), "") << "a failed save shows no name";
  }
}

// The same with the signal a write past the limit raises at its default
// action, which ends a program: the editor must not end by it.  In a child
// process, which reports what the user saw and what the files hold.
TEST(SaveFlow, ASavePastTheFileSizeLimitFailsAndTheEditorGoesOn) {
  int report[2];
  ASSERT_EQ(pipe(report), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(report[0]);
    signal(SIGXFSZ, SIG_DFL);
    std::string seen;
    {
      Scenario ed;
      ed.writeFile("TEST.KMU", "old compiled");
      ed.writeFile("TEST.KMT", "old text");
      rlimit limit{};
      getrlimit(RLIMIT_FSIZE, &limit);
      limit.rlim_cur = 20;
      setrlimit(RLIMIT_FSIZE, &limit);
      saveAs(ed, "test");
      Bytes compiled = ed.fileBytes("TEST.KMU"), text = ed.fileBytes("TEST.KMT");
      seen = ed.statusMessage() + "|" + std::string(compiled.begin(), compiled.end()) + "|" +
             std::string(text.begin(), text.end());
      for (const std::string& name : filesOn(ed)) seen += "|" + name;
      closeBox(ed).moveTo(58, 1);
      seen += "|" + ed.statusMessage();
    }
    [[maybe_unused]] ssize_t written = write(report[1], seen.data(), seen.size());
    _exit(0);
  }
  close(report[1]);
  std::string seen;
  char buffer[512];
  for (ssize_t count; (count = read(report[0], buffer, sizeof buffer)) > 0;)
    seen.append(buffer, static_cast<std::size_t>(count));
  close(report[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << (WIFSIGNALED(status) ? strsignal(WTERMSIG(status)) : "exit status") << " " << status;
  EXPECT_EQ(seen,
            "Disk I/O Error, Abort Save|old compiled|old text|TEST.KMT|TEST.KMU|"
            "Disk I/O or End of Menu Editing");
}

void addBigMenus(int menus, int keysPerOption) {
  for (int m = 0; m < menus; ++m) {
    char title[kTitleSize];
    std::snprintf(title, sizeof title, "Menu%d", m);
    appendNewMenu(menuData, title);
    PopupMenu* menu = menuData.menus.back().get();
    for (int o = 0; o < 20; ++o) {
      MenuOption* option =
          insertOption(menu, menu->options.empty() ? nullptr : menu->options[0].get(), true);
      std::snprintf(option->title, sizeof option->title, "Option%d", o);
      option->keys.assign(static_cast<std::size_t>(keysPerOption), -59);
    }
  }
}

TEST(SaveFlow, TooLargeDocumentsWriteNothing) {
  {
    Scenario ed;  // each menu under 4K, all of them over 64K: refused before the name
    ed.writeFile("TEST.KMU", "old");
    addBigMenus(25, 80);
    command(ed, kSaveRow);
    EXPECT_EQ(ed.alerts(), (std::vector<std::string>{"MENU DATA TOO LARGE (>64K), CANNOT SAVE",
                                                     "Disk I/O Error, Abort Save"}));
    EXPECT_EQ(ed.fileBytes("TEST.KMU"), Bytes({'o', 'l', 'd'}));
  }
  {
    Scenario ed;  // one menu over 4K
    ed.writeFile("TEST.KMU", "old");
    addBigMenus(1, 120);
    saveAs(ed, "test");
    EXPECT_TRUE(alerted(ed, "MENU DATA TOO LARGE (>4K), CANNOT SAVE"));
    EXPECT_EQ(ed.alerts().back(), "Disk I/O Error, Abort Save");
    EXPECT_EQ(ed.fileBytes("TEST.KMU"), Bytes({'o', 'l', 'd'}));
    EXPECT_EQ(filesOn(ed), (std::vector<std::string>{"TEST.KMU"}));
  }
}

// ---------------------------------------------------------------- load

Scenario& openSelector(Scenario& ed) {
  return command(ed, kLoadRow);
}

std::string shownFile(const Scenario& ed, int index) {
  return ed.textAt(64, 5 + index, 12);
}

TEST(LoadFlow, LoadsTheChosenFileAndSavesItBackUnchanged) {
  Scenario ed;
  Bytes text = fromDump(kWorkedExampleText);
  ed.writeFile("MENUS.KMT", std::string(text.begin(), text.end()));
  ed.writeFile("A.KMT", kDefaultText);
  openSelector(ed);
  EXPECT_EQ(ed.textAt(62, 4, 16), "\xD6\xC4\x18\xC4\xC4\xC4 C: \xC4\xC4\xC4\x19\xC4\xB7");
  EXPECT_EQ(ed.textAt(62, 5, 16), "\xBA        A.KMT \xBA");
  EXPECT_EQ(ed.textAt(62, 6, 16), "\xBA    MENUS.KMT \xBA");
  EXPECT_EQ(ed.textAt(62, 7, 16), "\xD3" + std::string(14, '\xC4') + "\xBD");
  ed.moveTo(66, 6);
  EXPECT_EQ(ed.statusMessage(), "L_Btn - Select Menu File");
  EXPECT_EQ(ed.statusDetail(), "MENUS.KMT");
  int bells = ed.bells();
  ed.click();
  EXPECT_EQ(ed.statusMessage(), "L_Btn/Loading, R_Btn/Abort");
  EXPECT_EQ(ed.bells(), bells + 1);
  ed.rightClick();
  EXPECT_EQ(ed.textAt(2, 6, 10), std::string(10, ' ')) << "a right click goes back to the list";
  EXPECT_EQ(ed.textAt(62, 6, 16), "\xBA    MENUS.KMT \xBA");
  ed.moveTo(66, 6).click().click();
  // The panels are painted afresh with the file's menus and macros.
  EXPECT_EQ(ed.textAt(2, 6, 10), "Edit      ");
  EXPECT_EQ(ed.textAt(2, 8, 10), std::string(10, ' '));
  EXPECT_EQ(ed.textAt(13, 18, 10), "Save      ") << "the fifth macro";
  EXPECT_EQ(ed.textAt(13, 20, 10), std::string(10, ' '));
  EXPECT_EQ(titleBarName(ed), "C:MENUS.KMT    ");
  EXPECT_EQ(ed.textAt(59, 3, 9), std::string(9, ' ')) << "the box closed";
  // The field starts with C:MENUS.KMT; Enter writes MENUS.KMU and MENUS.KMT.
  command(ed, kSaveRow).key(keys::Enter).click();
  EXPECT_EQ(ed.fileBytes("MENUS.KMU"), fromDump(kWorkedExampleCompiled));
  EXPECT_EQ(ed.fileBytes("MENUS.KMT"), text);
}

TEST(LoadFlow, ThePointerShowsAgainAfterAFileChosenStraightFromItsRow) {
  Scenario ed;
  ed.writeFile("MENUS.KMT", kDefaultText);
  openSelector(ed);
  EXPECT_TRUE(ed.pointerShown()) << "the pointer starts on the top row";
  ed.moveTo(66, 5).click().click();
  ASSERT_EQ(titleBarName(ed), "C:MENUS.KMT    ") << "loaded";
  ed.moveTo(30, 23);
  EXPECT_TRUE(ed.pointerShown());
}

TEST(LoadFlow, AFileThatCannotBeReadGivesTheDefaultDocument) {
  Scenario ed;
  ed.writeFile("GOOD.KMT", fromDump(kWorkedExampleText));
  ed.writeFile("BAD.KMT", " 5 10  1 4  X00 ");
  openSelector(ed).moveTo(66, 6).click().click();  // GOOD
  ASSERT_EQ(shownMenus(ed), kWorkedExampleMenus);
  openSelector(ed).moveTo(66, 5).click().click();  // BAD
  EXPECT_EQ(ed.alerts(), std::vector<std::string>{"Disk I/O Error - File (~.KMT) Error"});
  EXPECT_EQ(shownMenus(ed), std::vector<std::string>{});
  EXPECT_EQ(shownMacros(ed), kDefaultMacros);
  EXPECT_EQ(titleBarName(ed), "C:GOOD.KMT     ") << "the title bar keeps the last name drawn";
  EXPECT_EQ(ed.textAt(59, 3, 9), std::string(9, ' '));
  EXPECT_EQ(offeredSaveName(ed), "");
}

// A load that waits for ever would hang the whole test program; the alarm
// ends it instead, which counts as a failure.
struct HangWatchdog {
  HangWatchdog() { alarm(120); }
  ~HangWatchdog() { alarm(0); }
};

// A FIFO without a writer would hold Load's open for ever.  Anything but a
// regular file is refused with Load's message, also through a link: when it
// takes a listed file's place before the choice, and when it is named at
// start-up.
TEST(LoadFlow, AnythingButARegularFileIsRefusedWithoutWaiting) {
  HangWatchdog watchdog;
  constexpr const char* kCannotOpen = "Disk I/O Error ( Cannot Open ~.KMT File )";
  struct Case {
    const char* what;
    void (*make)(const fs::path& drive);  // puts it at A.KMT
  };
  const Case cases[] = {
      {"a FIFO", [](const fs::path& c) { mkfifo((c / "A.KMT").c_str(), 0644); }},
      {"a link to a FIFO",
       [](const fs::path& c) {
         mkfifo((c / "pipe").c_str(), 0644);
         fs::create_symlink(c / "pipe", c / "A.KMT");
       }},
      {"a link to a device",
       [](const fs::path& c) { fs::create_symlink("/dev/null", c / "A.KMT"); }},
      {"a folder", [](const fs::path& c) { fs::create_directory(c / "A.KMT"); }},
  };
  for (const Case& c : cases) {
    Scenario ed;
    ed.writeFile("A.KMT", kDefaultText);
    openSelector(ed);
    ASSERT_EQ(shownFile(ed, 0), "       A.KMT") << c.what;
    fs::remove(ed.drive() / "A.KMT");
    c.make(ed.drive());
    ed.moveTo(66, 5).click().click();
    EXPECT_EQ(ed.alerts(), std::vector<std::string>{kCannotOpen}) << c.what;
    EXPECT_EQ(shownMacros(ed), kDefaultMacros) << c.what;
    EXPECT_EQ(offeredSaveName(ed), "") << c.what;
  }
  for (const Case& c : cases) {
    Scenario ed([&c] {
      c.make(platform::driveDirectory(2));
      runEditor("A.KMT");
    });
    EXPECT_EQ(ed.alerts(), std::vector<std::string>{kCannotOpen}) << "at start-up: " << c.what;
    EXPECT_EQ(ed.statusMessage(), kCannotOpen) << "at start-up: " << c.what;
  }
}

TEST(LoadFlow, GlobalValuesTheEditorCannotEnterShowAsTheFileHasThem) {
  Scenario ed;
  ed.writeFile("ODD.KMT", " 0 10  0 4  X01 " + kDefaultText.substr(16));
  openSelector(ed).moveTo(66, 5).click().click();
  EXPECT_EQ(ed.textAt(67, 6, 10), "NO CHANGE ") << "Lt_Btn";
  EXPECT_EQ(ed.textAt(63, 20, 5), " NULL") << "X sensitivity";
  EXPECT_EQ(ed.textAt(73, 20, 5), "   10");
}

// A global sensitivity of 0 is what no driver can take: loaded, it shows as
// the file has it, but no save writes it until the panel gives it a value.
TEST(SaveFlow, AGlobalSensitivityOfZeroIsShownButNotSaved) {
  Scenario ed;
  ed.writeFile("ZERO.KMT", " 5 0 " + kDefaultText.substr(5));
  openSelector(ed).moveTo(66, 5).click().click();
  ASSERT_EQ(titleBarName(ed), "C:ZERO.KMT     ");
  EXPECT_EQ(ed.textAt(73, 20, 5), " NULL") << "Y sensitivity";
  command(ed, kSaveRow);  // refused before the name is asked for
  EXPECT_EQ(ed.alerts(), (std::vector<std::string>{"Y_SEN TOO SMALL (MIN=1), CANNOT SAVE",
                                                   "Disk I/O Error, Abort Save"}));
  EXPECT_EQ(filesOn(ed), std::vector<std::string>{"ZERO.KMT"});
  closeBox(ed);
  ed.clickAt(75, 20).type("10").key(keys::Enter);
  EXPECT_EQ(ed.textAt(73, 20, 5), "   10");
  saveAs(ed, "saved");
  EXPECT_EQ(ed.fileBytes("SAVED.KMT"), Bytes(kDefaultText.begin(), kDefaultText.end()));
  EXPECT_EQ(ed.fileBytes("SAVED.KMU"), fromDump(kDefaultCompiled));
}

TEST(LoadFlow, ElevenFilesScrollOneAtATime) {
  Scenario ed;
  for (int i = 11; i >= 1; --i) {
    char name[16];
    std::snprintf(name, sizeof name, "F%02d.KMT", i);
    ed.writeFile(name, kDefaultText);
  }
  const std::string under = ed.textAt(68, 5, 10);
  openSelector(ed);
  EXPECT_EQ(shownFile(ed, 0), "     F01.KMT");
  EXPECT_EQ(shownFile(ed, 9), "     F10.KMT");
  ed.clickAt(64, 4);
  EXPECT_EQ(shownFile(ed, 0), "     F02.KMT");
  EXPECT_EQ(shownFile(ed, 9), "     F11.KMT");
  int bells = ed.bells();
  ed.clickAt(64, 4);
  EXPECT_EQ(ed.statusMessage(), "No More File");
  EXPECT_EQ(ed.bells(), bells + 1);
  EXPECT_EQ(shownFile(ed, 0), "     F02.KMT");
  ed.clickAt(75, 4);
  EXPECT_EQ(shownFile(ed, 0), "     F01.KMT");
  ed.moveTo(70, 4).clickAt(75, 4);
  EXPECT_EQ(ed.statusMessage(), "No More File");
  ed.moveTo(66, 20);
  EXPECT_EQ(ed.pointerRow(), 14);
  ed.rightClick();
  EXPECT_EQ(ed.textAt(68, 5, 10), under) << "the screen under it is back";
  EXPECT_EQ(titleBarName(ed), std::string(15, ' ')) << "nothing loaded";
}

// More names than a signed 16-bit count holds: every one of them is listed,
// and the up arrow scrolls until the last is on the bottom row.
TEST(LoadFlow, AFolderOfFortyThousandFilesScrollsToItsLastName) {
  constexpr int kFiles = 40000, kRows = 10;
  Scenario ed;
  for (int i = 0; i < kFiles - 1; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "F%05d.KMT", i);
    int descriptor = open((ed.drive() / name).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(descriptor, 0) << name;
    close(descriptor);
  }
  ed.writeFile("F39999.KMT", kDefaultText);
  openSelector(ed).moveTo(64, 4);
  EXPECT_EQ(shownFile(ed, 0), "  F00000.KMT");
  for (int scrolled = 0; scrolled < kFiles - kRows; ++scrolled) ed.click();
  EXPECT_EQ(shownFile(ed, 0), "  F39990.KMT");
  EXPECT_EQ(shownFile(ed, kRows - 1), "  F39999.KMT");
  int bells = ed.bells();
  ed.click();
  EXPECT_EQ(ed.statusMessage(), "No More File");
  EXPECT_EQ(ed.bells(), bells + 1);
  EXPECT_EQ(shownFile(ed, kRows - 1), "  F39999.KMT");
  ed.moveTo(66, 5 + kRows - 1);
  EXPECT_EQ(ed.statusDetail(), "F39999.KMT");
  ed.click().click();
  EXPECT_EQ(ed.alerts(), std::vector<std::string>{}) << "loaded";
  EXPECT_EQ(titleBarName(ed), "C:F39999.KMT   ");
}

TEST(LoadFlow, TenFilesOrFewerDoNotScroll) {
  Scenario ed;
  ed.writeFile("ONE.KMT", kDefaultText);
  ed.writeFile("TWO.KMT", kDefaultText);
  openSelector(ed);
  int bells = ed.bells();
  ed.moveTo(64, 4);
  EXPECT_EQ(ed.statusMessage(), "Scrolling File List");
  ed.click();
  EXPECT_EQ(ed.statusMessage(), "Scrolling File List");
  EXPECT_EQ(ed.bells(), bells);
  EXPECT_EQ(shownFile(ed, 0), "     ONE.KMT");
  ed.moveTo(66, 9);
  EXPECT_EQ(ed.pointerRow(), 6);
}

// Load lists the names a DOS search can find: at most eight letters before
// the extension, whatever else the drive's folder holds.
TEST(LoadFlow, ANineLetterBaseNameIsNotListed) {
  struct Case {
    const char* what;
    std::vector<std::string> files;
    std::vector<std::string> listed;
  };
  const Case cases[] = {
      {"beside an eight-letter name", {"ABCDEFGH.KMT", "ABCDEFGHI.KMT"}, {"ABCDEFGH.KMT"}},
      {"alone, in small letters", {"abcdefghi.kmt"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scenario ed;
    for (const std::string& name : c.files) ed.writeFile(name, kDefaultText);
    openSelector(ed);
    int row = 0;
    for (const std::string& name : c.listed)
      EXPECT_EQ(shownFile(ed, row++), std::string(12 - name.size(), ' ') + name);
    EXPECT_EQ(ed.textAt(62, 5 + row, 16), "\xD3" + std::string(14, '\xC4') + "\xBD")
        << "the list ends";
    if (c.listed.empty()) {
      EXPECT_EQ(ed.alerts(), (std::vector<std::string>{"Menu Data File (~.KMT) not Exist"}));
    }
  }
}

TEST(LoadFlow, EmptyDriveOpensAnEmptyListOnTheTopRow) {
  Scenario ed;
  openSelector(ed);
  EXPECT_EQ(ed.alerts(), (std::vector<std::string>{"Menu Data File (~.KMT) not Exist"}));
  EXPECT_EQ(ed.textAt(62, 5, 16), "\xD3" + std::string(14, '\xC4') + "\xBD");
  ed.moveTo(66, 10);
  EXPECT_EQ(ed.pointerRow(), 4);
  ed.rightClick();
  EXPECT_EQ(ed.textAt(59, 3, 9), "\xBA Load  \xBA") << "the box stays open";
}

TEST(LoadFlow, DriveBox) {
  Scenario ed(ScenarioOptions{.extraDrives = "D"});
  ed.writeFile("ONC.KMT", kDefaultText);
  ed.writeFile("OND.KMT", kDefaultText, 'D');
  openSelector(ed).moveTo(69, 4);
  EXPECT_EQ(ed.statusMessage(), "Change Device");
  ed.click();
  EXPECT_EQ(ed.textAt(71, 4, 6), "\xD6\xC4\xC4\xC4\xC4\xB7");
  EXPECT_EQ(ed.textAt(71, 5, 6), "\xBA A: \xBA");
  EXPECT_EQ(ed.textAt(71, 10, 6), "\xBA F: \xBA");
  EXPECT_EQ(ed.textAt(71, 11, 6), "\xD3\xC4\xC4\xC4\xC4\xBD");
  ed.moveTo(73, 8);
  EXPECT_EQ(ed.statusMessage(), "Device D:");
  ed.rightClick();
  EXPECT_EQ(ed.textAt(71, 5, 6), "C.KMT ") << "the box is gone";
  EXPECT_EQ(shownFile(ed, 0), "     ONC.KMT");
  // A right click keeps the drive: Load opened again searches C:.
  closeBox(ed.rightClick());
  openSelector(ed);
  EXPECT_EQ(ed.textAt(69, 4, 1), "C") << "a right click keeps the drive";
  EXPECT_EQ(shownFile(ed, 0), "     ONC.KMT");
  // The drive already current: the box closes without a rescan.
  ed.clickAt(69, 4).moveTo(73, 7).click();
  EXPECT_EQ(ed.textAt(69, 4, 1), "C");
  EXPECT_EQ(ed.alerts().size(), 0u);
  // Drive D: its files are listed, and it stays current after the load.
  ed.clickAt(69, 4).moveTo(73, 8).click();
  EXPECT_EQ(ed.textAt(69, 4, 1), "D");
  EXPECT_EQ(shownFile(ed, 0), "     OND.KMT");
  ed.moveTo(66, 5).click().click();
  EXPECT_EQ(titleBarName(ed), "D:OND.KMT      ");
  EXPECT_EQ(driveLoadSearches(ed), 'D');
}

TEST(LoadFlow, ADriveWithoutFilesAbandonsTheLoad) {
  Scenario ed(ScenarioOptions{.extraDrives = "E"});
  ed.writeFile("ONC.KMT", kDefaultText);
  const std::string under = ed.textAt(68, 4, 10);
  for (int row : {9 /* E: no files */, 10 /* F: no directory */}) {
    openSelector(ed).clickAt(69, 4).moveTo(73, row).click();
    EXPECT_EQ(ed.statusMessage(), row == 9 ? "Menu Data File (~.KMT) not Exist" : "Disk F: Error");
    EXPECT_EQ(platform::dosGetDrive(), 2) << "later saves go to the drive shown";
    EXPECT_EQ(ed.textAt(68, 4, 10), under) << "the window closed";
    EXPECT_EQ(ed.textAt(59, 3, 9), "\xBA Load  \xBA") << "the box stays open";
    closeBox(ed);
    EXPECT_EQ(driveLoadSearches(ed), 'C') << row;
  }
  saveAs(ed, "here");
  EXPECT_TRUE(ed.fileExists("HERE.KMU", 'C'));
}

// On a case-sensitive file system several host names can spell one DOS name:
// it is listed once, and loading and saving take the host file spelt in
// capitals, else the first spelling in byte order.
TEST(LoadFlow, CaseTwinsAreListedOnceAndOneOfThemIsOpened) {
  Scenario ed;
  const std::string worked = [] {
    Bytes text = fromDump(kWorkedExampleText);
    return std::string(text.begin(), text.end());
  }();
  ed.writeFile("ab.kmt", kDefaultText);
  ed.writeFile("AB.KMT", worked);
  ed.writeFile("cD.KMT", kDefaultText);
  ed.writeFile("Cd.kmt", worked);
  openSelector(ed);
  EXPECT_EQ(shownFile(ed, 0), "      AB.KMT");
  EXPECT_EQ(shownFile(ed, 1), "      CD.KMT");
  EXPECT_EQ(ed.textAt(62, 7, 16), "\xD3" + std::string(14, '\xC4') + "\xBD");
  ed.moveTo(66, 5).click().click();
  EXPECT_EQ(shownMenus(ed), kWorkedExampleMenus) << "AB.KMT, spelt in capitals";
  openSelector(ed).moveTo(66, 6).click().click();
  EXPECT_EQ(shownMenus(ed), kWorkedExampleMenus) << "Cd.kmt, the first spelling in byte order";
  menuData.mouseState.xSensitivity = 7;
  saveAs(ed, "ab");
  EXPECT_NE(ed.fileBytes("AB.KMT"), Bytes(worked.begin(), worked.end())) << "AB.KMT saved";
  EXPECT_EQ(ed.fileBytes("ab.kmt"), Bytes(kDefaultText.begin(), kDefaultText.end()));
}

// A drive whose folder went away while it was current fails as a drive
// change does: before the save's question, and before the search of Load.
TEST(FileMenu, ACurrentDriveWhoseFolderIsGoneIsRefusedAsADriveChange) {
  Scenario ed;
  fs::remove_all(ed.drive());
  command(ed, kSaveRow).type("test").key(keys::Enter);
  EXPECT_EQ(ed.alerts(),
            (std::vector<std::string>{"Change Disk Error", "Disk I/O Error, Abort Save"}));
  openSelector(closeBox(ed));
  EXPECT_EQ(ed.alerts().back(), "Disk C: Error");
  EXPECT_EQ(ed.textAt(62, 5, 16), "\xD3" + std::string(14, '\xC4') + "\xBD") << "an empty list";
  ed.rightClick();
  closeBox(ed);
  fs::create_directory(ed.drive());
  saveAs(ed, "test");
  EXPECT_EQ(filesOn(ed), (std::vector<std::string>{"TEST.KMT", "TEST.KMU"}));
}

// ---------------------------------------------------------------- abort, quit

TEST(FileMenu, AbortAsksWithTheBellAndResetsTheDocument) {
  Scenario ed;
  Bytes text = fromDump(kWorkedExampleText);
  ed.writeFile("MENUS.KMT", std::string(text.begin(), text.end()));
  openSelector(ed).moveTo(66, 5).click().click();
  ASSERT_EQ(shownMenus(ed), kWorkedExampleMenus);
  int bells = ed.bells();
  command(ed, kAbortRow);
  EXPECT_EQ(ed.statusMessage(), "Are You Sure ? (L_Btn/YES)");
  EXPECT_EQ(ed.bells(), bells + 1);
  ed.rightClick();
  EXPECT_EQ(ed.textAt(59, 5, 9), "\xBA Abort \xBA") << "back in the box";
  closeBox(ed);
  EXPECT_EQ(shownMenus(ed), kWorkedExampleMenus) << "declined: the document stays";
  EXPECT_EQ(offeredSaveName(ed), "C:MENUS.KMT");
  command(ed, kAbortRow).click();
  EXPECT_EQ(ed.textAt(59, 5, 9), std::string(9, ' ')) << "the box closed";
  EXPECT_EQ(shownMenus(ed), std::vector<std::string>{}) << "the panels painted afresh";
  EXPECT_EQ(titleBarName(ed), "C:MENUS.KMT    ") << "not redrawn by the reset";
  // The next save offers an empty name and draws the new one over the old.
  EXPECT_EQ(offeredSaveName(ed), "");
  saveAs(ed, "ab");
  EXPECT_EQ(titleBarName(ed), "C:AB.KMT       ");
}

TEST(FileMenu, QuitAsksOnceAndEnds) {
  Scenario ed;
  menuData.mouseState.xSensitivity = 9;  // unsaved changes do not matter
  int bells = ed.bells();
  command(ed, kQuitRow);
  EXPECT_EQ(ed.statusMessage(), "Are You Sure ? ( L_Btn/Yes )");
  EXPECT_EQ(ed.bells(), bells);
  ed.rightClick();
  EXPECT_FALSE(ed.ended());
  ed.clickAt(61, kQuitRow).click();
  EXPECT_TRUE(ed.ended());
}

// A question answered "no" is over: the status line goes back to what a
// click there would do, and does not go on asking.
TEST(FileMenu, ADeclinedQuestionLeavesTheStatusLine) {
  Scenario ed;
  ed.writeFile("A.KMT", kDefaultText);
  ed.clickAt(57, 1);
  ed.clickAt(61, 5);
  ASSERT_EQ(ed.statusMessage(), "Are You Sure ? (L_Btn/YES)");
  ed.rightClick();
  EXPECT_EQ(ed.statusMessage(), "Abort Current Menu Data");
  ed.clickAt(61, 6);
  ASSERT_EQ(ed.statusMessage(), "Are You Sure ? ( L_Btn/Yes )");
  ed.rightClick();
  EXPECT_EQ(ed.statusMessage(), "Exit Menu Editor");
  ASSERT_FALSE(ed.ended());
  ed.clickAt(61, 3).moveTo(66, 5).click();
  ASSERT_EQ(ed.statusMessage(), "L_Btn/Loading, R_Btn/Abort");
  ed.rightClick();
  EXPECT_EQ(ed.statusMessage(), "L_Btn - Select Menu File");
  EXPECT_EQ(ed.statusDetail(), "A.KMT");
  EXPECT_EQ(titleBarName(ed), std::string(15, ' ')) << "nothing loaded";
}

// The pointer is hidden in the file menu, where the highlight shows where it
// is; after a save or a load that came back, its row is lit again while the
// command's last message stays readable.
TEST(FileMenu, AfterACommandTheBoxStillShowsWhereThePointerIs) {
  Scenario ed;
  ed.clickAt(57, 1).clickAt(61, 4).type("abcdefghi").key(keys::Enter);
  ASSERT_EQ(ed.statusMessage(), "Disk I/O Error, Abort Save");
  EXPECT_EQ(ed.attrAt(61, 4), ed.attrAt(60, 4) ^ 0x77);
  EXPECT_EQ(ed.attrAt(65, 4), ed.attrAt(60, 4) ^ 0x77);
  EXPECT_EQ(ed.attrAt(66, 4), ed.attrAt(60, 4));
  ed.clickAt(61, 3);  // the selector, left with a right click
  ed.rightClick();
  EXPECT_EQ(ed.attrAt(61, 3), ed.attrAt(60, 3) ^ 0x77);
  EXPECT_EQ(ed.attrAt(61, 4), ed.attrAt(60, 4)) << "only one row lit";
  ed.moveTo(64, 5);
  EXPECT_EQ(ed.statusMessage(), "Abort Current Menu Data");
  EXPECT_EQ(ed.attrAt(61, 3), ed.attrAt(60, 3));
  EXPECT_EQ(ed.attrAt(61, 5), ed.attrAt(60, 5) ^ 0x77);
}

// Each alert is a pause: macros that pass the compiled limit by some hundred
// keys must not keep the editor beeping for every key it refuses.
TEST(SaveFlow, AnOversizedSaveAlertsOnceForTheSize) {
  Scenario ed;
  for (int m = 0; m < 4; ++m) {
    macroAt(menuData, m)->keys.assign(1100, 'a');
  }
  ed.clickAt(57, 1).clickAt(61, 4).type("big").key(keys::Enter).click();
  EXPECT_EQ(ed.alerts(), (std::vector<std::string>{"MENU DATA TOO LARGE (>4K), CANNOT SAVE",
                                                   "Disk I/O Error, Abort Save"}));
  EXPECT_EQ(ed.statusMessage(), "Disk I/O Error, Abort Save");
  EXPECT_FALSE(ed.fileExists("BIG.KMU"));
  EXPECT_FALSE(ed.fileExists("BIG.KMT"));
}

// Scrolling redraws the rows under a file row's highlight, which must not
// stay behind inverted on a row the pointer left.
TEST(LoadFlow, ScrollingLeavesNoFileRowInverted) {
  Scenario ed;
  for (int i = 1; i <= 11; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "F%02d.KMT", i);
    ed.writeFile(name, kDefaultText);
  }
  constexpr std::uint8_t kCommandBox = 0x0C;
  ed.clickAt(57, 1).clickAt(61, 3);
  ed.moveTo(64, 6).moveTo(64, 4).click();  // from a file row straight to the up arrow
  ASSERT_EQ(ed.textAt(64, 5, 12), "     F02.KMT");
  ed.moveTo(64, 8);
  for (int row = 5; row <= 14; ++row) {
    std::uint8_t expected = row == 8 ? kCommandBox ^ 0x77 : kCommandBox;
    EXPECT_EQ(ed.attrAt(70, row), expected) << "row " << row;
  }
}

// The drive box opened straight from a lit file row covers part of that row;
// neither the box nor the row may keep a stray inversion.
TEST(LoadFlow, TheDriveBoxOverALitFileRowLeavesNoInversion) {
  Scenario ed;
  ed.writeFile("A.KMT", kDefaultText);
  ed.writeFile("B.KMT", kDefaultText);
  constexpr std::uint8_t kCommandBox = 0x0C, kDialog = 0x0D;
  ed.clickAt(57, 1).clickAt(61, 3);
  ed.moveTo(66, 6).moveTo(69, 4).click();  // from the lit row B straight to the drive
  ed.moveTo(73, 7);                        // Device C:
  EXPECT_EQ(ed.attrAt(73, 7), kDialog ^ 0x77);
  EXPECT_EQ(ed.attrAt(72, 6), kDialog) << "the box over the lit row";
  EXPECT_EQ(ed.attrAt(74, 6), kDialog);
  ed.rightClick();
  for (int column = 64; column <= 75; ++column) {
    EXPECT_EQ(ed.attrAt(column, 6), kCommandBox) << "column " << column;
  }
}

}  // namespace
