/*
 * Pins down the path and file helpers in two groups. The string tests feed tables of literals to
 * the helpers and show that slash and backslash both count as separators, even on Linux. The disk
 * tests build files in a temporary directory, call a helper and then look at the result through
 * std::filesystem or test::ReadFileText, not just at the returned flag. CExtStdioFile takes part
 * because reading lines depends on who else holds the file open.
 */
#include "core/files/FilePaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/files/CExtStdioFile.h"
#include "support/TempDir.h"

namespace zelkor {
namespace {

namespace fs = std::filesystem;

// Binary mode puts the text on disk byte for byte, CR included. The stream closes on return, so a
// helper called next sees the whole file.
void WriteFile(const fs::path& path, std::string_view text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

struct PathCase {
  std::string_view path;
  std::string_view expected;
};

void ExpectEach(std::string (*function)(std::string_view), std::initializer_list<PathCase> cases) {
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(function(c.path), c.expected);
  }
}

TEST(FilePathsTest, DirectoryAndNameParts) {
  ExpectEach(&GetPathDirectory, {{"C:\\a\\b\\", "C:\\a"},
                                 {"C:\\a\\b", "C:\\a"},
                                 {"C:/a/b/", "C:/a"},
                                 {"/home/u\\x", "/home/u"},
                                 {"C:\\", "."},
                                 {"\\", ""},
                                 {"/", ""},
                                 {"a/", "."},
                                 {"", ""}});
  ExpectEach(&GetFileDirectory, {{"C:\\a\\b\\", "C:\\a\\b"}, {"/a/b.txt", "/a"}, {"\\a", "."}, {"x", "."}});
  ExpectEach(&GetPathLastName, {{"C:\\a\\b\\", "b"}, {"/a/b", "b"}, {"b", "b"}, {"", ""}});
  ExpectEach(&GetPathFileName, {{"C:\\a\\b.txt", "b.txt"},
                                {"/a/b\\c.txt", "c.txt"},
                                {".\\x.dat", "x.dat"},
                                {"./x.dat", "x.dat"},
                                {"\\a", "\\a"},
                                {"plain", "plain"}});
  // The cut is at the last dot of the whole string, even one in a directory name: C:\dir.old\file
  // loses everything from .old on.
  ExpectEach(&RemoveExtension, {{"C:\\dir.old\\file", "C:\\dir"}, {"a/b.tar.gz", "a/b.tar"}, {"noext", "noext"}});
  ExpectEach(&AddTrailingSlash, {{"a", "a/"}, {"a\\", "a\\"}, {"a/", "a/"}, {"", ""}});
}

TEST(FilePathsTest, StripBasePathMatchesEitherSeparatorButNotOtherCase) {
  EXPECT_EQ(StripBasePath("C:/a/b.txt", "C:\\a"), "b.txt");
  EXPECT_EQ(StripBasePath("C:\\a\\b.txt", "C:/a/"), "b.txt");
  EXPECT_EQ(StripBasePath("C:/a/b.txt", "c:\\a"), "C:/a/b.txt");
  // The base has to end at a separator in the path: /a is a prefix of /ab/c as text, but not as a
  // directory.
  EXPECT_EQ(StripBasePath("/ab/c", "/a"), "/ab/c");
  EXPECT_EQ(StripBasePath("rel/c", ""), "rel/c");
}

TEST(FilePathsTest, ResolvePathAgainstBase) {
  struct Case {
    std::string_view path, base, expected;
  };
  // A leading parent step removes one component of the base and the rest is appended as it stands:
  // ..\..\x against C:\a\b\c drops c, then adds ..\x after a slash. A single leading backslash
  // borrows the drive of the base, while doubled separators or a drive letter leave the path as
  // given. With an empty base, x gains ./ but ./x loses it.
  const Case cases[] = {
      {"..\\..\\x", "C:\\a\\b\\c", "C:\\a\\b/..\\x"}, // one step only
      {"../x", "/srv/data/", "/srv/x"},
      {"\\x", "D:\\y", "D:\\x"},
      {"/x", "/home/u", "/x"},
      {"//srv/x", "D:\\y", "//srv/x"},
      {"\\\\srv\\x", "D:\\y", "\\\\srv\\x"},
      {"C:\\x", "/base", "C:\\x"},
      {".\\x", "/base", "/base/x"},
      {"./x", "", "x"},
      {"x", "/base/", "/base/x"},
      {"x", "", "./x"},
      {"", "/base", "/base/"},
      {"", "", "./"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " against " + std::string(c.base));
    EXPECT_EQ(ResolvePath(c.path, c.base), c.expected);
  }
}

TEST(FilePathsTest, RelativePathsAndValidNames) {
  EXPECT_TRUE(IsRelativePath(""));
  EXPECT_TRUE(IsRelativePath(".\\x"));
  EXPECT_TRUE(IsRelativePath("a/b"));
  EXPECT_FALSE(IsRelativePath("C:x"));
  EXPECT_FALSE(IsRelativePath("/x"));
  EXPECT_FALSE(IsRelativePath("\\x"));

  // Each forbidden character is replaced one for one in the string itself: angle brackets become
  // braces, the question mark a space, and the others a dash.
  std::string name = "a:b?c<d>e/f\\g*h|i\"j";
  EXPECT_TRUE(MakeValidFileName(name));
  EXPECT_EQ(name, "a-b c{d}e-f-g-h-i-j");
}

TEST(FilePathsTest, FileNamePatterns) {
  struct Case {
    std::string_view name, pattern;
    bool matches;
  };
  // The pattern *.* also takes names without a dot, and a.* takes a plain a. A question mark needs
  // one character, so a? takes ab but not a. Letter case counts.
  const Case cases[] = {
      {"README", "*.*", true},
      {".hidden", "*.*", true},
      {"a.txt", "*.*", true},
      {"a.txt", "*.txt", true},
      {"a.txt", "*.TXT", false},
      {"a", "a.*", true},
      {"ab", "a?", true},
      {"a", "a?", false},
      {"xGridRun.exe", "*GridRun.exe", true},
      {"x.exe", "*GridRun.exe", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " ~ " + std::string(c.pattern));
    EXPECT_EQ(MatchFileNamePattern(c.name, c.pattern), c.matches);
  }
}

TEST(FilePathsTest, ListingSeparatesFilesFromDirectories) {
  test::TempDir dir;
  WriteFile(dir.Path() / "b.txt", "b");
  WriteFile(dir.Path() / "a", "a");
  fs::create_directory(dir.Path() / "sub");
  std::vector<std::string> names = {"stale"};
  EXPECT_TRUE(ListFiles(dir.Path().string(), "*.*", names));
  // Directory iteration has no promised order, so this exact comparison relies on the helper
  // sorting the names; b.txt was created first.
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b.txt"}));
  EXPECT_TRUE(ListSubdirectories(dir.Path().string(), "*", names));
  EXPECT_EQ(names, (std::vector<std::string>{"sub"}));
  EXPECT_FALSE(ListFiles(dir.Path().string(), "*.csv", names));
  EXPECT_TRUE(names.empty());
}

TEST(FilePathsTest, ExistenceChecks) {
  test::TempDir dir;
  std::string file = dir.File("f.txt");
  WriteFile(file, "x");
  EXPECT_TRUE(FileExists(file));
  EXPECT_FALSE(FileExists(dir.Path().string()));
  EXPECT_FALSE(FileExists(dir.File("missing")));
  EXPECT_TRUE(PathExists(file));
  EXPECT_TRUE(PathExists(dir.Path().string() + "/"));
  EXPECT_TRUE(PathExists(dir.Path().string() + "\\f.txt"));
  EXPECT_TRUE(PathExists(dir.File("*.txt")));
  EXPECT_FALSE(PathExists(dir.File("*.csv")));
  EXPECT_FALSE(PathExists(""));
  EXPECT_FALSE(PathExists("C:"));
  EXPECT_TRUE(RemoveFile(file));
  EXPECT_FALSE(RemoveFile(file));
}

TEST(FilePathsTest, CreateDirectoryPathCreatesParentsAndReportsFailure) {
  test::TempDir dir;
  // Mixed separators must all split here, although Linux itself takes a backslash as an ordinary
  // character of a file name.
  std::string deep = dir.Path().string() + "\\a\\b/c";
  EXPECT_TRUE(CreateDirectoryPath(deep));
  EXPECT_TRUE(fs::is_directory(dir.Path() / "a" / "b" / "c"));
  EXPECT_TRUE(CreateDirectoryPath(deep)); // existing already
  WriteFile(dir.Path() / "file", "x");
  EXPECT_FALSE(CreateDirectoryPath(dir.File("file/below")));
}

TEST(FilePathsTest, RemoveDirectoryTreeRemovesEverythingButNeverFollowsLinks) {
  test::TempDir dir;
  fs::path outside = dir.Path() / "outside";
  fs::create_directories(outside / "keep");
  WriteFile(outside / "keep.txt", "keep");
  fs::path tree = dir.Path() / "tree";
  fs::create_directories(tree / "a" / "b" / "c");
  fs::create_directories(tree / "d");
  WriteFile(tree / "top", "1");
  WriteFile(tree / "a" / "x.dat", "2");
  WriteFile(tree / "a" / "b" / "c" / ".hidden", "3");
  // Both links lead out of the tree. Deleting through them would destroy the outside files, so the
  // removal must take the link itself and leave its target.
  fs::create_directory_symlink(outside, tree / "a" / "linkdir");
  fs::create_symlink(outside / "keep.txt", tree / "d" / "linkfile");

  EXPECT_TRUE(RemoveDirectoryTree(tree.string()));
  EXPECT_FALSE(fs::exists(fs::symlink_status(tree)));
  EXPECT_TRUE(fs::exists(outside / "keep"));
  EXPECT_EQ(test::ReadFileText(outside / "keep.txt"), "keep");

  // A link given as the top of the tree is refused, even though it leads to a real directory.
  fs::create_directory_symlink(outside, dir.Path() / "toplink");
  EXPECT_FALSE(RemoveDirectoryTree((dir.Path() / "toplink").string()));
  EXPECT_TRUE(fs::exists(outside / "keep.txt"));
  EXPECT_FALSE(RemoveDirectoryTree(dir.File("missing")));
}

TEST(FilePathsTest, CopyFileBuffered) {
  test::TempDir dir;
  // The extra 17 bytes make the size odd, so a copy in blocks of any larger power of two ends with
  // a partial block.
  std::string big(3 * 1048576 + 17, '\0');
  for (size_t i = 0; i < big.size(); ++i)
    big[i] = static_cast<char>(i * 7);
  WriteFile(dir.Path() / "src", big);
  // The old target is larger than the source, so a copy that did not truncate it would leave a
  // tail of x.
  WriteFile(dir.Path() / "dst", std::string(5 * 1048576, 'x'));
  EXPECT_TRUE(CopyFileBuffered(dir.File("src"), dir.File("dst")));
  EXPECT_EQ(test::ReadFileText(dir.Path() / "dst"), big);
  EXPECT_FALSE(CopyFileBuffered(dir.File("missing"), dir.File("dst2")));
  EXPECT_FALSE(fs::exists(dir.Path() / "dst2"));
  // Copying a file onto itself must not empty it.
  EXPECT_FALSE(CopyFileBuffered(dir.File("src"), dir.File("src")));
  EXPECT_EQ(fs::file_size(dir.Path() / "src"), big.size());
}

TEST(FilePathsTest, ReadTextFileLinesAcceptsLfAndCrLf) {
  test::TempDir dir;
  WriteFile(dir.Path() / "t.txt", "one\r\ntwo\n\nlast");
  // Lines are appended, so the entry present beforehand stays first. The blank line is kept as an
  // empty string, and the last line counts without a line end.
  std::vector<std::string> lines = {"kept"};
  EXPECT_TRUE(ReadTextFileLines(dir.File("t.txt"), lines));
  EXPECT_EQ(lines, (std::vector<std::string>{"kept", "one", "two", "", "last"}));
  EXPECT_FALSE(ReadTextFileLines(dir.File("missing"), lines));
  EXPECT_EQ(lines.size(), 5u);
}

TEST(FilePathsTest, ExclusiveOpenKeepsOtherOpenersOut) {
  test::TempDir dir;
  WriteFile(dir.Path() / "t.txt", "line\n");
  CExtStdioFile holder;
  // Without a sharing argument the open is exclusive, and it shuts out later openers even within
  // the same process.
  ASSERT_TRUE(holder.Open(dir.File("t.txt"), CExtStdioFile::Mode::Read));
  std::vector<std::string> lines;
  EXPECT_FALSE(ReadTextFileLines(dir.File("t.txt"), lines));
  CExtStdioFile writer;
  EXPECT_FALSE(writer.Open(dir.File("t.txt"), CExtStdioFile::Mode::CreateWrite));
  EXPECT_EQ(test::ReadFileText(dir.Path() / "t.txt"), "line\n"); // a refused open empties nothing
  EXPECT_TRUE(holder.Close());
  EXPECT_TRUE(ReadTextFileLines(dir.File("t.txt"), lines));

  CExtStdioFile shared1;
  CExtStdioFile shared2;
  EXPECT_TRUE(shared1.Open(dir.File("t.txt"), CExtStdioFile::Mode::Read, CExtStdioFile::Sharing::Shared));
  EXPECT_TRUE(shared2.Open(dir.File("t.txt"), CExtStdioFile::Mode::Read, CExtStdioFile::Sharing::Shared));
}

TEST(FilePathsTest, SharedReadAndLineWriting) {
  test::TempDir dir;
  // The shared read gets past a shared holder, the exclusive read does not.
  WriteFile(dir.Path() / "t.txt", "one\r\ntwo");
  CExtStdioFile holder;
  ASSERT_TRUE(holder.Open(dir.File("t.txt"), CExtStdioFile::Mode::Read, CExtStdioFile::Sharing::Shared));
  std::vector<std::string> lines;
  EXPECT_FALSE(ReadTextFileLines(dir.File("t.txt"), lines));
  EXPECT_TRUE(ReadTextFileLinesShared(dir.File("t.txt"), lines));
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two"}));
  EXPECT_FALSE(ReadTextFileLinesShared(dir.File("missing"), lines));

  struct Case {
    std::vector<std::string> lines;
    std::string_view text;
  };
  // Each line gets its own LF, the last included, so no lines and one empty line stay distinct: an
  // empty file against a single LF. Reusing out.txt also shows that a write replaces the old text.
  for (const Case& c : {Case{{}, ""}, Case{{""}, "\n"}, Case{{"a", "", "b"}, "a\n\nb\n"}}) {
    SCOPED_TRACE(c.text);
    EXPECT_TRUE(WriteTextFileLines(dir.File("out.txt"), c.lines));
    EXPECT_EQ(test::ReadFileText(dir.Path() / "out.txt"), c.text);
  }
  EXPECT_FALSE(WriteTextFileLines(dir.File("no/such/folder/out.txt"), {"a"}));
}

TEST(FilePathsTest, ReadLineReturnsLongLinesInPieces) {
  test::TempDir dir;
  WriteFile(dir.Path() / "t.txt", "abcdefg\r\nabcd\nxy");
  CExtStdioFile file;
  ASSERT_TRUE(file.Open(dir.File("t.txt"), CExtStdioFile::Mode::Read));
  // Room for four characters and the terminating zero. The line abcdefg comes as abcd and efg; the
  // next line, abcd, fills the buffer exactly, so its line end is left to the following call,
  // which returns an empty piece. A caller therefore cannot take an empty piece for a blank line.
  char buffer[5];
  const char* expected[] = {"abcd", "efg", "abcd", "", "xy"};
  for (const char* piece : expected) {
    SCOPED_TRACE(piece);
    ASSERT_NE(file.ReadLine(buffer, sizeof buffer), nullptr);
    EXPECT_STREQ(buffer, piece);
  }
  EXPECT_EQ(file.ReadLine(buffer, sizeof buffer), nullptr);
}

TEST(FilePathsTest, WrittenTextEndsLinesWithLf) {
  test::TempDir dir;
  CExtStdioFile file;
  ASSERT_TRUE(file.Open(dir.File("out.txt"), CExtStdioFile::Mode::CreateWrite));
  EXPECT_TRUE(file.WriteString("a\nb\n"));
  EXPECT_TRUE(file.Close());
  ASSERT_TRUE(file.Open(dir.File("out.txt"), CExtStdioFile::Mode::Append));
  EXPECT_TRUE(file.WriteString("c\n"));
  EXPECT_TRUE(file.Close());
  EXPECT_EQ(test::ReadFileText(dir.Path() / "out.txt"), "a\nb\nc\n");
}

TEST(FilePathsTest, ProgramPathComesFromTheRunningExecutable) {
  // Ties the test to the name of the test binary: renaming the executable breaks this line.
  EXPECT_EQ(GetProgramFileName(), "core_tests");
  EXPECT_EQ(GetProgramDirectory(), fs::canonical("/proc/self/exe").parent_path().string());
}

} // namespace
} // namespace zelkor
