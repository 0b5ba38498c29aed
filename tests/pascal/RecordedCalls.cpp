/*
 * Turns the text a recording program prints back into calls, and puts a dialog description into
 * the same terms so that the two can be compared. ParseRecordedCalls builds one call at a time as
 * it walks the output, and the message line stores it. TypedLinesOf, PassedCaptions and
 * ButtonOrdinals keep no state and work from their argument and constant tables.
 */
#include "RecordedCalls.h"

#include "ReadBack.h"

#include <sstream>

namespace {

std::string fromHex(const std::string& hex)
{
    std::string bytes;
    // Two digits make one byte, so 4f4B becomes OK; an odd digit at the end is dropped.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += char(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

} // namespace

std::vector<Passed> ParseRecordedCalls(const std::string& output)
{
    std::vector<Passed> passed;
    Passed next; // what is written before the message line belongs to the call it starts
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string key;
        words >> key;
        if (key == "caption") {
            int button = -1;
            std::string hex;
            words >> button >> hex;
            next.captions[button] = fromHex(hex);
        } else if (key == "captions") {
            words >> next.captionCount;
        } else if (key == "twice") {
            next.resultTwice = true;
        } else if (key == "message") {
            std::string hex;
            words >> hex;
            next.message = fromHex(hex);
            // The keys that follow a message write to passed.back(), so the call has to be stored
            // here. Starting a fresh Passed afterwards keeps captionCount and resultTwice, which a
            // move merely copies, from reaching the next call.
            passed.push_back(std::move(next));
            next = Passed();
        } else if (key == "default" && !passed.empty()) {
            words >> passed.back().defaultButton;
        } else if (key == "type" && !passed.empty()) {
            words >> passed.back().type;
        } else if (key == "buttons" && !passed.empty()) {
            for (int ordinal; words >> ordinal;)
                passed.back().buttons.push_back(ordinal);
        }
    }
    return passed;
}

std::vector<std::string> TypedLinesOf(const std::string& value)
{
    // An empty value has no lines at all, while a single line break gives two empty ones.
    if (value.empty())
        return {};
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\r' || value[i] == '\n') {
            if (value[i] == '\r' && i + 1 < value.size() && value[i + 1] == '\n')
                ++i;
            lines.emplace_back();
        } else {
            lines.back() += value[i] == '\'' ? std::string("''") : std::string(1, value[i]);
        }
    }
    return lines;
}

std::map<int, std::string> PassedCaptions(const DialogDescription& read)
{
    const bool questionDlg = FamilyOfTarget[read.TargetIndex] == CodeFamily::Lcl;
    const bool captioned = captionOnChosenButton(read);
    std::map<int, std::string> captions;
    for (std::size_t b = 0; b < DialogButtonCount; ++b) {
        // With &Save read for Yes and nothing for a chosen No, a VCL call gives 0: &Save and 1:
        // &No, QuestionDlg just 0: &Save.
        if (!read.Captions[b].empty())
            captions[int(b)] = read.Captions[b];
        else if (!questionDlg && captioned && read.ButtonSelected[b])
            captions[int(b)] = VclCaption[b];
    }
    return captions;
}

std::vector<int> ButtonOrdinals(const DialogDescription& read)
{
    std::vector<int> buttons;
    for (std::size_t b = 0; b < DialogButtonCount; ++b) {
        if (read.ButtonSelected[b])
            buttons.push_back(int(b));
    }
    return buttons;
}
