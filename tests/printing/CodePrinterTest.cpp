/*
 * Sends lines of code through a TCodePrinter to the print server of the test environment, or to a
 * PDF file, and compares what comes out with the expected text and layout. The shared fixture
 * answers the print dialog, counts how often the printer asks for its lines and fetches the
 * finished job's document, which the tests read as text or as words with positions. Other tests
 * impose a cause that stops the print, start a second print during the first, or print to a file
 * name already taken. Several end with one more print to show that the printer still works.
 */
#include "NamedCase.h"
#include "PdfTools.h"
#include "QtPrinters.h"
#include "ReplaceFile.h"
#include "TCodePrinter.h"
#include "TCupsServer.h"
#include "TPrintDialogAnswerer.h"
#include "TPrintServerEnvironment.h"
#include "TestFiles.h"
#include "TestTexts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFont>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageLayout>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <sys/stat.h>

namespace {

// The variable exists only so that the registration runs during static initialization, before the
// tests start. GoogleTest takes ownership of the environment, so nothing here deletes it.
[[maybe_unused]] testing::Environment* const printServer =
    testing::AddGlobalTestEnvironment(new TPrintServerEnvironment);

// The page test also measures the expected line height with this font, so prints and measurements
// must go on sharing it.
const QFont codeFont(QStringLiteral("Tahoma"), 8);

// The message of what the call throws, or an empty string when it returns.
QString failureOf(const std::function<void()>& call)
{
    // Only runtime errors become a message. An exception of another type passes through and fails
    // the test.
    try {
        call();
    } catch (const std::runtime_error& error) {
        return QString::fromUtf8(error.what());
    }
    return QString();
}

class CodePrinterTest : public testing::Test
{
protected:
    // Each test starts with the default queue set, whatever the one before it did. The last check
    // asks Qt itself, since the printer and the reference QPrinter objects depend on Qt seeing
    // that default.
    void SetUp() override
    {
        ASSERT_TRUE(TPrintServerEnvironment::started()) << server().lastError().toStdString();
        ASSERT_TRUE(server().setDefaultQueue(true)) << server().lastError().toStdString();
        ASSERT_FALSE(QPrinterInfo::defaultPrinter().isNull());
    }

    static TCupsServer& server() { return TPrintServerEnvironment::server(); }

    // Takes the last job listed as the newest. With no jobs it gives 0, which serves as the lower
    // bound when a caller looks for a new job.
    int newestJob() const
    {
        const QList<int> jobs = server().jobs();
        return jobs.isEmpty() ? 0 : jobs.last();
    }

    // The lines as the printer reads them, counting each time it does.
    LineSource linesOf(const QStringList& lines)
    {
        // The lines are copied into the closure, so a caller may pass a temporary list. The
        // fixture is captured by pointer, so the closure must not outlive the test.
        return [this, lines] {
            ++linesRead;
            return lines;
        };
    }

    // Prints the lines, accepting the dialog, and returns the document of the job it made.
    QString printAndFetchDocument(const QStringList& lines)
    {
        const int before = newestJob();
        TPrintDialogAnswerer answerer(TPrintDialogAnswerer::Answer::Accept);
        printer.print(&owner, linesOf(lines), codeFont);
        EXPECT_EQ(answerer.dialogsShown(), 1);
        const int job = newestJob();
        EXPECT_GT(job, before) << "no job reached the queue";
        // Without this return the wait below would be for an older job, or for job 0, and could
        // hand back the wrong document.
        if (job <= before)
            return QString();
        const QString document = server().waitForCompletedJobDocument(job);
        EXPECT_FALSE(document.isEmpty()) << "job " << job << " did not complete";
        return document;
    }

    QWidget owner;
    TCodePrinter printer;
    // Every print that reads its lines raises this, printAndFetchDocument included, so a test must
    // check the count before it prints again.
    int linesRead = 0;
};

// The printed lines as the reader finds them, blank ones left out, spacing evened and the
// ligatures the font draws for "fi" and the like taken apart again.
QStringList readLines(const QString& document)
{
    QStringList lines;
    // Pages are split off at the form feed as well as lines at the line break, so a page's first
    // line does not stick to the end of the previous page.
    const QStringList raw =
        PdfLayoutText(document).split(QRegularExpression(QStringLiteral("[\\n\\f]")));
    for (const QString& line : raw) {
        if (!line.trimmed().isEmpty())
            lines.append(line.normalized(QString::NormalizationForm_KC).simplified());
    }
    return lines;
}

struct TextCase : NamedRow
{
    QStringList lines;
};

// Names the case in test output instead of dumping its bytes.
class PrintedText : public CodePrinterTest, public testing::WithParamInterface<TextCase>
{
};

TEST_P(PrintedText, HoldsEveryLineInOrder)
{
    const QStringList& lines = GetParam().lines;
    const QString document = printAndFetchDocument(lines);
    ASSERT_FALSE(document.isEmpty());

    // The expected lines have their spacing evened but are not normalized as the read ones are. A
    // case text must therefore already be in NFKC form: a single ellipsis character would be read
    // back as three dots and not match. Indentation is lost on both sides, so it is not checked
    // here.
    QStringList expected;
    for (const QString& line : lines) {
        if (!line.trimmed().isEmpty())
            expected.append(line.simplified());
    }
    EXPECT_EQ(readLines(document), expected);
}

INSTANTIATE_TEST_SUITE_P(
    LineSets, PrintedText,
    testing::Values(
        TextCase{"OneLine", {QStringLiteral("MessageDlg('Hello', mtInformation, [mbOK], 0);")}},
        TextCase{"GeneratedCallWithCaseStatement",
                 {QStringLiteral("case MessageDlg('Save the file ''Code.pas''?', mtConfirmation, "
                                 "[mbYes, mbNo, mbCancel], 0) of"),
                  QStringLiteral("  mrYes: ;"), QStringLiteral("  mrNo: ;"),
                  QStringLiteral("  mrCancel: ;"), QStringLiteral("end;")}},
        TextCase{"BlankLinesBetween",
                 {QStringLiteral("begin"), QString(), QString(), QStringLiteral("end.")}},
        TextCase{"AccentsAndSigns",
                 {QStringLiteral("Größe: 5 € – ça va?"), QStringLiteral("{ $R+ }")}},
        TextCase{"SeveralPages", numbered(QStringLiteral("Line %1"), 200, 3)}),
    NamedCase());

TEST_F(CodePrinterTest, WideLineBreaksAtThePrintableWidth)
{
    // With no space in the line, the only reason to break it is its width, and each printed piece
    // comes back as a single word.
    const QString wide(400, QLatin1Char('W'));
    const QString document = printAndFetchDocument({wide, QStringLiteral("after")});
    ASSERT_FALSE(document.isEmpty());

    QList<PdfWord> pieces = PdfWords(document);
    // At least two pieces of the wide line and the word after it, otherwise no break took place
    // and the checks below would prove nothing.
    ASSERT_GE(pieces.size(), 3);
    ASSERT_EQ(pieces.last().text, QStringLiteral("after"));
    pieces.removeLast();

    QString joined;
    for (const PdfWord& piece : pieces)
        joined += piece.text;
    EXPECT_EQ(joined, wide) << "characters lost or reordered at the breaks";

    // A second printer object on the same queue supplies the printable area. It is asked for in
    // points, the unit the word positions are compared in.
    QPrinter reference(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    const QRectF printable = reference.pageLayout().paintRect(QPageLayout::Point);
    // All characters are the same letter, so the first piece's width divided by its length is the
    // width of one.
    const double characterWidth =
        (pieces.first().xMax - pieces.first().xMin) / pieces.first().text.size();
    for (const PdfWord& piece : pieces) {
        EXPECT_NEAR(piece.xMin, printable.left(), 1.0)
            << "lines start at the printable area's edge";
        EXPECT_LE(piece.xMax, printable.right() + 0.5) << piece.text.size() << " characters";
    }
    // The last piece is left out because it may be short. For each other piece, one more character
    // must pass the right edge: with the edge at 500 and characters 6 wide, a piece ending at 495
    // is full (501 > 499.5), but one ending at 490 broke too early (496 < 499.5).
    for (qsizetype i = 0; i + 1 < pieces.size(); ++i)
        EXPECT_GT(pieces.at(i).xMax + characterWidth, printable.right() - 0.5)
            << "piece " << i << " broke before the last character that fits";
}

TEST_F(CodePrinterTest, NewPageStartsWhenTheNextLineWouldBeginBelowTheLimit)
{
    const QStringList lines = numbered(QStringLiteral("Line %1"), 200, 3);
    const QString document = printAndFetchDocument(lines);
    ASSERT_FALSE(document.isEmpty());

    const QList<PdfWord> words = PdfWords(document);
    QList<QList<PdfWord>> pages;
    for (const PdfWord& word : words) {
        if (word.text.startsWith(QLatin1String("Line")))
            continue; // each line is "Line" and its number; the number stands for the line
        // Page numbers count from 1, so the list grows until it has an entry for this word's page.
        // Appending to the last entry relies on the words arriving in page order.
        while (pages.size() < word.page)
            pages.append(QList<PdfWord>());
        pages.last().append(word);
    }
    ASSERT_GE(pages.size(), 2);
    EXPECT_EQ(PdfPageCount(document), pages.size());

    QPrinter reference(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    const double pageHeight = reference.pageLayout().paintRect(QPageLayout::Point).height();
    const QList<PdfWord>& first = pages.first();
    const qsizetype last = first.size() - 1;
    // The distance between the first and last line divided by the number of gaps between them,
    // which evens out rounding in single positions.
    const double lineHeight = (first.at(last).yMin - first.at(0).yMin) / last;
    // A line is as high as the text plus two device units.
    const double expectedHeight =
        (QFontMetrics(codeFont, &reference).height() + 2) * 72.0 / reference.resolution();
    // Device units become points by 72 / resolution. At 1200 dots per inch, for example, the two
    // extra units are 0.12 points, well above the tolerance, so leaving them out would be noticed.
    EXPECT_NEAR(lineHeight, expectedHeight, 0.01);
    // The last line on the page must start at or above this limit and the one after it would start
    // below. With a page of 100 and lines of 12 the limit is 76: line index 6 starts at 72 and
    // stays, index 7 would start at 84 and moves on.
    const double lowestStart = pageHeight - 2 * lineHeight;
    EXPECT_LE(last * lineHeight, lowestStart + 0.01);
    EXPECT_GT((last + 1) * lineHeight, lowestStart - 0.01);

    // The count runs on across pages, so a line lost, repeated or moved at a page turn breaks the
    // sequence. Text that is no number converts to 0 and fails too.
    int number = 0;
    for (const QList<PdfWord>& page : pages) {
        EXPECT_NEAR(page.first().yMin, first.first().yMin, 0.01) << "pages start at the top";
        for (const PdfWord& word : page)
            EXPECT_EQ(word.text.toInt(), ++number);
    }
    EXPECT_EQ(number, lines.size());
}

// What stops a print from reaching the printer, held for as long as the object lives.
enum class Cause { CancelledDialog, NoDefaultPrinter, NoSpoolFolder };

class TImposedCause
{
public:
    // A cancelled dialog needs nothing imposed here, as the test has its answerer cancel. Failures
    // use EXPECT because GoogleTest's ASSERT macros cannot be used in a constructor or destructor.
    explicit TImposedCause(Cause cause) : cause(cause)
    {
        if (cause == Cause::NoDefaultPrinter) {
            EXPECT_TRUE(server().setDefaultQueue(false)) << server().lastError().toStdString();
        } else if (cause == Cause::NoSpoolFolder) {
            // The print engine spools the job to a temporary file first; without a place for it
            // the system cannot start the job.
            qputenv("TMPDIR", QFile::encodeName(gone.filePath(QStringLiteral("missing"))));
        }
    }

    // Undoes the cause when the scope ends, so that a later print in the same test, and the tests
    // that follow in this process, find the system as it was.
    ~TImposedCause()
    {
        if (cause == Cause::NoDefaultPrinter) {
            EXPECT_TRUE(server().setDefaultQueue(true)) << server().lastError().toStdString();
        } else if (cause == Cause::NoSpoolFolder) {
            // A null value means the variable was not set, which differs from set but empty, so it
            // is removed rather than set to nothing.
            if (savedTemp.isNull())
                qunsetenv("TMPDIR");
            else
                qputenv("TMPDIR", savedTemp);
        }
    }

private:
    static TCupsServer& server() { return TPrintServerEnvironment::server(); }

    Cause cause;
    // The folder itself exists, but nothing creates "missing" inside it, so the path given to the
    // print engine leads nowhere.
    QTemporaryDir gone;
    // Read as a member initializer, before the constructor body changes the variable, so it holds
    // the value to put back.
    QByteArray savedTemp = qgetenv("TMPDIR");
};

struct UnprintedCase : NamedRow
{
    Cause cause;
    const char* failure; // empty: the print ends quietly
    // Tells how far the print got: with no default printer it fails before the dialog, with no
    // spool folder only after the dialog was accepted.
    int dialogsShown;
};

class Unprinted : public CodePrinterTest, public testing::WithParamInterface<UnprintedCase>
{
};

TEST_P(Unprinted, SendsNoJobReadsNoLineAndTheNextPrintWorks)
{
    const UnprintedCase& c = GetParam();
    // Jobs are compared by count, so the number must be taken before the cause is imposed.
    const qsizetype jobsBefore = server().jobs().size();
    {
        const TImposedCause imposed(c.cause);
        TPrintDialogAnswerer answerer(c.cause == Cause::CancelledDialog
                                          ? TPrintDialogAnswerer::Answer::Cancel
                                          : TPrintDialogAnswerer::Answer::Accept);
        EXPECT_EQ(
            failureOf([&] { printer.print(&owner, linesOf({QStringLiteral("begin")}), codeFont); }),
            QString::fromUtf8(c.failure));
        EXPECT_EQ(answerer.dialogsShown(), c.dialogsShown);
    }
    EXPECT_EQ(server().jobs().size(), jobsBefore);
    // Checked before the print below, which reads its own lines and raises the count.
    EXPECT_EQ(linesRead, 0);
    // A failed job is closed, so the next one is not refused as still in progress.
    EXPECT_FALSE(printAndFetchDocument({QStringLiteral("after")}).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Causes, Unprinted,
    testing::Values(UnprintedCase{"CancelledDialog", Cause::CancelledDialog, "", 1},
                    UnprintedCase{"NoDefaultPrinter", Cause::NoDefaultPrinter,
                                  "There is no default printer currently selected", 0},
                    UnprintedCase{"JobRefusedBySystem", Cause::NoSpoolFolder,
                                  "Printer is not currently printing", 1}),
    NamedCase());

TEST_F(CodePrinterTest, SecondPrintWhileAJobIsOpenFails)
{
    // These starting values match no expected result, so the test fails if the timer never fires.
    QString secondFailure = QStringLiteral("second print never ran");
    int dialogsBeforeSecond = -1;
    // The callback is handed over while the answerer is being constructed, so it reaches it
    // through this pointer, filled in afterwards and before the print begins.
    TPrintDialogAnswerer* answererSeen = nullptr;
    TPrintDialogAnswerer answerer(TPrintDialogAnswerer::Answer::Accept, [&] {
        // Runs once the job is open and the window handles its events between pages.
        QTimer::singleShot(0, [&] {
            dialogsBeforeSecond = answererSeen->dialogsShown();
            // The second print's exception is caught inside the timer callback, because it must
            // not travel out through Qt's event loop into the first print.
            secondFailure = failureOf(
                [&] { printer.print(&owner, linesOf({QStringLiteral("second")}), codeFont); });
        });
    });
    answererSeen = &answerer;
    const qsizetype jobsBefore = server().jobs().size();

    EXPECT_EQ(failureOf([&] {
                  printer.print(&owner, linesOf(numbered(QStringLiteral("Line %1"), 5, 3)),
                                codeFont);
              }),
              QString());
    EXPECT_EQ(secondFailure, QStringLiteral("Printing in progress"));
    EXPECT_EQ(answerer.dialogsShown(), dialogsBeforeSecond) << "the second print showed a dialog";
    EXPECT_EQ(server().jobs().size(), jobsBefore + 1);

    // Once the first job is closed, printing works again.
    EXPECT_FALSE(printAndFetchDocument({QStringLiteral("third")}).isEmpty());
}

// Chooses "Print to File (PDF)" in the print dialog and names the file, as the user does.
void choosePdfFile(QPrintDialog* dialog, const QString& path)
{
    auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
    auto* fileName = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
    // ASSERT leaves only this helper. The caller carries on with the dialog as it stands, though
    // the test is already marked as failed.
    ASSERT_TRUE(printers && fileName) << "the dialog offers no printing to a file";
    const int pdf = printers->findText(QStringLiteral("PDF"), Qt::MatchContains);
    ASSERT_GE(pdf, 0) << "the dialog offers no printing to a PDF file";
    printers->setCurrentIndex(pdf);
    fileName->setText(path);
}

class PrintToPdf : public CodePrinterTest
{
protected:
    // Must stay declared before the path, whose initializer uses it. The folder and its contents
    // are removed with the fixture.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Code.pdf"));
};

TEST_F(PrintToPdf, WritesTheFileWithTheLayoutOfAPrintedPage)
{
    const QStringList lines = numbered(QStringLiteral("Line %1"), 120, 3)
                              << QString(400, QLatin1Char('W'));
    // The same lines go to the queue first, as the reference for the file. The jobs are counted
    // only after that, so the reference job is not taken for one made by the file.
    const QString printed = printAndFetchDocument(lines);
    ASSERT_FALSE(printed.isEmpty());
    const qsizetype jobsBefore = server().jobs().size();

    TPrintDialogAnswerer answerer(TPrintDialogAnswerer::Answer::Accept);
    answerer.fillInWith([this](QPrintDialog* dialog) { choosePdfFile(dialog, path); });
    EXPECT_EQ(failureOf([&] { printer.print(&owner, linesOf(lines), codeFont); }), QString());

    EXPECT_EQ(server().jobs().size(), jobsBefore) << "the file went to the printer";
    ASSERT_TRUE(QFileInfo(path).isFile());
    // The folder must hold the PDF alone, so a temporary file left beside it would fail the test.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("Code.pdf")});
    EXPECT_EQ(PdfPageCount(path), PdfPageCount(printed));
    const QList<PdfWord> inFile = PdfWords(path);
    const QList<PdfWord> onPaper = PdfWords(printed);
    ASSERT_EQ(inFile.size(), onPaper.size());
    for (qsizetype i = 0; i < inFile.size(); ++i) {
        EXPECT_EQ(inFile[i].text, onPaper[i].text);
        EXPECT_EQ(inFile[i].page, onPaper[i].page) << i;
        EXPECT_NEAR(inFile[i].xMin, onPaper[i].xMin, 0.01) << i;
        EXPECT_NEAR(inFile[i].yMin, onPaper[i].yMin, 0.01) << i;
    }
}

TEST_F(PrintToPdf, AFileThatCannotBeWrittenIsReportedAndNothingIsLeft)
{
    const QString gone = folder.filePath(QStringLiteral("gone"));
    // The folder has to exist while the dialog is open and be gone when the printer writes, so it
    // is created here and removed in the answerer's callback.
    ASSERT_TRUE(QDir().mkdir(gone));
    const QString target = gone + QStringLiteral("/Code.pdf");
    QString failure;
    {
        // The dialog checks the folder; it is taken away, as a removed drive is, once accepted.
        TPrintDialogAnswerer answerer(TPrintDialogAnswerer::Answer::Accept,
                                      [&] { QDir(gone).removeRecursively(); });
        answerer.fillInWith([&](QPrintDialog* dialog) { choosePdfFile(dialog, target); });
        failure =
            failureOf([&] { printer.print(&owner, linesOf({QStringLiteral("begin")}), codeFont); });
    }
    EXPECT_EQ(failure,
              QStringLiteral("Cannot create file \"%1\". No such file or directory").arg(target));
    EXPECT_FALSE(QFileInfo::exists(target));
    // The failed job is closed, so the next one is not refused as still in progress.
    EXPECT_FALSE(printAndFetchDocument({QStringLiteral("after the failure")}).isEmpty());
}

// Answers every message box shown while it lives, Qt's own question before replacing a file
// included, and keeps the texts asked.
class TMessageBoxAnswerer : public QObject
{
public:
    // A timer with interval 0 fires on each pass of the event loop, also in the nested loop of a
    // modal box. The box is thus answered while the print call that opened it is still waiting.
    explicit TMessageBoxAnswerer(QMessageBox::StandardButton linkAnswer) : linkAnswer(linkAnswer)
    {
        timer.setInterval(0);
        connect(&timer, &QTimer::timeout, this, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || box == answered)
                return;
            // Noted before the click, so that a timer event arriving while the box closes does not
            // record or answer it a second time.
            answered = box;
            asked << box->text();
            box->button(box->text().contains(QStringLiteral(" is a link to ")) ? this->linkAnswer
                                                                               : QMessageBox::Yes)
                ->click();
        });
        timer.start();
    }

    QStringList asked;

private:
    QMessageBox::StandardButton linkAnswer;
    QTimer timer;
    // Becomes null when the box is destroyed, so a later box created at the same address is not
    // mistaken for one already answered.
    QPointer<QMessageBox> answered;
};

// The chosen PDF is written as a saved file is: the replaced file keeps its mode whatever the
// umask, and a name that is a link is written through only once the user agrees to its target.
struct PdfNameCase : NamedRow
{
    enum { File, LinkToAFile, DanglingLink } kind;
    // Given only to the question about a link. Other boxes get Yes, so a No row still passes Qt's
    // question about replacing the file.
    QMessageBox::StandardButton answer;
    bool written;
};

class PrintToPdfOverAName : public PrintToPdf, public testing::WithParamInterface<PdfNameCase>
{
};

TEST_P(PrintToPdfOverAName, IsWrittenAsASavedFileIs)
{
    const PdfNameCase& c = GetParam();
    // With this mask a newly created file loses group write, which makes a replaced file that
    // failed to keep its 0664 visible. The guard puts the old mask back even when an ASSERT ends
    // the test early.
    const mode_t savedMask = umask(022);
    const auto restoreMask = qScopeGuard([savedMask] { umask(savedMask); });
    QTemporaryDir elsewhere;
    // The file the bytes should end up in: the chosen name itself, or the link's target in another
    // folder.
    const QString written = c.kind == PdfNameCase::File ? path : elsewhere.filePath("Target.pdf");
    if (c.kind != PdfNameCase::DanglingLink) {
        writeFile(written, "old");
        // Set explicitly, because the mask would strip group write from a mode given at creation.
        ASSERT_EQ(chmod(QFile::encodeName(written).constData(), 0664), 0);
    }
    if (c.kind != PdfNameCase::File) {
        ASSERT_TRUE(QFile::link(written, path));
    }
    const QByteArray before = readFile(written);
    const QString question = LinkQuestion(path);

    TMessageBoxAnswerer questions(c.answer);
    TPrintDialogAnswerer answerer(TPrintDialogAnswerer::Answer::Accept);
    answerer.fillInWith([this](QPrintDialog* dialog) { choosePdfFile(dialog, path); });
    EXPECT_EQ(
        failureOf([&] { printer.print(&owner, linesOf({QStringLiteral("begin")}), codeFont); }),
        QString());

    if (c.kind == PdfNameCase::File) {
        EXPECT_FALSE(questions.asked.join('\n').contains(" is a link to "));
    } else {
        EXPECT_TRUE(questions.asked.contains(question))
            << questions.asked.join('\n').toStdString();
    }
    EXPECT_EQ(readFile(written).startsWith("%PDF"), c.written);
    if (!c.written) {
        EXPECT_EQ(readFile(written), before);
    }
    // The status call may fail only when a dangling link's target was not written, as then no file
    // exists there.
    struct stat status = {};
    ASSERT_EQ(stat(QFile::encodeName(written).constData(), &status),
              c.written || c.kind != PdfNameCase::DanglingLink ? 0 : -1);
    if (c.written) {
        // The mask 07777 drops the file type bits. A target that did not exist gets the mode of a
        // new file, 0666 without 022 = 0644, while an existing one keeps 0664.
        EXPECT_EQ(status.st_mode & 07777, c.kind == PdfNameCase::DanglingLink ? 0644u : 0664u);
    }
    // The link must survive the write, not be replaced by a regular file of the same name.
    EXPECT_EQ(QFileInfo(path).isSymLink(), c.kind != PdfNameCase::File);
    EXPECT_EQ(linesRead, c.written ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Names, PrintToPdfOverAName,
    testing::Values(
        PdfNameCase{"ExistingFile", PdfNameCase::File, QMessageBox::Yes, true},
        PdfNameCase{"LinkAnsweredYes", PdfNameCase::LinkToAFile, QMessageBox::Yes, true},
        PdfNameCase{"LinkAnsweredNo", PdfNameCase::LinkToAFile, QMessageBox::No, false},
        PdfNameCase{"DanglingLinkAnsweredYes", PdfNameCase::DanglingLink, QMessageBox::Yes, true}),
    NamedCase());

} // namespace
