/*
 * Builds a SARIF log as Qt JSON objects. Each finding becomes a result in a list the report keeps,
 * and nothing is written before finish(), because the results sit inside the run object; without
 * that call the stream gets nothing. On the way, file paths become URIs and byte columns become
 * UTF-16 columns.
 */
#include "SarifReport.h"

#include "BrevaneVersion.h"
#include "DialogTargets.h"
#include "SourceCheck.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include <algorithm>

namespace fs = std::filesystem;

namespace {

QString fromUtf8(std::string_view text)
{
    // The size is passed along because a string_view need not end in a null character.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QJsonObject textMessage(std::string_view text)
{
    return {{"text", fromUtf8(text)}};
}

// SARIF counts columns in UTF-16 code units unless told otherwise, and GitHub reads them so;
// the check counts bytes of the UTF-8 line.
qsizetype utf16Column(const std::string& source, std::size_t line, std::size_t column)
{
    std::size_t start = 0;
    // Moves start to the first byte of the line; when the source has fewer lines, start ends as
    // npos and the column is returned unconverted.
    for (std::size_t i = 1; i < line && start != std::string::npos; ++i) {
        start = source.find('\n', start);
        if (start != std::string::npos)
            ++start;
    }
    if (start == std::string::npos || column == 0)
        return static_cast<qsizetype>(column);
    // A last line without a line break ends where the source does.
    const std::size_t end = std::min(source.find('\n', start), source.size());
    const std::size_t length = std::min(column - 1, end - start);
    // In the line "'é', x" the comma is byte column 5: the 4 bytes before it are 3 UTF-16 units,
    // so the result is 4. Columns past the line's end add one for each byte.
    return fromUtf8(std::string_view(source).substr(start, length)).size() +
           static_cast<qsizetype>(column - 1 - length) + 1;
}

// SARIF counts lines and columns from 1; a place the check could not give is left out.
QJsonObject region(const std::string& source, std::size_t line, std::size_t column)
{
    QJsonObject region;
    if (line > 0)
        region.insert("startLine", qint64(line));
    // A column means nothing without its line, so it is written only together with one.
    if (line > 0 && column > 0)
        region.insert("startColumn", utf16Column(source, line, column));
    return region;
}

QJsonArray rules()
{
    QJsonArray list;
    for (const CheckRule& rule : CheckRules()) {
        list.append(QJsonObject{{"id", fromUtf8(rule.id)},
                                {"name", fromUtf8(rule.name)},
                                {"shortDescription", textMessage(rule.summary)}});
    }
    return list;
}

qsizetype ruleIndex(std::string_view id)
{
    const auto all = CheckRules();
    // The index counts in the same list that rules() writes, so both must keep the order of
    // CheckRules().
    const auto rule = std::ranges::find(all, id, &CheckRule::id);
    return rule == all.end() ? -1 : rule - all.begin();
}

} // namespace

// The folder is fixed when the report is made; relative URIs are counted from it.
TSarifReport::TSarifReport(std::ostream& out) : out_(out), folder_(fs::current_path()) {}

void TSarifReport::add(const std::string& path, const std::string& source,
                       const CheckFinding& finding)
{
    const fs::path absolute = fs::absolute(path).lexically_normal();
    const fs::path relative = absolute.lexically_relative(folder_);
    // From folder /w, /w/src/a.pas gives "src/a.pas", while /x/a.pas gives "../x/a.pas" and so is
    // written as a full file URL.
    const bool inFolder = !relative.empty() && *relative.begin() != "..";
    // The slash is kept from encoding so that the folders stay apart: "src/my unit.pas" becomes
    // "src/my%20unit.pas".
    const QString uri = inFolder ? QString::fromLatin1(QUrl::toPercentEncoding(
                                       QString::fromStdString(relative.generic_string()), "/"))
                                 : QUrl::fromLocalFile(QString::fromStdString(absolute.native()))
                                       .toString(QUrl::FullyEncoded);

    QJsonArray targets;
    // at() throws for a row outside the table.
    for (const std::size_t row : finding.targets)
        targets.append(fromUtf8(DialogTargets.at(row).caption));
    QJsonObject result{
        {"ruleId", fromUtf8(finding.ruleId)},
        {"level", "warning"},
        {"message", textMessage(finding.message)},
        {"locations",
         QJsonArray{
             QJsonObject{{"physicalLocation",
                          QJsonObject{{"artifactLocation", QJsonObject{{"uri", uri}}},
                                      {"region", region(source, finding.line, finding.column)}}}}}},
        {"properties", QJsonObject{{"targets", targets}}}};
    // An id that is not in the list leaves the index out; the result still carries its ruleId.
    if (const qsizetype index = ruleIndex(finding.ruleId); index >= 0)
        result.insert("ruleIndex", index);
    results_.append(result);
}

void TSarifReport::finish()
{
    const QJsonObject driver{{"name", "Brevane"}, {"version", BrevaneVersion}, {"rules", rules()}};
    // The column kind stated here must match what utf16Column() counts.
    const QJsonObject run{{"tool", QJsonObject{{"driver", driver}}},
                          {"columnKind", "utf16CodeUnits"},
                          {"results", results_}};
    const QJsonObject log{
        {"$schema",
         "https://docs.oasis-open.org/sarif/sarif/v2.1.0/os/schemas/sarif-schema-2.1.0.json"},
        {"version", "2.1.0"},
        {"runs", QJsonArray{run}}};
    out_ << QJsonDocument(log).toJson(QJsonDocument::Indented).toStdString() << std::flush;
}
