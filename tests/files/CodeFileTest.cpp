/*
 * Tests how code text becomes bytes and how those bytes reach a file without harming what was
 * there. Table-driven cases build a place in a temporary folder, save to it through WriteCodeFile
 * or the hand-off, then compare content, folder entries and, where it matters, owner, mode,
 * attributes or inode with what was recorded before. The close and pwrite defined here stand in
 * front of the C library's and fail on request through two static variables. Locale, umask, size
 * limit and signal handling belong to the whole process, so tests that change them put them back.
 */
#include "CodeFile.h"
#include "NamedCase.h"
#include "ReplaceFile.h"
#include "RunProgram.h"
#include "THandOffFile.h"
#include "TMount.h"
#include "TWithoutFileCapabilities.h"
#include "TestFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <clocale>
#include <csignal>
#include <cstring>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string_view>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>

// A file system that reports a lost write only when the file is closed, as network file systems
// may: while set, closing a file under this folder closes it and then fails.
static std::string closeFailsUnder;

// Defined in the program itself, so calls to close that the linker resolves here reach it instead
// of the C library's. The descriptor's path is read from /proc/self/fd before the close, since the
// entry is gone afterwards. With the variable empty it is a plain system call, which is what tests
// other than CloseFailure get.
extern "C" int close(int fd)
{
    if (!closeFailsUnder.empty()) {
        char path[PATH_MAX];
        const ssize_t length =
            readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path);
        // readlink writes no terminating zero, so the length bounds the text. A negative length
        // means the link could not be read, and the descriptor is then closed normally.
        if (length > 0 && std::string_view(path, length).starts_with(closeFailsUnder)) {
            syscall(SYS_close, fd);
            errno = EIO;
            return -1;
        }
    }
    return int(syscall(SYS_close, fd));
}

// While set, a write ends the process once its first bytes are in the file, as a save killed
// half-way: the bytes, then SIGKILL, which nothing can catch.
static bool killedWhileWriting = false;

// Passes a call through unchanged until the flag is set. Then at most 4096 bytes of the first call
// are written before the process dies. A save that reached the disk by some other call would pass
// this by, and KilledSaveLeavesTheOldFileAlone would fail at its check for the signal.
extern "C" ssize_t pwrite(int fd, const void* bytes, size_t size, off_t offset)
{
    if (!killedWhileWriting)
        return ssize_t(syscall(SYS_pwrite64, fd, bytes, size, offset));
    syscall(SYS_pwrite64, fd, bytes, std::min<size_t>(size, 4096), offset);
    raise(SIGKILL);
    return -1;
}

namespace {

// Sets the character set of the C library's locale for one test and puts the old one back.
// A locale from `folder` is looked up there alone, so the folder is named only while loading.
class TCodesetLocale
{
public:
    // The name of the current locale is copied into a string before the change, because a later
    // setlocale may overwrite the text it returned. Only LC_CTYPE is touched, so number and
    // message formats stay as they are. A constructor cannot return a result, so callers have to
    // assert ok; after a failed setlocale the old locale is still in force.
    explicit TCodesetLocale(const char* name, const QString& folder = QString())
        : saved(std::setlocale(LC_CTYPE, nullptr))
    {
        if (!folder.isEmpty())
            qputenv("LOCPATH", QFile::encodeName(folder));
        ok = std::setlocale(LC_CTYPE, name) != nullptr;
        qunsetenv("LOCPATH");
    }
    ~TCodesetLocale() { std::setlocale(LC_CTYPE, saved.c_str()); }
    bool ok = false;

private:
    std::string saved;
};

struct EncodeCase : NamedRow
{
    QString text;
    QByteArray codeset;
    QByteArray expected;
};

class EncodeCodeTextCases : public testing::TestWithParam<EncodeCase>
{
};

TEST_P(EncodeCodeTextCases, GivesTheFileBytes)
{
    const EncodeCase& c = GetParam();
    EXPECT_EQ(EncodeCodeText(c.text, c.codeset).toHex(' '), c.expected.toHex(' '));
}

// The rows fix these rules: LF, CR LF and a lone CR all become CR LF, none is added at the end,
// and the mark is written just when the result is UTF-8. Text the character set cannot hold falls
// back to UTF-8 as a whole, so an e-acute and a euro sign for ISO-8859-1 give the mark, C3 A9, a
// space and E2 82 AC. Some literals are split after the mark because a hex escape takes in the hex
// digits that follow it: xBF directly before Foo would swallow the F.
INSTANTIATE_TEST_SUITE_P(
    CodeFile, EncodeCodeTextCases,
    testing::Values(
        EncodeCase{"Utf8HasMarkAndCrLf", "Foo;\nBar;\n", "UTF-8",
                   "\xEF\xBB\xBF"
                   "Foo;\r\nBar;\r\n"},
        EncodeCase{"Utf8NameInAnyCase", "x\n", "utf8",
                   "\xEF\xBB\xBF"
                   "x\r\n"},
        EncodeCase{"Utf8KeepsEveryCharacter", QStringLiteral("€ 日本 😀"), "UTF-8",
                   "\xEF\xBB\xBF\xE2\x82\xAC \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80"},
        EncodeCase{"NoClosingBreakAdded", "end;", "UTF-8",
                   "\xEF\xBB\xBF"
                   "end;"},
        EncodeCase{"EmptyUtf8IsTheMarkAlone", "", "UTF-8", "\xEF\xBB\xBF"},
        EncodeCase{"EmptyLatin9IsEmpty", "", "ISO-8859-15", ""},
        EncodeCase{"Latin9HasNoMark", QStringLiteral("'€ é'\n"), "ISO-8859-15", "'\xA4 \xE9'\r\n"},
        EncodeCase{"WindowsCodePage", QStringLiteral("€ é\n"), "CP1252", "\x80 \xE9\r\n"},
        EncodeCase{"LoneSurrogateHalvesBecomeReplacementCharacters",
                   QString("a") + QChar(0xD83D) + "b" + QChar(0xDE00) + QChar(0xD83D) +
                       QChar(0xDE00),
                   "UTF-8",
                   "\xEF\xBB\xBF"
                   "a\xEF\xBF\xBD"
                   "b\xEF\xBF\xBD\xF0\x9F\x98\x80"},
        EncodeCase{"UnrepresentableFallsBackToUtf8", QStringLiteral("é €\n"), "ISO-8859-1",
                   "\xEF\xBB\xBF\xC3\xA9 \xE2\x82\xAC\r\n"},
        EncodeCase{"UnknownCodePageFallsBackToUtf8", "a\n", "NO-SUCH-CODE-PAGE",
                   "\xEF\xBB\xBF"
                   "a\r\n"},
        EncodeCase{"CrLfStaysCrLf", "a\r\nb\r\n", "ISO-8859-15", "a\r\nb\r\n"},
        EncodeCase{"LoneCrBecomesCrLf", "a\rb", "ISO-8859-15", "a\r\nb"},
        EncodeCase{"EmptyLinesKept", "\n\n", "ISO-8859-15", "\r\n\r\n"},
        EncodeCase{"ShiftJisThatReadsBack", QStringLiteral("日本\n"), "SHIFT_JIS",
                   "\x93\xFA\x96\x7B\r\n"},
        // Shift-JIS writes the backslash as the yen sign's byte, and the tilde as the overline's.
        EncodeCase{"ShiftJisBackslashIsUtf8", "'C:\\Temp'\n", "SHIFT_JIS",
                   "\xEF\xBB\xBF'C:\\Temp'\r\n"},
        EncodeCase{"ShiftJisTildeIsUtf8", "~\n", "SHIFT_JIS", "\xEF\xBB\xBF~\r\n"}),
    NamedCase());

// glibc has no Latin-9 locale ready made here; compile one into a folder of the test's own.
class SystemCodesetTest : public testing::Test
{
protected:
    // Runs once for the suite, so localedef compiles the two locales a single time. The second is
    // tried only when the first succeeds; either failure leaves localedefOk false, which the tests
    // assert first.
    static void SetUpTestSuite()
    {
        locales = new QTemporaryDir;
        localedefOk =
            compile("fr_FR", "ISO-8859-15", latin9) && compile("ja_JP", "SHIFT_JIS", sjis);
    }
    static void TearDownTestSuite() { delete locales; }
    // The path handed over contains a slash, which makes localedef write a folder there instead of
    // adding to the system's locale archive. localedef exits with 1 when it has warned, even if it
    // wrote its files, so the ASCII warning must be off for exit code 0.
    static bool compile(const char* source, const char* charmap, const char* name)
    {
        // Shift-JIS is not ASCII at 5C and 7E, which is what the tests are about.
        return RunProgram("localedef", {"--no-warnings=ascii", "-i", source, "-f", charmap,
                                        locales->filePath(name)})
                   .exitCode == 0;
    }
    static constexpr const char* latin9 = "fr_FR.ISO-8859-15";
    static constexpr const char* sjis = "ja_JP.SJIS";
    // Static because GoogleTest makes a new fixture object for each test while the folder has to
    // last for the suite. It is valid from SetUpTestSuite to TearDownTestSuite.
    static inline QTemporaryDir* locales = nullptr;
    static inline bool localedefOk = false;
};

TEST_F(SystemCodesetTest, NamesTheLocalesCharacterSet)
{
    ASSERT_TRUE(localedefOk) << "localedef needs the locales package";
    // glibc itself calls the character set of the C and POSIX locales ANSI_X3.4-1968, so the UTF-8
    // expected for them is SystemCodeset's own choice.
    const struct
    {
        const char* locale;
        QByteArray codeset;
    } cases[] = {
        {"C", "UTF-8"},
        {"POSIX", "UTF-8"},
        {"C.UTF-8", "UTF-8"},
        {latin9, "ISO-8859-15"},
    };
    for (const auto& c : cases) {
        TCodesetLocale locale(c.locale,
                              std::strcmp(c.locale, latin9) == 0 ? locales->path() : QString());
        ASSERT_TRUE(locale.ok) << c.locale;
        EXPECT_EQ(SystemCodeset(), c.codeset) << c.locale;
    }
}

TEST_F(SystemCodesetTest, FileIsWrittenInTheLocalesCodePage)
{
    ASSERT_TRUE(localedefOk) << "localedef needs the locales package";
    QTemporaryDir dir;
    const QString path = dir.filePath("MessageDlg.pas");
    TCodesetLocale locale(latin9, locales->path());
    ASSERT_TRUE(locale.ok);

    WriteCodeFile(path, QStringLiteral("'Prix : 5 €'\n"));

    EXPECT_EQ(readFile(path), "'Prix : 5 \xA4'\r\n");
}

// A file that reads back as other characters than the code is no saved code.
TEST_F(SystemCodesetTest, ShiftJisLocaleWritesUtf8WhereTheTextWouldNotReadBack)
{
    ASSERT_TRUE(localedefOk) << "localedef needs the locales package";
    QTemporaryDir dir;
    TCodesetLocale locale(sjis, locales->path());
    ASSERT_TRUE(locale.ok);
    ASSERT_EQ(SystemCodeset(), "SHIFT_JIS");
    // The file is in one encoding from start to end. The first text is written as Shift-JIS, 93 FA
    // 96 7B between the quotes. In the second the backslash forces UTF-8 on the whole text, so the
    // same two characters come out as E6 97 A5 E6 9C AC behind the mark.
    const struct
    {
        QString text;
        QByteArray bytes;
    } cases[] = {
        {QStringLiteral("'日本'\n"), "'\x93\xFA\x96\x7B'\r\n"},
        {QStringLiteral("'C:\\日本'\n"), "\xEF\xBB\xBF'C:\\\xE6\x97\xA5\xE6\x9C\xAC'\r\n"},
        {QStringLiteral("'¥ ~'\n"), "\xEF\xBB\xBF'\xC2\xA5 ~'\r\n"},
    };
    for (const auto& c : cases) {
        const QString path = dir.filePath("MessageDlg.pas");
        WriteCodeFile(path, c.text);
        EXPECT_EQ(readFile(path).toHex(' '), c.bytes.toHex(' ')) << c.text.toStdString();
    }
}

TEST(WriteCodeFile, ReplacesAnExistingFile)
{
    TCodesetLocale locale("C.UTF-8");
    QTemporaryDir dir;
    const QString path = dir.filePath("MessageDlg.txt");
    writeFile(path, "an older and much longer text that must not survive in any part\r\n");

    WriteCodeFile(path, "MessageDlg ('Hi', mtCustom, [mbOK], 0);\n");

    EXPECT_EQ(readFile(path), "\xEF\xBB\xBF"
                              "MessageDlg ('Hi', mtCustom, [mbOK], 0);\r\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{"MessageDlg.txt"});
}

TEST(WriteCodeFile, NamesTheAbsolutePathOfARelativeName)
{
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    try {
        WriteCodeFile("missing/MessageDlg.txt", "x");
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(QString::fromStdString(e.what()), "Cannot create file \"" +
                                                        dir.filePath("missing/MessageDlg.txt") +
                                                        "\". No such file or directory");
    }
    // Has to come before the temporary folder is deleted, or the tests that follow would start in
    // a folder that no longer exists.
    QDir::setCurrent(previous);
}

TEST(WriteCodeFile, SavingOverALinkWritesItsTarget)
{
    TCodesetLocale locale("C.UTF-8");
    QTemporaryDir dir;
    const QString target = dir.filePath("Target.pas");
    const QString link = dir.filePath("Link.pas");
    writeFile(target, "old");
    ASSERT_TRUE(QFile::link(target, link));

    WriteCodeFile(link, "end;\n");

    // A save that renamed a new file over the name would have turned the link into a plain file
    // and left the target old.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readFile(target), "\xEF\xBB\xBF"
                                "end;\r\n");
}

// Each failure is real, and holds for root too: permissions would stop nothing there.
struct FailureCase : NamedRow
{
    // Builds the failing place inside `root`, keeping any mount alive in `mounts`.
    QString (*prepare)(const QString& root, std::vector<std::unique_ptr<TMount>>& mounts);
    QString expected; // %1 stands for the absolute path
};

// 23 bytes, plain ASCII and without the UTF-8 mark. The cases about missing room save thousands of
// characters, so writing in place needs space that this file does not yet have.
const QByteArray goodText = "ShowMessage ('kept');\r\n";

// A folder holding one good file, which every failed save must leave as it was.
QString folderWithGoodFile(const QString& folder)
{
    QDir().mkpath(folder);
    writeFile(folder + "/MessageDlg.txt", goodText);
    return folder + "/MessageDlg.txt";
}

QString mountOrFail(std::vector<std::unique_ptr<TMount>>& mounts, std::unique_ptr<TMount> mount)
{
    // Both values are read before the move, which leaves the pointer null. A failed mount is kept
    // in the vector too. The result is empty on success; otherwise it starts with "mount failed",
    // the text by which the tests tell it from a path, so a prepare function can return it in
    // place of one.
    const bool ok = mount->mounted;
    const std::string error = mount->error;
    mounts.push_back(std::move(mount));
    return ok ? QString() : QString::fromStdString("mount failed: " + error);
}

// A folder whose files may not be added or removed, holding `file` with the given mode.
QString shutFolderWith(const QString& root, mode_t fileMode)
{
    // The order is fixed: the file must be made while the folder still takes new entries. Mode
    // 0555 then stops adding, renaming and removing there, while the file's own mode decides
    // whether it can be opened for writing. With 0666 a save in place is possible, with 0444 it is
    // not.
    const QString path = folderWithGoodFile(root + "/shut");
    chmod(QFile::encodeName(path).constData(), fileMode);
    chmod(QFile::encodeName(root + "/shut").constData(), 0555);
    return path;
}

// A file system with no room left, holding one good file, in a shut folder when `shut` is set.
QString fullFileSystemWithGoodFile(const QString& root,
                                   std::vector<std::unique_ptr<TMount>>& mounts, bool shut)
{
    QDir(root).mkdir("tiny");
    const QString failed = mountOrFail(
        mounts, std::make_unique<TMount>("tmpfs", root + "/tiny", "tmpfs", 0, "size=64k"));
    if (!failed.isEmpty())
        return failed;
    const QString path =
        shut ? shutFolderWith(root + "/tiny", 0666) : folderWithGoodFile(root + "/tiny");
    // The filler comes after the good file, which would otherwise find no room, and lies outside
    // the shut folder, which may take no new file. It is unbuffered so that each write of 4096
    // bytes meets the file system at once and the loop stops at the first that fails, after at
    // most sixteen in the 64k.
    QFile filler(root + "/tiny/filler");
    filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    while (filler.write(QByteArray(4096, 'f')) > 0) {
    }
    return path;
}

// Gives the owner back the right to delete what a test has shut, so the folder can go.
void makeRemovable(const QString& root)
{
    // Deleting a file needs write permission on its folder and not on the file, so folders alone
    // are changed. The root comes first, and each folder is opened up as the walk reaches it.
    chmod(QFile::encodeName(root).constData(), 0700);
    QDirIterator it(root, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        chmod(QFile::encodeName(it.next()).constData(), 0700);
}

// Saving and the hand-off report their failures alike.
struct Writer : NamedRow
{
    void (*write)(const QString& path, const QString& text);
};

// The hand-off writer makes a THandOffFile for a single call and drops it at once. HardLinkedFile
// reads the file after that, so the file has to outlast the object.
const Writer writers[] = {{"Save", WriteCodeFile},
                          {"HandOff", [](const QString& path, const QString& text) {
                               THandOffFile().write(path, text);
                           }}};

class WriteCodeFileFailures : public testing::TestWithParam<std::tuple<Writer, FailureCase>>
{
};

TEST_P(WriteCodeFileFailures, ReportsAndLosesNothing)
{
    const auto& [writer, c] = GetParam();
    QTemporaryDir root; // outlives the mounts below
    // Locals are destroyed in reverse order: the mounts go first, then this guard opens the shut
    // folders, and only then does root delete them. Declared after the mounts, the guard would run
    // while they are still there.
    const auto removable = qScopeGuard([&root] { makeRemovable(root.path()); });
    std::vector<std::unique_ptr<TMount>> mounts;
    const QString path = c.prepare(root.path(), mounts);
    if (path.startsWith("mount failed"))
        SKIP_UNLESS_MOUNTING();
    ASSERT_FALSE(path.startsWith("mount failed")) << path.toStdString();
    const QString folder = QFileInfo(path).absolutePath();
    // For a folder that does not exist the list is empty, so the same comparison at the end also
    // shows that a failed save did not create it.
    const QStringList entriesBefore = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden);
    const QByteArray before = readFile(path);

    {
        // Root passes over permission bits by its capabilities, so the cases with shut folders
        // would not fail for it without this. The block ends the object's life before the results
        // are read.
        TWithoutFileCapabilities asAnyUser;
        ASSERT_TRUE(asAnyUser.dropped);
        try {
            // These 20001 characters ask for five blocks of 4096 bytes, where a full file system
            // has none left.
            writer.write(path, QString(20000, u'a') + "\n");
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(QString::fromStdString(e.what()), c.expected.arg(path));
        }
    }

    EXPECT_EQ(readFile(path), before);
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden), entriesBefore);
}

INSTANTIATE_TEST_SUITE_P(CodeFile, WriteCodeFileFailures,
                         testing::Combine(
                             testing::ValuesIn(writers),
                             testing::Values(
                                 FailureCase{
                                     "MissingFolder",
                                     [](const QString& root, auto&) {
                                         return root + "/missing/MessageDlg.txt";
                                     },
                                     "Cannot create file \"%1\". No such file or directory"},
                                 FailureCase{"PathThroughAFile",
                                             [](const QString& root, auto&) {
                                                 writeFile(root + "/Code.txt", goodText);
                                                 return root + "/Code.txt/MessageDlg.txt";
                                             },
                                             "Cannot create file \"%1\". Not a directory"},
                                 FailureCase{"TargetIsAFolder",
                                             [](const QString& root, auto&) {
                                                 QDir(root).mkdir("MessageDlg.txt");
                                                 return root + "/MessageDlg.txt";
                                             },
                                             "Cannot create file \"%1\". Is a directory"},
                                 FailureCase{"ReadOnlyFileSystem",
                                             [](const QString& root, auto& mounts) {
                                                 folderWithGoodFile(root + "/writable");
                                                 QDir(root).mkdir("readonly");
                                                 auto bind = std::make_unique<TMount>(
                                                     root + "/writable", root + "/readonly",
                                                     nullptr, MS_BIND, nullptr);
                                                 // Linux ignores the read-only flag when a bind mount
                                                 // is made, so it takes a second step, which makes
                                                 // sense only on a mount that succeeded.
                                                 if (bind->mounted)
                                                     bind->remountReadOnly();
                                                 const QString failed =
                                                     mountOrFail(mounts, std::move(bind));
                                                 return failed.isEmpty()
                                                            ? root + "/readonly/MessageDlg.txt"
                                                            : failed;
                                             },
                                             "Cannot create file \"%1\". Read-only file system"},
                                 FailureCase{
                                     "FullFileSystem",
                                     [](const QString& root, auto& mounts) {
                                         return fullFileSystemWithGoodFile(root, mounts, false);
                                     },
                                     "Stream write error in file \"%1\". No space left on device"},
                                 // Writing in place here must find the room before touching the
                                 // file.
                                 FailureCase{
                                     "FullFileSystemInAShutFolder",
                                     [](const QString& root, auto& mounts) {
                                         // With the folder shut a new file beside the old one is
                                         // out of the question, and the good file's mode 0666
                                         // leaves writing in place as the one way to save.
                                         return fullFileSystemWithGoodFile(root, mounts, true);
                                     },
                                     "Stream write error in file \"%1\". No space left on device"},
                                 FailureCase{"NoRoomForAnotherFile",
                                             [](const QString& root, auto& mounts) {
                                                 // Two inodes are used up by the mount's top folder
                                                 // and the good file, so the file system has free
                                                 // space but cannot make another file.
                                                 QDir(root).mkdir("noinodes");
                                                 const QString failed = mountOrFail(
                                                     mounts,
                                                     std::make_unique<TMount>(
                                                         "tmpfs", root + "/noinodes", "tmpfs", 0,
                                                         "size=64k,nr_inodes=2"));
                                                 return failed.isEmpty()
                                                            ? folderWithGoodFile(root + "/noinodes")
                                                            : failed;
                                             },
                                             "Cannot create file \"%1\". No space left on device"},
                                 FailureCase{"ShutFolderAndReadOnlyFile",
                                             [](const QString& root, auto&) {
                                                 // Neither way of saving is open: the folder refuses
                                                 // a new file, and mode 0444 refuses writing to the
                                                 // old one.
                                                 return shutFolderWith(root, 0444);
                                             },
                                             "Cannot create file \"%1\". Permission denied"},
                                 FailureCase{"NewFileInAShutFolder",
                                             [](const QString& root, auto&) {
                                                 shutFolderWith(root, 0644);
                                                 return root + "/shut/New.txt";
                                             },
                                             "Cannot create file \"%1\". Permission denied"})),
                         [](const testing::TestParamInfo<std::tuple<Writer, FailureCase>>& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    std::get<1>(info.param).name;
                         });

// What a replaced file had, as the system's own tools show it.
struct FileState
{
    mode_t mode = 0;
    uid_t owner = 0;
    gid_t group = 0;
    QString attributes; // every extended attribute, ACLs among them

    bool operator==(const FileState&) const = default;
};

void PrintTo(const FileState& state, std::ostream* out)
{
    *out << std::oct << state.mode << std::dec << ' ' << state.owner << ':' << state.group << '\n'
         << state.attributes.toStdString();
}

// The mask 07777 keeps the permission, set-ID and sticky bits and drops the file type. For
// getfattr, "-m -" lifts the default limit to user attributes, which brings in
// system.posix_acl_access, and --absolute-names keeps it from complaining about the leading slash.
// The dump contains the path, so states compare equal only for the same path.
FileState stateOf(const QString& path)
{
    struct stat status = {};
    EXPECT_EQ(stat(QFile::encodeName(path).constData(), &status), 0);
    const RunResult dump = RunProgram("getfattr", {"-d", "-m", "-", "--absolute-names", path});
    EXPECT_EQ(dump.exitCode, 0) << dump.output.toStdString();
    return {status.st_mode & 07777, status.st_uid, status.st_gid, dump.output};
}

// A file as a group or another user may have left it: its mode, owner and group, and the ACL
// entries and attributes set on it.
struct KeptCase : NamedRow
{
    mode_t mode;
    unsigned owner;         // 0 for the user who saves
    unsigned group;         // 0 for theirs
    QStringList acl;        // setfacl entries; %u and %g stand for the saver's own ids
    QStringList attributes; // user attributes, name=value
    bool mayGiveFilesAway;  // whether the user who saves may set another owner, as root may
    // setfacl entries of the folder's default ACL, which new files there take
    QStringList folderDefaultAcl = {};
};

class KeptOnReplace : public testing::TestWithParam<KeptCase>
{
};

TEST_P(KeptOnReplace, ReplacementHasWhatTheOldFileHad)
{
    const KeptCase& c = GetParam();
    if ((c.owner != 0 && !CanGiveFilesTo(c.owner)) || (c.group != 0 && !CanGiveFilesTo(c.group)))
        GTEST_SKIP() << "giving a file another owner needs root";
    TCodesetLocale locale("C.UTF-8");
    // A fixed umask makes the result predictable: a file created the usual way with 0666 ends up
    // as 0644, so a 0664 file stays group-writable only if the save sets the mode itself.
    const mode_t savedMask = umask(022);
    const auto restoreMask = qScopeGuard([savedMask] { umask(savedMask); });
    QTemporaryDir root;
    const QString path = folderWithGoodFile(root.path() + "/group");
    const QByteArray file = QFile::encodeName(path);
    // Anyone may add files here, so that a user who cannot open the old file's folder still can.
    chmod(QFile::encodeName(root.path() + "/group").constData(), 0777);
    // The placeholders become the saver's effective ids, so u:%u:rw is u:1000:rw for a user with
    // id 1000. A named entry is what makes an ACL more than the mode bits.
    const auto setAcl = [](const QString& target, QString entry) {
        entry.replace("%u", QString::number(geteuid())).replace("%g", QString::number(getegid()));
        const RunResult set = RunProgram("setfacl", {"-m", entry, target});
        EXPECT_EQ(set.exitCode, 0) << entry.toStdString() << set.output.toStdString();
    };
    // Set after the good file was made, so that the file itself inherits nothing from it and a
    // case without ACL entries really starts without.
    for (const QString& entry : c.folderDefaultAcl)
        setAcl(root.path() + "/group", "d:" + entry);
    ASSERT_EQ(chown(file.constData(), c.owner ? c.owner : geteuid(), c.group ? c.group : getegid()),
              0);
    for (const QString& entry : c.acl)
        setAcl(path, entry);
    for (const QString& attribute : c.attributes)
        ASSERT_EQ(RunProgram("setfattr", {"-n", attribute.section('=', 0, 0), "-v",
                                          attribute.section('=', 1), path})
                      .exitCode,
                  0);
    // The mode comes last because chown can clear the set-ID bits and setfacl rewrites the group
    // bits, which show the ACL's mask once there are named entries. For such a file chmod then
    // sets the mask.
    ASSERT_EQ(chmod(file.constData(), c.mode), 0);
    const FileState before = stateOf(path);
    // Guards the setup: without it a file system that dropped the ACL entries would let the
    // comparison below pass with nothing to keep.
    ASSERT_EQ(before.attributes.contains("system.posix_acl_access"), !c.acl.isEmpty());

    {
        // Held in an optional so that the capabilities are dropped just for the case that asks for
        // it, and the object goes away before the state is read again. CAP_CHOWN is what allows
        // giving a file to another user.
        std::optional<TWithoutFileCapabilities> asAnyUser;
        if (!c.mayGiveFilesAway) {
            asAnyUser.emplace(std::initializer_list<int>{CAP_CHOWN, CAP_FSETID});
            ASSERT_TRUE(asAnyUser->dropped);
        }
        WriteCodeFile(path, "end;\n");
    }

    EXPECT_EQ(readFile(path), "\xEF\xBB\xBF"
                              "end;\r\n");
    // For a saver who may not give files away, only owner and group may differ: 65534:65533
    // becomes the saver's own ids, while mode 0666, both ACL entries and the attribute have to
    // match.
    FileState expected = before;
    if (!c.mayGiveFilesAway) {
        expected.owner = geteuid();
        expected.group = getegid();
    }
    EXPECT_EQ(stateOf(path), expected);
    EXPECT_EQ(QDir(root.path() + "/group").entryList(QDir::Files | QDir::Hidden),
              QStringList{"MessageDlg.txt"});
}

// 07775 adds set-user-ID, set-group-ID and sticky to rwxrwxr-x. The folders with a default ACL
// grant more than their files do, rwx for others against 0640 for instance, so an inherited entry
// would show up as a difference.
INSTANTIATE_TEST_SUITE_P(
    CodeFile, KeptOnReplace,
    testing::Values(KeptCase{"GroupWritable", 0664, 0, 0, {}, {}, true},
                    KeptCase{"Private", 0600, 0, 0, {}, {}, true},
                    KeptCase{"EveryModeBit", 07775, 0, 0, {}, {}, true},
                    KeptCase{"AclEntries", 0660, 0, 0, {"u:%u:rw", "g:%g:r"}, {}, true},
                    KeptCase{"ExtendedAttributes",
                             0644,
                             0,
                             0,
                             {},
                             {"user.origin=Lazarus", "user.checked=yes"},
                             true},
                    KeptCase{"AnotherUsersFileInTheirGroup",
                             0664,
                             65534,
                             65533,
                             {"g:65533:rw"},
                             {"user.origin=Lazarus"},
                             true},
                    // The new file is the saver's, in their own group: all the rest is kept.
                    KeptCase{"AnotherUsersFileSavedByWhoMayNotGiveFilesAway",
                             0666,
                             65534,
                             65533,
                             {"u:65534:rw", "g:65533:rw"},
                             {"user.origin=Lazarus"},
                             false},
                    // A folder's default ACL is for files made there, not for one replaced.
                    KeptCase{"NoAclInAFolderWithADefaultAcl",
                             0640,
                             0,
                             0,
                             {},
                             {},
                             true,
                             {"u::rwx", "g::rwx", "o::rwx", "u:%u:rwx", "m::rwx"}},
                    KeptCase{"AclEntriesInAFolderWithADefaultAcl",
                             0660,
                             0,
                             0,
                             {"u:%u:rw", "g:%g:rw"},
                             {},
                             true,
                             {"u::rwx", "g::r--", "o::rwx", "g:%g:rwx", "m::rwx"}}),
    NamedCase());

// A file the user may write, in a folder that lets them neither add a file beside it nor replace
// it, is written in place, as any editor would.
struct InPlaceCase : NamedRow
{
    bool needsRoot; // to give the file and its folder other owners
    QString (*prepare)(const QString& root);
};

class WriteCodeFileInPlace : public testing::TestWithParam<InPlaceCase>
{
};

TEST_P(WriteCodeFileInPlace, ReplacesTheContentOfTheWritableFile)
{
    const InPlaceCase& c = GetParam();
    if (c.needsRoot && !(CanGiveFilesTo(65534) && CanGiveFilesTo(65533)))
        GTEST_SKIP() << "giving a file and its folder other owners needs root";
    TCodesetLocale locale("C.UTF-8");
    QTemporaryDir root;
    const auto removable = qScopeGuard([&root] { makeRemovable(root.path()); });
    const QString path = c.prepare(root.path());
    const QString folder = QFileInfo(path).absolutePath();
    const QStringList entriesBefore = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden);
    // A file made anew would belong to the saver. In the sticky folder the old one belongs to
    // 65533, so an unchanged owner shows that the same file was written.
    const uint ownerBefore = QFileInfo(path).ownerId();

    {
        TWithoutFileCapabilities asAnyUser;
        ASSERT_TRUE(asAnyUser.dropped);
        EXPECT_NO_THROW(WriteCodeFile(path, "end;\n"));
    }

    EXPECT_EQ(readFile(path), "\xEF\xBB\xBF"
                              "end;\r\n");
    EXPECT_EQ(QFileInfo(path).ownerId(), ownerBefore);
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden), entriesBefore);
}

INSTANTIATE_TEST_SUITE_P(
    CodeFile, WriteCodeFileInPlace,
    testing::Values(InPlaceCase{"ReadOnlyFolder", false,
                                [](const QString& root) { return shutFolderWith(root, 0666); }},
                    InPlaceCase{"StickySharedFolder", true,
                                [](const QString& root) {
                                    // Like /tmp: anyone may add files, only their owners replace
                                    // them.
                                    const QString path = folderWithGoodFile(root + "/shared");
                                    const QByteArray folder = QFile::encodeName(root + "/shared");
                                    const QByteArray file = QFile::encodeName(path);
                                    // In a sticky folder a file can be renamed over or removed
                                    // only by its owner, the folder's owner or a privileged user.
                                    // The saver is none of these here, as the file goes to 65533
                                    // and the folder to 65534, while mode 0666 lets anyone write
                                    // the content.
                                    chmod(folder.constData(), 01777);
                                    chmod(file.constData(), 0666);
                                    EXPECT_EQ(chown(folder.constData(), 65534, 65534), 0);
                                    EXPECT_EQ(chown(file.constData(), 65533, 65533), 0);
                                    return path;
                                }}),
    NamedCase());

// Writing in place where the new text is longer, and the file may not grow enough to hold it
// (the limit on file size fails the write as a full disk would, on any file system).
TEST(WriteCodeFile, InPlaceWriteThatCannotGrowLeavesTheOldFile)
{
    QTemporaryDir root;
    const auto removable = qScopeGuard([&root] { makeRemovable(root.path()); });
    const QString path = shutFolderWith(root.path(), 0666);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto restore = qScopeGuard([&saved] { setrlimit(RLIMIT_FSIZE, &saved); });
    // By default SIGXFSZ ends the process when a write passes the limit. With the signal ignored,
    // the write fails with EFBIG instead, the "File too large" in the expected message.
    const auto signal = std::signal(SIGXFSZ, SIG_IGN);
    const auto restoreSignal = qScopeGuard([signal] { std::signal(SIGXFSZ, signal); });
    // Only the soft limit is lowered, because an unprivileged process could not raise the hard one
    // again.
    rlimit limit = saved;
    limit.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);

    {
        TWithoutFileCapabilities asAnyUser;
        ASSERT_TRUE(asAnyUser.dropped);
        try {
            // 8000 characters against a limit of 4096 bytes and an old file of 23: the file could
            // grow part of the way, and the save still has to leave the old content.
            WriteCodeFile(path, QString(8000, u'n'));
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(QString::fromStdString(e.what()),
                      "Stream write error in file \"" + path + "\". File too large");
        }
    }
    EXPECT_EQ(readFile(path), goodText);
}

class CloseFailure : public testing::TestWithParam<Writer>
{
};

TEST_P(CloseFailure, IsAnErrorAndLeavesTheOldFile)
{
    QTemporaryDir root;
    const QString path = folderWithGoodFile(root.path() + "/remote");
    // The closing slash limits the failures to files inside the folder. The variable is set after
    // the good file was written, whose close would otherwise fail too.
    closeFailsUnder = QFile::encodeName(root.path() + "/remote/").toStdString();
    const auto restore = qScopeGuard([] { closeFailsUnder.clear(); });
    try {
        GetParam().write(path, "lost\n");
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(QString::fromStdString(e.what()).section(". ", 0, 0),
                  "Stream write error in file \"" + path + "\"");
    }
    // Cleared by hand before the check, as readFile opens and closes a file in this folder; the
    // guard covers the ways out that do not get here.
    closeFailsUnder.clear();
    EXPECT_EQ(readFile(path), goodText);
    EXPECT_EQ(QDir(root.path() + "/remote").entryList(QDir::AllEntries | QDir::Hidden),
              QStringList({".", "..", "MessageDlg.txt"}));
}

INSTANTIATE_TEST_SUITE_P(CodeFile, CloseFailure, testing::ValuesIn(writers), NamedCase());

// The kernel's rule for links in shared folders, which a save that resolves the link itself
// would pass by.
struct StickyLinkCase : NamedRow
{
    unsigned linkOwner; // 0 for the user who saves
    bool followed;
};

class LinkInASharedFolder : public testing::TestWithParam<StickyLinkCase>
{
};

TEST_P(LinkInASharedFolder, IsFollowedOnlyForItsOwnerOrTheFolders)
{
    if (!(CanGiveFilesTo(65534) && CanGiveFilesTo(65533)))
        GTEST_SKIP() << "giving a link and its folder other owners needs root";
    const StickyLinkCase& c = GetParam();
    TCodesetLocale locale("C.UTF-8");
    QTemporaryDir root;
    const QString target = folderWithGoodFile(root.path() + "/mine");
    const QString shared = root.path() + "/shared";
    QDir().mkdir(shared);
    const QByteArray folder = QFile::encodeName(shared);
    // Sticky and writable for all, the kind of folder for which Linux can restrict links: one is
    // followed if its owner is the follower or the folder's owner. Here the folder is 65534's, so
    // a link of 65534 passes, and one of 65533 does not.
    chmod(folder.constData(), 01777);
    ASSERT_EQ(chown(folder.constData(), 65534, 65534), 0);
    const QString link = shared + "/MessageDlg.txt";
    ASSERT_TRUE(QFile::link(target, link));
    // lchown changes the link itself; chown would follow it and give away the target.
    ASSERT_EQ(lchown(QFile::encodeName(link).constData(), c.linkOwner, c.linkOwner), 0);

    // Refused before the user is asked about the file the link points to.
    EXPECT_EQ(LinkQuestion(link).isEmpty(), !c.followed);
    try {
        WriteCodeFile(link, "end;\n");
        EXPECT_TRUE(c.followed);
    } catch (const std::runtime_error& e) {
        EXPECT_FALSE(c.followed);
        EXPECT_EQ(QString::fromStdString(e.what()),
                  "Cannot create file \"" + link +
                      "\". It is a link that another user made in a shared folder, and such "
                      "links are not followed");
    }
    EXPECT_EQ(readFile(target), c.followed ? QByteArray("\xEF\xBB\xBF"
                                                        "end;\r\n")
                                           : goodText);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
}

INSTANTIATE_TEST_SUITE_P(CodeFile, LinkInASharedFolder,
                         testing::Values(StickyLinkCase{"OwnLink", 0, true},
                                         StickyLinkCase{"FolderOwnersLink", 65534, true},
                                         StickyLinkCase{"OtherUsersLink", 65533, false}),
                         NamedCase());

// Every name of a file with several sees what was written: the file is written in place.
class HardLinkedFile : public testing::TestWithParam<Writer>
{
};

TEST_P(HardLinkedFile, IsOneFileForEveryName)
{
    TCodesetLocale locale("C.UTF-8");
    QTemporaryDir root;
    const QString path = folderWithGoodFile(root.path() + "/code");
    const QString other = root.path() + "/elsewhere/Kept.txt";
    QDir().mkpath(root.path() + "/elsewhere");
    ASSERT_EQ(link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);
    struct stat before;
    ASSERT_EQ(stat(QFile::encodeName(path).constData(), &before), 0);

    GetParam().write(path, "end;\n");

    EXPECT_EQ(readFile(path), "\xEF\xBB\xBF"
                              "end;\r\n");
    EXPECT_EQ(readFile(other), readFile(path));
    struct stat after;
    ASSERT_EQ(stat(QFile::encodeName(other).constData(), &after), 0);
    // The state is read through the other name, which keeps the old inode whatever happens. A save
    // that replaced the first name would bring the link count down to 1, so a count of 2 shows
    // that both names still share the file.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_nlink, 2u);
    EXPECT_EQ(QDir(root.path() + "/code").entryList(QDir::Files | QDir::Hidden),
              QStringList{"MessageDlg.txt"});
}

INSTANTIATE_TEST_SUITE_P(CodeFile, HardLinkedFile, testing::ValuesIn(writers), NamedCase());

// What is not a file, at the name or at the end of its links, is neither written nor replaced.
struct RefusedCase : NamedRow
{
    // The path to save to, with any mount kept alive in `mounts`.
    QString (*prepare)(const QString& root, std::vector<std::unique_ptr<TMount>>& mounts);
    QString reason;
};

// ASSERT macros need a function that returns void, which is why this is apart from the lambdas
// that return a path. A failure leaves just this function, not the test.
void makeNamedPipe(const QString& path)
{
    ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0644), 0);
}

void makeLink(const QString& target, const QString& path)
{
    ASSERT_TRUE(QFile::link(target, path));
}

class RefusedTarget : public testing::TestWithParam<RefusedCase>
{
};

TEST_P(RefusedTarget, IsLeftAsItIsWithoutAQuestion)
{
    const RefusedCase& c = GetParam();
    QTemporaryDir root; // outlives the mounts below
    std::vector<std::unique_ptr<TMount>> mounts;
    const QString path = c.prepare(root.path(), mounts);
    if (path.startsWith("mount failed"))
        SKIP_UNLESS_MOUNTING();
    ASSERT_FALSE(path.startsWith("mount failed")) << path.toStdString();
    struct stat before;
    // lstat looks at the name itself, so it works for links that loop, and the inode compared at
    // the end is the link's own, not its target's.
    ASSERT_EQ(lstat(QFile::encodeName(path).constData(), &before), 0);
    const QStringList entriesBefore = QDir(root.path()).entryList(QDir::AllEntries | QDir::Hidden);

    EXPECT_EQ(LinkQuestion(path), QString());
    try {
        WriteCodeFile(path, "end;\n");
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(QString::fromStdString(e.what()),
                  "Cannot create file \"" + path + "\". " + c.reason);
    }

    struct stat after;
    ASSERT_EQ(lstat(QFile::encodeName(path).constData(), &after), 0);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(QDir(root.path()).entryList(QDir::AllEntries | QDir::Hidden), entriesBefore);
}

INSTANTIATE_TEST_SUITE_P(
    CodeFile, RefusedTarget,
    testing::Values(RefusedCase{"NamedPipe",
                                [](const QString& root, auto&) {
                                    makeNamedPipe(root + "/Code.pas");
                                    return root + "/Code.pas";
                                },
                                "It is a named pipe, not a file, and is left as it is"},
                    RefusedCase{"LinkToANamedPipe",
                                [](const QString& root, auto&) {
                                    makeNamedPipe(root + "/pipe");
                                    makeLink("pipe", root + "/Code.pas");
                                    return root + "/Code.pas";
                                },
                                "It is a named pipe, not a file, and is left as it is"},
                    RefusedCase{"Socket",
                                [](const QString& root, auto&) {
                                    // The structure starts zeroed, so the copied name is already
                                    // terminated. bind creates the socket's name in the folder,
                                    // and it stays there after the descriptor is closed.
                                    sockaddr_un address{};
                                    address.sun_family = AF_UNIX;
                                    const QByteArray name = QFile::encodeName(root + "/Code.pas");
                                    std::memcpy(address.sun_path, name.constData(), name.size());
                                    const int server = socket(AF_UNIX, SOCK_STREAM, 0);
                                    EXPECT_EQ(bind(server, reinterpret_cast<sockaddr*>(&address),
                                                   sizeof address),
                                              0);
                                    close(server);
                                    return root + "/Code.pas";
                                },
                                "It is a socket, not a file, and is left as it is"},
                    // The system's null device, bound over a file of the test's own: a writer that
                    // replaced it would replace that file, never the system's.
                    RefusedCase{"LinkToADevice",
                                [](const QString& root, auto& mounts) {
                                    writeFile(root + "/null", "");
                                    mounts.push_back(std::make_unique<TMount>(
                                        "/dev/null", root + "/null", nullptr, MS_BIND, nullptr));
                                    makeLink("null", root + "/Code.pas");
                                    return mounts.back()->mounted
                                               ? root + "/Code.pas"
                                               : "mount failed: " +
                                                     QString::fromStdString(mounts.back()->error);
                                },
                                "It is a device, not a file, and is left as it is"},
                    RefusedCase{"LoopOfLinks",
                                [](const QString& root, auto&) {
                                    makeLink(root + "/Other.pas", root + "/Code.pas");
                                    makeLink("Code.pas", root + "/Other.pas");
                                    return root + "/Code.pas";
                                },
                                "Too many levels of symbolic links"},
                    RefusedCase{"LinkIntoAFolderThatLoops",
                                [](const QString& root, auto&) {
                                    // The loop sits in the folder part: Code.pas points to
                                    // loop/Code.pas, and loop points to itself, so the last name
                                    // is never reached.
                                    makeLink("loop", root + "/loop");
                                    makeLink("loop/Code.pas", root + "/Code.pas");
                                    return root + "/Code.pas";
                                },
                                "Too many levels of symbolic links"},
                    RefusedCase{"ChainLongerThanTheKernelFollows",
                                [](const QString& root, auto&) {
                                    // Links 0 to 40 are 41 links in a row ending at a real file.
                                    // Linux follows at most 40 in one lookup, so this chain is one
                                    // too long although it has an end.
                                    writeFile(root + "/Link41.pas", goodText);
                                    for (int link = 0; link <= 40; ++link)
                                        makeLink(QStringLiteral("Link%1.pas").arg(link + 1),
                                                 root + QStringLiteral("/Link%1.pas").arg(link));
                                    return root + "/Link0.pas";
                                },
                                "Too many levels of symbolic links"}),
    NamedCase());

// A name as long as the file system takes, in bytes, has room for no suffix.
TEST(WriteCodeFile, NamesOfTheLongestLengthAreSavedAndReplaced)
{
    TCodesetLocale locale("C.UTF-8");
    QTemporaryDir root;
    // NAME_MAX is 255 on Linux and counts bytes. The first name is 251 letters and .pas. The
    // second is 127 letters of two bytes each in UTF-8 and an x, 254 + 1 = 255 bytes in 128
    // characters, so a limit counted in characters would be wrong.
    const QString names[] = {QString(NAME_MAX - 4, u'n') + ".pas",
                             QString((NAME_MAX - 1) / 2, QChar(0x05E9)) + "x"};
    for (const QString& name : names) {
        ASSERT_EQ(QFile::encodeName(name).size(), NAME_MAX);
        const QString path = root.filePath(name);
        // The first text makes the file and the second replaces it, so both ways have to manage
        // without a longer temporary name.
        for (const char* text : {"begin\n", "end;\n"}) {
            WriteCodeFile(path, text);
            EXPECT_EQ(readFile(path), "\xEF\xBB\xBF" + QByteArray(text).replace("\n", "\r\n"));
        }
        EXPECT_EQ(QDir(root.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
        QFile::remove(path);
    }
}

// A save killed while its bytes go to the disk leaves the old file, and nothing beside it.
TEST(WriteCodeFile, KilledSaveLeavesTheOldFileAlone)
{
    QTemporaryDir root;
    const QString path = folderWithGoodFile(root.path() + "/code");
    // The child gets its own copy of the flag and of the folder object, so setting the flag there
    // leaves the parent's pwrite normal.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        killedWhileWriting = true;
        try {
            WriteCodeFile(path, QString(4 << 20, u'k'));
        } catch (...) {
        }
        // Reached only if the save was not killed. _exit skips destructors, which would delete the
        // folder the parent still checks, and the status 0 fails the parent's check for SIGKILL.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    EXPECT_EQ(readFile(path), goodText);
    EXPECT_EQ(QDir(root.path() + "/code").entryList(QDir::AllEntries | QDir::Hidden),
              QStringList({".", "..", "MessageDlg.txt"}));
}

} // namespace
