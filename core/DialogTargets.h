#pragma once

#include "DialogTables.h"

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

// How a program's MessageDlg draws its dialog.
enum class DialogLook {
    TaskDialog,  // Windows' task dialog, as the VCL shows it with runtime themes
    ClassicForm, // the VCL's own message form
    LazarusForm, // the LCL's dialog with its GTK2 widget set
    LazarusQt,   // the LCL's Qt5 and Qt6 widget sets: Qt's own message box
};

// The picture a dialog shows beside its text.
enum class DialogSign { None, Question, Error, Information, Warning };

// The sign of each dialog type, in the order of the type table.
using TypeSigns = std::array<DialogSign, DialogTypes.size()>;

namespace Signs {
using enum DialogSign;
inline constexpr TypeSigns Classic{Question, None, Error, Information, Warning};
// A task dialog has no question sign.
inline constexpr TypeSigns TaskDialog{Information, None, Error, Information, Warning};
// The VCL's MsgDlgIcons of 11.3: a confirmation shows the warning sign.
inline constexpr TypeSigns ConfirmationWarns{Warning, None, Error, Information, Warning};
// MsgDlgIcons from 12.0 on.
inline constexpr TypeSigns WarningAndErrorOnly{None, None, Error, None, Warning};
// GTK's message dialog shows the information sign for a custom one.
inline constexpr TypeSigns Lazarus{Question, Information, Error, Information, Warning};
// The LCL gives Qt's message box no icon for a custom one.
inline constexpr TypeSigns LazarusQt{Question, None, Error, Information, Warning};
} // namespace Signs

// A compiler and library the code is written for, and the dialog its programs show.
struct DialogTarget
{
    std::string_view caption;
    DialogLook look;
    TypeSigns signs;
    bool hasHelpResult;      // mrHelp is declared
    bool takesDefaultButton; // MessageDlg's fifth argument exists
    bool takesCaptions;      // buttons can be given captions of the program's own
};

// The VCL takes captions from 10.4 on (MessageDlg's sixth argument); the LCL through QuestionDlg.
inline constexpr std::array<DialogTarget, 10> DialogTargets{{
    {"Delphi 12 and later", DialogLook::TaskDialog, Signs::WarningAndErrorOnly, true, true, true},
    {"Delphi 11.3", DialogLook::TaskDialog, Signs::ConfirmationWarns, true, true, true},
    {"Delphi 10.4 to 11.2", DialogLook::TaskDialog, Signs::TaskDialog, true, true, true},
    {"Delphi XE2 to 10.3", DialogLook::TaskDialog, Signs::TaskDialog, true, true, false},
    {"Delphi 2007 to XE", DialogLook::TaskDialog, Signs::TaskDialog, false, true, false},
    {"Delphi before 2007", DialogLook::ClassicForm, Signs::Classic, false, false, false},
    {"Delphi 10.4 and later, VCL style", DialogLook::ClassicForm, Signs::Classic, true, true, true},
    {"Delphi XE2 to 10.3, VCL style", DialogLook::ClassicForm, Signs::Classic, true, true, false},
    {"Lazarus, GTK2", DialogLook::LazarusForm, Signs::Lazarus, false, true, true},
    {"Lazarus, Qt5 or Qt6", DialogLook::LazarusQt, Signs::LazarusQt, false, true, true},
}};

// What a look's dialog does with its buttons and keys.
struct LookAnswers
{
    // The first chosen of these is the default button when the call names none.
    std::span<const std::size_t> defaultOrder;
    // The first chosen of these answers Escape, which does nothing without one; empty: Escape
    // cancels the dialog, as the close box always does.
    std::span<const std::size_t> escapeOrder;
    bool helpCloses;      // with mrNone; otherwise Help opens the help and the dialog stays
    bool helpAloneGetsOk; // a dialog with only Help adds OK
};

namespace AnswerOrders {
inline constexpr std::size_t Vcl[] = {ButtonRow::OK, ButtonRow::Yes, ButtonRow::Retry};
inline constexpr std::size_t VclEscape[] = {ButtonRow::Cancel, ButtonRow::No, ButtonRow::OK};
// The LCL looks for the default in this order; QuestionDlg for the same but Help, which it
// cannot show.
inline constexpr std::size_t Lcl[] = {ButtonRow::Yes,    ButtonRow::OK,      ButtonRow::YesToAll,
                                      ButtonRow::All,    ButtonRow::Retry,   ButtonRow::Cancel,
                                      ButtonRow::No,     ButtonRow::NoToAll, ButtonRow::Abort,
                                      ButtonRow::Ignore, ButtonRow::Help};
} // namespace AnswerOrders

inline constexpr LookAnswers TaskDialogAnswers{AnswerOrders::Vcl, {}, false, false};
inline constexpr LookAnswers ClassicFormAnswers{AnswerOrders::Vcl, AnswerOrders::VclEscape, false,
                                                false};
inline constexpr LookAnswers LazarusFormAnswers{AnswerOrders::Lcl, {}, true, true};
// The LCL finds the default and adds OK to a lone Help before it hands the buttons to Qt; Escape
// and the close box cancel, through Cancel where it is shown and the LCL's own filter where it is
// not, and Help closes the box as any of its buttons does, with no result.
inline constexpr LookAnswers LazarusQtAnswers{AnswerOrders::Lcl, {}, true, true};

// What each look is, one row per look in the order of DialogLook: the rules, the core, the
// preview and the check all ask here.
struct LookFacts
{
    DialogLook look;
    const LookAnswers* answers;
    // Its programs are built with the LCL, so their code is Lazarus code: captions through
    // QuestionDlg, no mrHelp, the default as MessageDlg's fifth argument.
    bool lazarusCode;
    // The caption its dialog shows on a button the program gives none.
    std::string_view DialogButton::*standardCaption;
    // How a message names every target of the look; empty where captions name them better.
    std::string_view name;
};

inline constexpr std::array<LookFacts, 4> Looks{{
    {DialogLook::TaskDialog, &TaskDialogAnswers, false, &DialogButton::vclCaption,
     "the task dialog"},
    {DialogLook::ClassicForm, &ClassicFormAnswers, false, &DialogButton::vclCaption,
     "the classic form"},
    {DialogLook::LazarusForm, &LazarusFormAnswers, true, &DialogButton::lclCaption, ""},
    {DialogLook::LazarusQt, &LazarusQtAnswers, true, &DialogButton::lclString, ""},
}};

static_assert(
    [] {
        for (std::size_t i = 0; i < Looks.size(); ++i) {
            if (Looks[i].look != DialogLook(i))
                return false;
        }
        return true;
    }(),
    "Looks is in the order of DialogLook");

inline constexpr const LookFacts& FactsOf(DialogLook look)
{
    return Looks[std::size_t(look)];
}

inline constexpr const LookAnswers& AnswersOf(DialogLook look)
{
    return *FactsOf(look).answers;
}

inline constexpr bool IsLazarusLook(DialogLook look)
{
    return FactsOf(look).lazarusCode;
}

// Whether code for the target is Lazarus code.
inline constexpr bool IsLazarusCode(const DialogTarget& target)
{
    return IsLazarusLook(target.look);
}
