#pragma once

#include "CheckReport.h"

#include <QJsonArray>

#include <filesystem>

// The findings as one SARIF 2.1.0 log, for code scanning in CI: the rules with their ids, each
// finding at its file, line and column, a file under the current folder by a relative URI.
class TSarifReport : public TCheckReport
{
public:
    explicit TSarifReport(std::ostream& out);
    void add(const std::string& path, const std::string& source,
             const CheckFinding& finding) override;
    void finish() override;

private:
    std::ostream& out_;
    std::filesystem::path folder_;
    QJsonArray results_;
};
