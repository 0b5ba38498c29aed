/*
 * Turns a set of table rows into a short text by taking their captions apart. For each row not yet
 * named it tries the widest name first: the whole product, then a look that spans families, then
 * version ranges within one family. The rows a name covers are marked, so that later turns of the
 * loop pass over them. Product, versions and qualifier come from the caption's wording alone, so a
 * caption worded in another way changes how rows are grouped.
 */
#include "TargetFamilies.h"

#include <algorithm>
#include <vector>

namespace {

// A caption's parts: "Delphi 10.4 to 11.2, VCL style" is Delphi, from 10.4, to 11.2, with the
// qualifier "VCL style"; "Delphi 12 and later" runs on.
struct CaptionParts
{
    std::string_view product;
    std::string_view from;
    std::string_view to;
    bool andLater = false;
    std::string_view qualifier;
};

CaptionParts partsOf(std::string_view caption)
{
    CaptionParts parts;
    // The qualifier is cut off first, so that the version tests below see only the part before the
    // comma.
    const std::size_t comma = caption.find(", ");
    if (comma != std::string_view::npos) {
        parts.qualifier = caption.substr(comma + 2);
        caption = caption.substr(0, comma);
    }
    const std::size_t blank = caption.find(' ');
    // Without a blank the whole caption is the product and the versions stay empty.
    parts.product = caption.substr(0, blank);
    const std::string_view versions =
        blank == std::string_view::npos ? std::string_view() : caption.substr(blank + 1);
    constexpr std::string_view later = " and later";
    constexpr std::string_view to = " to ";
    if (versions.ends_with(later)) {
        parts.andLater = true;
        parts.from = versions.substr(0, versions.size() - later.size());
    } else if (const std::size_t at = versions.find(to); at != std::string_view::npos) {
        parts.from = versions.substr(0, at);
        parts.to = versions.substr(at + to.size());
    } else {
        // A single version is both ends of its range, so nameRuns() can take either end from it.
        parts.from = parts.to = versions;
    }
    return parts;
}

bool chosen(std::span<const std::size_t> targets, std::size_t row)
{
    return std::find(targets.begin(), targets.end(), row) != targets.end();
}

template <class Same>
bool allChosen(std::span<const std::size_t> targets, std::size_t row, Same same)
{
    // The row belongs to its own group, so it must be among the targets too; one missing member
    // refuses the group its name.
    for (std::size_t i = 0; i < DialogTargets.size(); ++i) {
        if (same(DialogTargets[row], DialogTargets[i]) && !chosen(targets, i))
            return false;
    }
    return true;
}

// Rows of one product, look and qualifier, newest first as the table lists them, named as one
// range where they follow each other.
void nameRuns(const std::vector<std::size_t>& rows, std::vector<std::string>& names)
{
    // Each turn takes one run of neighbouring table rows: 3, 4, 5, 8 gives the run 3 to 5, then 8
    // alone.
    for (std::size_t i = 0; i < rows.size();) {
        std::size_t j = i + 1;
        while (j < rows.size() && rows[j] == rows[j - 1] + 1)
            ++j;
        const CaptionParts newest = partsOf(DialogTargets[rows[i]].caption);
        const CaptionParts oldest = partsOf(DialogTargets[rows[j - 1]].caption);
        // A range needs a version to start from. A lone row, or a run whose oldest caption has no
        // version or one beginning with "before", is listed by its captions.
        if (j - i == 1 || oldest.from.empty() || oldest.from.starts_with("before")) {
            for (std::size_t k = i; k < j; ++k)
                names.emplace_back(DialogTargets[rows[k]].caption);
        } else {
            // The oldest row gives the lower end and the newest the upper: "Delphi 12 and later"
            // next to "Delphi 10.4 to 11.2" becomes "Delphi 10.4 and later".
            std::string name = std::string(newest.product) + " " + std::string(oldest.from) +
                               (newest.andLater ? " and later" : " to " + std::string(newest.to));
            if (!newest.qualifier.empty())
                name += ", " + std::string(newest.qualifier);
            names.push_back(std::move(name));
        }
        i = j;
    }
}

} // namespace

std::string_view ProductOf(const DialogTarget& target)
{
    return partsOf(target.caption).product;
}

bool IsLazarusTarget(const DialogTarget& target)
{
    return ProductOf(target) == "Lazarus";
}

std::string TargetFamilies(std::span<const std::size_t> targets)
{
    std::vector<std::string> names;
    std::vector<bool> named(DialogTargets.size(), false);
    const auto sameProduct = [](const DialogTarget& a, const DialogTarget& b) {
        return ProductOf(a) == ProductOf(b);
    };
    const auto sameLook = [](const DialogTarget& a, const DialogTarget& b) {
        return a.look == b.look;
    };
    const auto sameFamily = [](const DialogTarget& a, const DialogTarget& b) {
        const CaptionParts pa = partsOf(a.caption);
        const CaptionParts pb = partsOf(b.caption);
        return a.look == b.look && pa.product == pb.product && pa.qualifier == pb.qualifier;
    };
    for (std::size_t row : targets) {
        // Rows outside the table are passed over here, before anything indexes with them.
        if (row >= DialogTargets.size() || named[row])
            continue;
        const DialogTarget& target = DialogTargets[row];
        if (allChosen(targets, row, sameProduct)) {
            names.emplace_back(ProductOf(target));
            for (std::size_t i = 0; i < DialogTargets.size(); ++i)
                named[i] = named[i] || sameProduct(target, DialogTargets[i]);
            continue;
        }
        // A look shared by rows of different families is named by the look where all its rows
        // are chosen; within one family, a range names them.
        bool lookSpansFamilies = false;
        for (std::size_t i = 0; i < DialogTargets.size(); ++i)
            lookSpansFamilies |=
                sameLook(target, DialogTargets[i]) && !sameFamily(target, DialogTargets[i]);
        // A look with an empty name cannot stand for its rows, so they go on to the version
        // ranges.
        if (lookSpansFamilies && !FactsOf(target.look).name.empty() &&
            allChosen(targets, row, sameLook)) {
            names.emplace_back(FactsOf(target.look).name);
            for (std::size_t i = 0; i < DialogTargets.size(); ++i)
                named[i] = named[i] || sameLook(target, DialogTargets[i]);
            continue;
        }
        std::vector<std::size_t> rows;
        // The targets' ascending order carries over to rows, which nameRuns() needs to see
        // neighbours. Rows already covered by a wider name are left out.
        for (std::size_t i : targets) {
            if (i < DialogTargets.size() && !named[i] && sameFamily(target, DialogTargets[i])) {
                rows.push_back(i);
                named[i] = true;
            }
        }
        nameRuns(rows, names);
    }
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text;
}
