/*
 * Tests reading an uninstall log and turning it into a removal plan. ReadUninstallEntries parses
 * the INI-like log into TUninstallEntries, BuildRemovalPlan takes the installation folder from the
 * log's own path, checks every path against it and against the Safety folders, and orders the
 * steps, and KeepUnwrittenRegistry then moves registry steps outside the recorded keys into Kept.
 * StepLines and KeptLines flatten a plan into strings, so one assertion compares a whole plan in
 * order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text_printer.h"
#include "uninstall/ini_lines.h"
#include "uninstall/log_reader.h"
#include "postinstall/path_rules.h"
#include "uninstall/removal_plan.h"

namespace {

const char kPrograms[] = "C:\\Users\\u\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs";

// Static and filled on the first call only, the Count check keeping later calls from adding
// duplicates; Protected holds folders no log may touch, and ProgramsFolders the folder groups must
// lie in.
TSafetyFolders& Safety() {
  static TSafetyFolders safety;
  if (safety.ProgramsFolders.Count() == 0) {
    for (const char* folder : {"C:\\WINDOWS", "C:\\WINDOWS\\system32", "C:\\Program Files",
                               "C:\\Program Files\\Common Files", "C:\\Users\\u\\Desktop", kPrograms})
      safety.Protected.Add(folder);
    safety.ProgramsFolders.Add(kPrograms);
  }
  return safety;
}

// Only the three roots these tests use get a name.
std::string RootName(RegistryRoot root) {
  switch (root) {
    case RootLocalMachine: return "HKLM";
    case RootCurrentUser: return "HKCU";
    case RootClassesRoot: return "HKCR";
    default: return "other";
  }
}

// One line per step, "what path", in the plan's order.
std::vector<std::string> StepLines(const TRemovalPlan& plan) {
  // Indexed by step.Kind, so the names follow the kinds' values in order.
  static const char* const kKinds[] = {"shortcut", "new",  "group", "value",
                                       "key",      "entry", "log",   "folder"};
  std::vector<std::string> lines;
  for (i32 i = 0; i < plan.Steps.Count(); i++) {
    const RemovalStep& step = plan.Steps[i];
    std::string line = std::string(kKinds[step.Kind]) + " ";
    // The value, key and uninstall-entry kinds print a root and key instead of a path, and a value
    // step also prints its value name.
    if (step.Kind >= StepDeleteValue && step.Kind <= StepDeleteUninstallKey) {
      line += RootName(step.Root) + "|" + step.Key.c_str();
      if (step.Kind == StepDeleteValue) line += std::string("|") + step.ValueName.c_str();
    } else {
      line += step.Path.c_str();
    }
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> KeptLines(const TRemovalPlan& plan) {
  // Indexed by each kept item's Reason, in the same way.
  static const char* const kReasons[] = {"existed", "replaced", "unknown", "outside", "bad-key", "not-written"};
  std::vector<std::string> lines;
  for (i32 i = 0; i < plan.Kept.Count(); i++)
    lines.push_back(std::string(kReasons[plan.Kept[i].Reason]) + " " + plan.Kept[i].What.c_str());
  return lines;
}

// The default log path makes C:\\App the installation folder.
void Plan(const std::string& log, TRemovalPlan& plan, const char* logPath = "C:\\App\\!sfxunst.ini") {
  TUninstallEntries entries;
  ReadUninstallEntries(log.data(), (i32)log.size(), entries);
  BuildRemovalPlan(entries, logPath, Safety(), plan);
}

// The Name line gives the plan's ProductName.
const std::string kHeader = "[Installation]\r\nDate=2026-12-13\r\nName=Demo\r\n\r\n";

TEST(UninstallPlan, RemovesWhatTheInstallationCreatedInOrder) {
  std::string group = std::string(kPrograms) + "\\Demo";
  // A path may hold "=": "a=b.txt=<new>" keeps "a=b.txt" as the path.
  std::string log = kHeader +
                    "[Files]\r\n"
                    "C:\\App\\readme.txt=<new>\r\n"
                    "C:\\App\\bin=<new>\r\n"
                    "C:\\App\\bin\\tool.exe=<new>\r\n"
                    "C:\\App\\shared.dll=<overwrite>\r\n"
                    "C:\\App\\config.ini=<exists>\r\n"
                    "C:\\App\\bin\\data=<new>\r\n"
                    "C:\\App\\bin\\data\\a=b.txt=<new>\r\n"
                    "C:\\App\\uninstall.exe=<new>\r\n" +
                    group + "=<new>\r\n\r\n"
                    "[Group]\r\nName=" + group + "\\\r\nLink 1=" + group + "\\Tool.lnk\r\n\r\n"
                    "[Uninstall]\r\nKey=Demo\r\n\r\n"
                    "[Registry]\r\n"
                    "0=HKEY_LOCAL_MACHINE\\Software\\Vendor\\Demo\\Path\r\n"
                    "2=HKEY_CURRENT_USER\\Software\\Vendor\\Demo\\Settings\\\r\n"
                    "3=HKEY_LOCAL_MACHINE\\Software\\Vendor\\Demo\\Count\r\n";
  TRemovalPlan plan;
  Plan(log, plan);
  // <overwrite> and <exists> files are kept as "replaced" and "existed"; only <new> ones are
  // removed.
  ASSERT_EQ(plan.Verdict, PlanReady);
  EXPECT_EQ(plan.ProductName, "Demo");
  // Deepest first: everything below a folder goes before the folder; the group
  // folder lies deepest of all here. The uninstaller's own file is in the list
  // like any other: the program takes care of it.
  EXPECT_EQ(StepLines(plan), (std::vector<std::string>{
                                 "shortcut " + group + "\\Tool.lnk",
                                 "new " + group,
                                 "new C:\\App\\bin\\data\\a=b.txt",
                                 "new C:\\App\\bin\\tool.exe",
                                 "new C:\\App\\bin\\data",
                                 "new C:\\App\\readme.txt",
                                 "new C:\\App\\bin",
                                 "new C:\\App\\uninstall.exe",
                                 "value HKLM|Software\\Vendor\\Demo|Path",
                                 "value HKLM|Software\\Vendor\\Demo|Count",
                                 "key HKCU|Software\\Vendor\\Demo\\Settings",
                                 "key HKLM|Software\\Vendor\\Demo",
                                 "entry HKLM|Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Demo",
                                 "log C:\\App\\!sfxunst.ini",
                                 "folder C:\\App",
                             }));
  EXPECT_EQ(KeptLines(plan), (std::vector<std::string>{"replaced C:\\App\\shared.dll", "existed C:\\App\\config.ini"}));
  // Every logged path below the installation folder may have a backup left
  // by a run cut short; the group's paths and unknown marks do not.
  std::vector<std::string> backups;
  // Backups follow the log's order and include the kept files.
  for (i32 i = 0; i < plan.Backups.Count(); i++) backups.push_back(plan.Backups[i].c_str());
  EXPECT_EQ(backups, (std::vector<std::string>{"C:\\App\\readme.txt", "C:\\App\\bin", "C:\\App\\bin\\tool.exe",
                                               "C:\\App\\shared.dll", "C:\\App\\config.ini", "C:\\App\\bin\\data",
                                               "C:\\App\\bin\\data\\a=b.txt", "C:\\App\\uninstall.exe"}));
}

// Both folders are <new>; the group, one level deeper, goes first, and naming it again in [Group]
// adds no second step.
TEST(UninstallPlan, NestedGroupFoldersGoDeepestFirstAndOnce) {
  std::string vendor = std::string(kPrograms) + "\\Vendor";
  std::string group = vendor + "\\Demo";
  TRemovalPlan plan;
  Plan(kHeader + "[Files]\r\n" + vendor + "=<new>\r\n" + group + "=<new>\r\n[Group]\r\nName=" + group +
           "\\\r\nLink 1=" + group + "\\A.lnk\r\n",
       plan);
  ASSERT_EQ(plan.Verdict, PlanReady);
  std::vector<std::string> lines = StepLines(plan);
  EXPECT_EQ(lines, (std::vector<std::string>{"shortcut " + group + "\\A.lnk", "new " + group, "new " + vendor,
                                             "log C:\\App\\!sfxunst.ini", "folder C:\\App"}));
}

// A group named only in [Group] gets a "group" step of its own at the front.
TEST(UninstallPlan, GroupFolderWithoutFilesEntryIsRemovedOnceEmpty) {
  std::string group = std::string(kPrograms) + "\\Demo";
  TRemovalPlan plan;
  Plan(kHeader + "[Group]\r\nName=" + group + "\r\n", plan);
  EXPECT_EQ(StepLines(plan)[0], "group " + group);
  // An existing group folder stays.
  Plan(kHeader + "[Files]\r\n" + group + "=<exists>\r\n[Group]\r\nName=" + group + "\r\n", plan);
  EXPECT_EQ(StepLines(plan)[0], "log C:\\App\\!sfxunst.ini");
  // A group without a name of its own is the Programs folder: its links go, it stays.
  Plan(kHeader + "[Group]\r\nName=" + kPrograms + "\\\r\nLink 1=" + kPrograms + "\\A.lnk\r\n", plan);
  ASSERT_EQ(plan.Verdict, PlanReady);
  EXPECT_EQ(StepLines(plan)[0], std::string("shortcut ") + kPrograms + "\\A.lnk");
  EXPECT_EQ(StepLines(plan)[1], "log C:\\App\\!sfxunst.ini");
}

// Paths outside the installation folder and the group are never touched,
// whatever their mark; the rest of the log is still removed.
TEST(UninstallPlan, PathsOutsideAreKept) {
  // Each path is tried alone; they cover "..", a folder name as a mere prefix, shares, relative
  // and rootless paths, a stream suffix, "." and empty parts, a device name, another drive and
  // protected folders.
  const char* outside[] = {
      "C:\\Other\\x.dll",  "C:\\App\\..\\evil.txt", "C:\\App\\sub\\..\\..\\x", "C:\\AppX\\y",
      "C:\\App2",          "\\\\server\\share\\x",  "x.txt",                   "\\App\\x.txt",
      "C:\\App\\a.txt:ads", "C:\\App\\. .\\x",      "C:\\App\\\\x",            "C:\\App\\.\\x",
      "C:\\App\\nul",      "D:\\App\\x.txt",        "C:App\\x",                "C:\\WINDOWS\\system32\\x.dll",
      "C:\\Program Files\\x.exe",
  };
  for (const char* path : outside) {
    TRemovalPlan plan;
    Plan(kHeader + "[Files]\r\n" + path + "=<new>\r\nC:\\App\\in.txt=<new>\r\n", plan);
    ASSERT_EQ(plan.Verdict, PlanReady) << path;
    EXPECT_EQ(StepLines(plan),
              (std::vector<std::string>{"new C:\\App\\in.txt", "log C:\\App\\!sfxunst.ini", "folder C:\\App"}))
        << path;
    // Each is kept as "outside", while the file inside the folder is still removed.
    EXPECT_EQ(KeptLines(plan), (std::vector<std::string>{std::string("outside ") + path})) << path;
  }
}

TEST(UninstallPlan, ShortcutsAndGroupsOutsideTheStartMenuAreKept) {
  TRemovalPlan plan;
  // A group that is no folder of the start menu: neither it nor its links go.
  Plan(kHeader + "[Group]\r\nName=C:\\Users\\u\\Documents\\\r\nLink 1=C:\\Users\\u\\Documents\\a.doc\r\n", plan);
  ASSERT_EQ(plan.Verdict, PlanReady);
  // Only the log and folder steps are left; the link is kept before the group.
  EXPECT_EQ(StepLines(plan).size(), 2u);
  EXPECT_EQ(KeptLines(plan), (std::vector<std::string>{"outside C:\\Users\\u\\Documents\\a.doc",
                                                       "outside C:\\Users\\u\\Documents\\"}));
  // A link outside a good group.
  std::string group = std::string(kPrograms) + "\\Demo";
  // One link lies outside the group, the other leaves it through "..".
  Plan(kHeader + "[Group]\r\nName=" + group + "\r\nLink 1=C:\\App\\x.lnk\r\nLink 2=" + group + "\\..\\x.lnk\r\n",
       plan);
  EXPECT_EQ(KeptLines(plan),
            (std::vector<std::string>{"outside C:\\App\\x.lnk", "outside " + group + "\\..\\x.lnk"}));
}

// A log that names a drive root or a protected folder was not written by an
// installation: nothing of it is removed.
TEST(UninstallPlan, HostileLogsAreRefusedWhole) {
  // A log in a drive root, a share root or a protected folder, or one with no folder, is refused,
  // as is any file, group or link naming such a folder; RefusedPath keeps the path's own case and
  // slashes.
  struct Case {
    const char* logPath;
    std::string body;
    const char* refused;
  } cases[] = {
      {"C:\\!sfxunst.ini", "", "C:\\"},
      {"C:\\WINDOWS\\!sfxunst.ini", "", "C:\\WINDOWS"},
      {"c:\\program files\\!sfxunst.ini", "", "c:\\program files"},
      {"C:\\Users\\u\\Desktop\\!sfxunst.ini", "", "C:\\Users\\u\\Desktop"},
      {"\\\\srv\\share\\!sfxunst.ini", "", "\\\\srv\\share"},
      {"!sfxunst.ini", "", ""},
      {"C:\\App\\!sfxunst.ini", "[Files]\r\nC:\\=<new>\r\n", "C:\\"},
      {"C:\\App\\!sfxunst.ini", "[Files]\r\nD:=<new>\r\n", "D:"},
      {"C:\\App\\!sfxunst.ini", "[Files]\r\nC:\\Windows\\=<new>\r\n", "C:\\Windows\\"},
      {"C:\\App\\!sfxunst.ini", "[Files]\r\nC:/Program Files=<new>\r\n", "C:/Program Files"},
      {"C:\\App\\!sfxunst.ini", "[Group]\r\nName=C:\\WINDOWS\r\n", "C:\\WINDOWS"},
      {"C:\\App\\!sfxunst.ini", "[Group]\r\nLink 1=C:\\Program Files\r\n", "C:\\Program Files"},
  };
  for (const Case& c : cases) {
    TRemovalPlan plan;
    Plan(kHeader + c.body + "[Files]\r\nC:\\App\\in.txt=<new>\r\n", plan, c.logPath);
    EXPECT_EQ(plan.Verdict, PlanRefused) << c.logPath << " " << c.body;
    EXPECT_EQ(plan.RefusedPath, c.refused) << c.logPath << " " << c.body;
    // Even the plain C:\\App\\in.txt entry gets no step.
    EXPECT_EQ(plan.Steps.Count(), 0) << c.logPath << " " << c.body;
  }
}

TEST(UninstallPlan, TextsWithoutLogSectionsAreNoLog) {
  // "Files]" lacks its opening bracket and [Other] is no known section, so neither counts as a
  // log.
  for (const char* text : {"", "hello\r\n", "[Other]\r\nC:\\App\\x=<new>\r\n", "Files]\r\n"}) {
    TRemovalPlan plan;
    Plan(text, plan);
    EXPECT_EQ(plan.Verdict, PlanNotALog) << text;
    EXPECT_EQ(plan.Steps.Count(), 0) << text;
  }
}

TEST(UninstallPlan, ReadsTheLogLeniently) {
  // Letter case of sections, keys and marks; LF endings; spaces around "=";
  // unknown sections and marks; a "Files" path holding "=".
  std::string log =
      "[installation]\nname = Demo\n[FILES]\nC:\\App\\x=1.txt = <NEW>\nC:\\App\\odd.txt=<moved>\n"
      "C:\\App\\sub\\=<new>\n[Extra]\nC:\\App\\extra.txt=<new>\n[group]\nlink 1=C:\\x.lnk\nLinked=1\n"
      "[uninstall]\nkey=Demo App\n";
  TUninstallEntries entries;
  ReadUninstallEntries(log.data(), (i32)log.size(), entries);
  EXPECT_TRUE(entries.KnownSectionSeen);
  EXPECT_EQ(entries.ProductName, "Demo");
  // The [Extra] entry is skipped, so three files remain, and the unknown mark <moved> reads as
  // MarkUnknown.
  ASSERT_EQ(entries.Files.Count(), 3);
  EXPECT_EQ(entries.Files[0].Path, "C:\\App\\x=1.txt");
  EXPECT_EQ(entries.Files[0].Mark, MarkNew);
  EXPECT_EQ(entries.Files[1].Mark, MarkUnknown);
  // "Linked=1" does not start with "link " and so is no link.
  ASSERT_EQ(entries.Links.Count(), 1);
  EXPECT_EQ(entries.UninstallKey, "Demo App");

  TRemovalPlan plan;
  Plan(log, plan);
  // A folder logged with its final "\" is one level deep like the files beside it.
  EXPECT_EQ(StepLines(plan)[0], "new C:\\App\\x=1.txt");
  EXPECT_EQ(StepLines(plan)[1], "new C:\\App\\sub");
  // The outside link is listed before the unknown file.
  EXPECT_EQ(KeptLines(plan), (std::vector<std::string>{"outside C:\\x.lnk", "unknown C:\\App\\odd.txt"}));
}

TEST(UninstallPlan, RegistryEntries) {
  std::string log = kHeader +
                    "[Registry]\r\n"
                    "0=HKLM\\Software\\X\\V\r\n"                      // an abbreviation means HKEY_CURRENT_USER
                    "1=HKEY_CLASSES_ROOT\\.demo\\\r\n"               // a key only
                    "2=HKEY_CLASSES_ROOT\\.DEMO\\Content\r\n"        // the same key again
                    "3=comment\r\n"                                  // no key path
                    "4=HKEY_CURRENT_USER\\\r\n"                      // the root itself
                    "5=HKEY_CURRENT_USER\\Software\\\\X\\V\r\n"      // an empty part
                    "6=HKEY_CURRENT_USER\\Software\\X\\Deep\\Er\\\r\n"
                    "[Uninstall]\r\nKey=\\\r\n";
  TRemovalPlan plan;
  Plan(log, plan);
  // .demo and .DEMO are one key, named as first written; keys run deepest first, and Software\\X
  // comes from the value V's own key.
  EXPECT_EQ(StepLines(plan), (std::vector<std::string>{
                                 "value HKCU|Software\\X|V",
                                 "value HKCR|.DEMO|Content",
                                 "key HKCU|Software\\X\\Deep\\Er",
                                 "key HKCU|Software\\X",
                                 "key HKCR|.demo",
                                 "log C:\\App\\!sfxunst.ini",
                                 "folder C:\\App",
                             }));
  // The "\\" of the uninstall key is kept as a bad key, so no uninstall-entry step appears.
  EXPECT_EQ(KeptLines(plan), (std::vector<std::string>{"bad-key comment", "bad-key HKEY_CURRENT_USER\\",
                                                       "bad-key HKEY_CURRENT_USER\\Software\\\\X\\V", "bad-key \\"}));
}

TEST(UninstallPaths, BelowFolder) {
  // Only paths strictly below count; case and "/" are ignored, the folder's final backslash is
  // optional, any ".." fails, and an empty folder holds nothing.
  struct Case {
    const char* path;
    const char* folder;
    bool below;
  } cases[] = {
      {"C:\\App\\x", "C:\\App", true},       {"c:\\app\\X", "C:\\APP\\", true},
      {"C:/App/sub/x", "C:\\App", true},     {"C:\\App", "C:\\App", false},
      {"C:\\App\\", "C:\\App", false},       {"C:\\Apple", "C:\\App", false},
      {"C:\\App\\..", "C:\\App", false},     {"C:\\App\\x\\..\\..\\y", "C:\\App", false},
      {"C:\\x", "C:\\", true},               {"C:\\App\\x", "", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsBelowFolder(c.path, c.folder), c.below) << c.path << " in " << c.folder;
  // A drive with or without a separator, and a share with or without a final backslash, are roots.
  for (const char* root : {"C:", "C:\\", "c:/", "\\\\srv\\share", "\\\\srv\\share\\"})
    EXPECT_TRUE(IsDriveRootPath(root)) << root;
  for (const char* notRoot : {"C:\\x", "\\\\srv\\share\\x", "", "\\"})
    EXPECT_FALSE(IsDriveRootPath(notRoot)) << notRoot;
}

TEST(UninstallIniLines, RepeatedKeysAddUp) {
  // The section matches ignoring case and the line goes after its last line, before the blank one;
  // a missing final line break is added, and an empty text gets a new section.
  Text ini = "[boot]\r\nshell=x\r\n\r\n[Rename]\r\nNUL=C:\\A\r\n\r\n[Other]\r\nk=v\r\n";
  Text once = AddLineToSection(ini, "rename", "NUL=C:\\B");
  EXPECT_EQ(once, "[boot]\r\nshell=x\r\n\r\n[Rename]\r\nNUL=C:\\A\r\nNUL=C:\\B\r\n\r\n[Other]\r\nk=v\r\n");
  EXPECT_EQ(AddLineToSection("", "Rename", "NUL=C:\\A"), "[Rename]\r\nNUL=C:\\A\r\n");
  EXPECT_EQ(AddLineToSection("[Rename]", "Rename", "NUL=C:\\A"), "[Rename]\r\nNUL=C:\\A\r\n");
}

// Registry entries go only in and below the keys the installation recorded in
// its installed-programs entry: a log edited to name other values removes
// none of them.
TEST(UninstallPlan, RegistryOnlyInTheRecordedKeys) {
  const std::string log =
      "[Registry]\r\n"
      "0=HKEY_CURRENT_USER\\Software\\Vendor\\App\\Path\r\n"
      "1=HKEY_CURRENT_USER\\Software\\Vendor\\App\\Sub\\\r\n"
      "2=HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run\\Updater\r\n"
      "3=HKEY_LOCAL_MACHINE\\Software\\Vendor\\App\\Path\r\n"
      "4=HKEY_CURRENT_USER\\Software\\VendorX\\Path\r\n"
      "[Uninstall]\r\nKey=App\r\n";
  // The written text lists recorded keys one per line; any abbreviation, "hkcu" included, reads as
  // HKEY_CURRENT_USER, so "HKLM\\Software\\Other\\" covers nothing logged here.
  struct Case {
    const char* written;
    std::vector<std::string> steps;  // registry steps left
    std::vector<std::string> kept;
  } cases[] = {
      {"HKEY_CURRENT_USER\\Software\\Vendor\\App\\",
       {"value HKCU|Software\\Vendor\\App|Path", "key HKCU|Software\\Vendor\\App\\Sub", "key HKCU|Software\\Vendor\\App"},
       {"not-written HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run\\Updater",
        "not-written HKEY_LOCAL_MACHINE\\Software\\Vendor\\App\\Path",
        "not-written HKEY_CURRENT_USER\\Software\\VendorX\\Path"}},
      // The key as an abbreviation and in other letters, beside another one.
      {"HKLM\\Software\\Other\\\r\nhkcu\\SOFTWARE\\vendor\\\r\n",
       {"value HKCU|Software\\Vendor\\App|Path", "key HKCU|Software\\Vendor\\App\\Sub", "key HKCU|Software\\Vendor\\App"},
       {"not-written HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run\\Updater",
        "not-written HKEY_LOCAL_MACHINE\\Software\\Vendor\\App\\Path",
        "not-written HKEY_CURRENT_USER\\Software\\VendorX\\Path"}},
      // No record (an older installation, or a log pointing at another entry): nothing.
      {"",
       {},
       {"not-written HKEY_CURRENT_USER\\Software\\Vendor\\App\\Path",
        "not-written HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run\\Updater",
        "not-written HKEY_LOCAL_MACHINE\\Software\\Vendor\\App\\Path",
        "not-written HKEY_CURRENT_USER\\Software\\VendorX\\Path",
        "not-written HKEY_CURRENT_USER\\Software\\Vendor\\App\\Sub\\"}},
  };
  for (const Case& c : cases) {
    TUninstallEntries entries;
    ReadUninstallEntries(log.c_str(), (i32)log.size(), entries);
    TRemovalPlan plan;
    BuildRemovalPlan(entries, "C:\\Apps\\App\\!sfxunst.ini", Safety(), plan);
    // Must run after BuildRemovalPlan, since it works on the plan's registry steps.
    KeepUnwrittenRegistry(c.written, plan);
    std::vector<std::string> registry;
    for (const std::string& line : StepLines(plan))
      if (line.rfind("value ", 0) == 0 || line.rfind("key ", 0) == 0) registry.push_back(line);
    EXPECT_EQ(registry, c.steps) << c.written;
    EXPECT_EQ(KeptLines(plan), c.kept) << c.written;
    // Whatever KeepUnwrittenRegistry removed, the folder step still ends the plan.
    EXPECT_EQ(StepLines(plan).back(), "folder C:\\Apps\\App");  // the rest of the plan stays
  }
}

}  // namespace
