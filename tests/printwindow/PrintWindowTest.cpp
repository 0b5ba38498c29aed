#include "TWindowFixture.h"

#include "NamedCase.h"
#include "PdfTools.h"
#include "TCodePrinter.h"
#include "TCupsServer.h"
#include "TModalAnswerer.h"
#include "TPrintDialogAnswerer.h"
#include "TPrintServerEnvironment.h"
#include "TestTexts.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextBlock>
#include <QTextLayout>

#include <functional>

namespace {

[[maybe_unused]] testing::Environment* const printServer =
    testing::AddGlobalTestEnvironment(new TPrintServerEnvironment);

TCupsServer& server()
{
    return TPrintServerEnvironment::server();
}

// The rows the code view shows, read from the view's own layout of each paragraph. A closing
// empty paragraph after the last line break is no row of code.
QStringList shownRows(QPlainTextEdit* view)
{
    QTextDocument* document = view->document();
    QStringList rows;
    for (QTextBlock block = document->firstBlock(); block.isValid(); block = block.next()) {
        if (block == document->lastBlock() && block != document->firstBlock() &&
            block.text().isEmpty())
            break;
        // Lays the paragraph out at the view's width when the view has not shown it yet.
        document->documentLayout()->blockBoundingRect(block);
        const QTextLayout* layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine row = layout->lineAt(i);
            rows.append(block.text().mid(row.textStart(), row.textLength()));
        }
    }
    return rows;
}

// A line as the PDF reader gives it back: spacing evened and ligatures taken apart again.
QString comparable(const QString& line)
{
    return line.normalized(QString::NormalizationForm_KC).simplified();
}

QStringList nonBlank(const QStringList& lines)
{
    QStringList kept;
    for (const QString& line : lines) {
        if (!comparable(line).isEmpty())
            kept.append(comparable(line));
    }
    return kept;
}

// The document's text, page by page, blank lines left out.
QList<QStringList> printedPages(const QString& document)
{
    QStringList pages = PdfLayoutText(document).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast(); // the reader ends every page with a form feed
    QList<QStringList> result;
    for (const QString& page : pages)
        result.append(nonBlank(page.split(QLatin1Char('\n'))));
    return result;
}

// The rows on the pages of the default printer as the print service places them in the font.
QList<QStringList> expectedPages(const QStringList& rows, const QFont& font)
{
    QPrinter reference(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    const QFontMetrics metrics(font, &reference);
    const QList<PrintedPage> pages = LayOutPrintedLines(
        rows, metrics.height() + 2, reference.width(), reference.height(),
        [&metrics](const QString& text) { return metrics.horizontalAdvance(text); });
    QList<QStringList> result;
    for (const PrintedPage& page : pages) {
        QStringList lines;
        for (const PrintedLine& line : page)
            lines.append(line.text);
        result.append(nonBlank(lines));
    }
    return result;
}

const QString longSentence =
    QStringLiteral("The document could not be saved because the folder it belongs to was moved "
                   "or renamed while the program was running, so choose another folder or "
                   "create this one again before you try once more");

} // namespace

class PrintWindow : public TWindowFixture
{
protected:
    struct PrintRun
    {
        int dialogsShown = 0;
        QString errorShown;
        QList<int> newJobs;
    };

    void SetUp() override
    {
        ASSERT_TRUE(TPrintServerEnvironment::started()) << server().lastError().toStdString();
        ASSERT_TRUE(server().setDefaultQueue(true)) << server().lastError().toStdString();
        TWindowFixture::SetUp();
    }

    // Generates the call for the message with the message editor's word wrap off, so that a
    // long message line stays one line of code.
    void generate(const QString& message, bool allButtons, bool resultTest)
    {
        if (button("CheckBox12")->isChecked())
            click("CheckBox12");
        messageEditor()->setPlainText(message);
        for (int i = 1; i <= 11; ++i) {
            const QByteArray name = "CheckBox" + QByteArray::number(i);
            if (allButtons && !button(name.constData())->isChecked())
                click(name.constData());
        }
        if (button("CheckBox14")->isChecked() != resultTest)
            click("CheckBox14");
        click("Button2");
    }

    // Types the lines at the end of the code view, a line break after each.
    void typeCode(const QStringList& lines)
    {
        QPlainTextEdit* view = memo("Memo2");
        view->setFocus();
        view->moveCursor(QTextCursor::End);
        for (const QString& line : lines) {
            QTest::keyClicks(view, line);
            QTest::keyClick(view, Qt::Key_Return);
        }
    }

    // Clicks "Print..." answering the print dialog, and any error box, so that nothing waits.
    PrintRun clickPrint(TPrintDialogAnswerer::Answer answer, std::function<void()> afterAnswer = {})
    {
        const QList<int> jobsBefore = server().jobs();
        PrintRun run;
        TModalAnswerer<QMessageBox> errorBox([&run](QMessageBox* box) {
            run.errorShown = box->text();
            box->accept();
        });
        TPrintDialogAnswerer dialogs(answer, std::move(afterAnswer));
        click("Button5");
        run.dialogsShown = dialogs.dialogsShown();
        for (int job : server().jobs()) {
            if (!jobsBefore.contains(job))
                run.newJobs.append(job);
        }
        return run;
    }

    // Prints the code view through the window and returns the document of the one job it made.
    QString printAndFetchDocument()
    {
        const PrintRun run = clickPrint(TPrintDialogAnswerer::Answer::Accept);
        EXPECT_EQ(run.dialogsShown, 1);
        EXPECT_EQ(run.errorShown, QString());
        EXPECT_EQ(run.newJobs.size(), 1);
        if (run.newJobs.size() != 1)
            return QString();
        const QString document = server().waitForCompletedJobDocument(run.newJobs.first());
        EXPECT_FALSE(document.isEmpty()) << "job " << run.newJobs.first() << " did not complete";
        return document;
    }
};

namespace {

struct CodeCase : NamedRow
{
    QString message; // generated first unless null
    bool allButtons = false;
    bool resultTest = false;
    QStringList typed; // then typed at the end of the code view
    bool wrapsInView = false;
    int minimumPages = 1;
};

class PrintedCode : public PrintWindow, public testing::WithParamInterface<CodeCase>
{
};

} // namespace

TEST_P(PrintedCode, IsEveryRowOfTheCodeViewWrappedAndPagedAsPrinted)
{
    const CodeCase& c = GetParam();
    if (!c.message.isNull())
        generate(c.message, c.allButtons, c.resultTest);
    typeCode(c.typed);

    QPlainTextEdit* view = memo("Memo2");
    const QStringList rows = shownRows(view);
    ASSERT_FALSE(rows.isEmpty());
    const int paragraphs = view->document()->blockCount() - 1; // less the closing empty one
    if (c.wrapsInView)
        ASSERT_GT(rows.size(), paragraphs) << "the code view wraps no line";
    else
        ASSERT_EQ(rows.size(), paragraphs);
    const QList<QStringList> expected = expectedPages(rows, messageEditor()->font());
    ASSERT_GE(expected.size(), c.minimumPages);

    const QString document = printAndFetchDocument();
    ASSERT_FALSE(document.isEmpty());
    EXPECT_EQ(printedPages(document), expected);
    EXPECT_EQ(PdfPageCount(document), expected.size());
}

INSTANTIATE_TEST_SUITE_P(
    CodeViews, PrintedCode,
    testing::Values(
        CodeCase{"GeneratedWithAllButtonsAndResultTest",
                 QStringLiteral("Save the changes?\nThey are lost otherwise.\n") + longSentence,
                 true,
                 true,
                 {},
                 true},
        CodeCase{"GeneratedThenEditedByHand",
                 QStringLiteral("Done"),
                 false,
                 false,
                 {QStringLiteral("// reviewed by hand"), QStringLiteral("Close;")}},
        CodeCase{"TypedByHand",
                 QString(),
                 false,
                 false,
                 {QStringLiteral("procedure TForm1.Warn;"), QStringLiteral("begin"),
                  QStringLiteral("  ShowMessage('") + longSentence + QStringLiteral("');"),
                  QStringLiteral("end;")},
                 true},
        CodeCase{"LongCodeOverSeveralPages",
                 numbered(QStringLiteral("Message line %1"), 150, 3).join(QLatin1Char('\n')),
                 true,
                 true,
                 {},
                 true,
                 2}),
    NamedCase());

namespace {

struct EmptyViewCase : NamedRow
{
    std::function<void(QPlainTextEdit* view, QAbstractButton* generate, QAbstractButton* clear)>
        empty;
};

class EmptyCodeView : public PrintWindow, public testing::WithParamInterface<EmptyViewCase>
{
};

} // namespace

TEST_P(EmptyCodeView, PrintIsDisabledAndClickingItPrintsNothing)
{
    GetParam().empty(memo("Memo2"), button("Button2"), button("Button9"));
    ASSERT_TRUE(memo("Memo2")->toPlainText().isEmpty());
    EXPECT_FALSE(button("Button5")->isEnabled());

    const PrintRun run = clickPrint(TPrintDialogAnswerer::Answer::Accept);
    EXPECT_EQ(run.dialogsShown, 0);
    EXPECT_EQ(run.errorShown, QString());
    EXPECT_EQ(run.newJobs, QList<int>());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, EmptyCodeView,
    testing::Values(
        EmptyViewCase{"AtStart", [](QPlainTextEdit*, QAbstractButton*, QAbstractButton*) {}},
        EmptyViewCase{"ClearedAfterGenerating",
                      [](QPlainTextEdit*, QAbstractButton* generate, QAbstractButton* clear) {
                          generate->click();
                          clear->click();
                      }},
        EmptyViewCase{"TypedCodeErasedByHand",
                      [](QPlainTextEdit* view, QAbstractButton*, QAbstractButton*) {
                          view->setFocus();
                          QTest::keyClicks(view, "x");
                          QTest::keyClick(view, Qt::Key_Backspace);
                      }}),
    NamedCase());

TEST_F(PrintWindow, CancellingTheDialogSendsNoJob)
{
    generate(QStringLiteral("Done"), false, false);
    const PrintRun run = clickPrint(TPrintDialogAnswerer::Answer::Cancel);
    EXPECT_EQ(run.dialogsShown, 1);
    EXPECT_EQ(run.errorShown, QString());
    EXPECT_EQ(run.newJobs, QList<int>());
}

// Every failure of the printer reaches the user through the same error box, so one cause stands
// for all; the printer's own tests go through each.
TEST_F(PrintWindow, AFailedPrintShowsTheErrorBoxAndTheWindowGoesOn)
{
    generate(QStringLiteral("Done"), false, false);
    ASSERT_TRUE(server().setDefaultQueue(false)) << server().lastError().toStdString();
    const PrintRun run = clickPrint(TPrintDialogAnswerer::Answer::Accept);
    ASSERT_TRUE(server().setDefaultQueue(true)) << server().lastError().toStdString();
    EXPECT_EQ(run.errorShown, QStringLiteral("There is no default printer currently selected."));
    EXPECT_EQ(run.dialogsShown, 0);
    EXPECT_EQ(run.newJobs, QList<int>());

    // The window still generates, and prints once the cause is gone.
    generate(QStringLiteral("After the failure"), false, false);
    EXPECT_TRUE(memo("Memo2")->toPlainText().contains(QStringLiteral("After the failure")));
    const QString document = printAndFetchDocument();
    ASSERT_FALSE(document.isEmpty());
    EXPECT_TRUE(PdfLayoutText(document).contains(QStringLiteral("After the failure")));
}

TEST_F(PrintWindow, PrintClickedWhileAJobSpoolsMeetsPrintingInProgress)
{
    generate(numbered(QStringLiteral("Message line %1"), 150, 3).join(QLatin1Char('\n')), false,
             false);
    const QStringList rows = shownRows(memo("Memo2"));
    const PrintRun run = clickPrint(TPrintDialogAnswerer::Answer::Accept, [this] {
        // Runs once the job is open, while the window handles its events between pages.
        QTimer::singleShot(0, [this] { click("Button5"); });
    });
    EXPECT_EQ(run.errorShown, QStringLiteral("Printing in progress."));
    EXPECT_EQ(run.dialogsShown, 1) << "the second print showed a dialog";
    ASSERT_EQ(run.newJobs.size(), 1);

    // The first job is whole.
    const QString document = server().waitForCompletedJobDocument(run.newJobs.first());
    ASSERT_FALSE(document.isEmpty());
    EXPECT_EQ(printedPages(document), expectedPages(rows, messageEditor()->font()));
}
