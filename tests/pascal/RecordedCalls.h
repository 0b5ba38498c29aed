#pragma once

#include "DialogDescription.h"

#include <map>
#include <string>
#include <vector>

// What a call compiled against the stand-in Dialogs unit passed, as the unit wrote it down: the
// message, type, buttons (TMsgDlgBtn's ordinals), default button (-1: none) and captions by
// button.
struct Passed
{
    std::string message;
    int type = -1;
    std::vector<int> buttons;
    int defaultButton = -1;
    std::map<int, std::string> captions;
    int captionCount = -1;    // of MessageDlg's sixth argument; -1: the call has none
    bool resultTwice = false; // a QuestionDlg named one result twice
};

// The VCL's ordinal of each dialog type of the type table, written down from its declaration.
inline constexpr int VclTypeOrdinal[] = {3, 4, 1, 2, 0}; // mtWarning is the first TMsgDlgType

// The calls recorded in a stand-in program's output, in the order they were made.
std::vector<Passed> ParseRecordedCalls(const std::string& output);

// The message lines the compiled value is made of, as the user types them: split at each line
// break the program holds (CR LF, CR or LF), each apostrophe doubled.
std::vector<std::string> TypedLinesOf(const std::string& value);

// The captions of the VCL's buttons, its resource strings SMsgDlgYes to SMsgDlgHelp in
// Vcl.Consts, in the order of TMsgDlgBtn.
inline const std::string VclCaption[] = {"&Yes",       "&No",         "OK",      "Cancel",
                                         "&Abort",     "&Retry",      "&Ignore", "&All",
                                         "N&o to All", "Yes to &All", "&Help"};

// The captions a call passes, by what Read Code found in it: QuestionDlg's as read; the
// six-argument MessageDlg's one for every button, the VCL's own where the reader found none of
// the program's.
std::map<int, std::string> PassedCaptions(const DialogDescription& read);

// The buttons read, as the ordinals the call passes: the button table's order is TMsgDlgBtn's.
std::vector<int> ButtonOrdinals(const DialogDescription& read);
