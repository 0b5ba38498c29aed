{ A stand-in for the VCL's Dialogs unit: MessageDlg writes what it was given to standard output
  and returns the modal result named by the program's first argument, so a test can see both
  the call and the branch that the result leads to. Compiled with NO_MRHELP or NO_DEFAULT_BUTTON
  it declares only what older libraries declare. }
unit Dialogs;

{$mode delphi}
{$H+}
{ string is UnicodeString here, as in the VCL, so literals pass the same conversion. }
{$modeswitch unicodestrings}

interface

type
  TMsgDlgType = (mtWarning, mtError, mtInformation, mtConfirmation, mtCustom);
  TMsgDlgBtn = (mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll,
    mbYesToAll, mbHelp, mbClose);
  TMsgDlgButtons = set of TMsgDlgBtn;

const
  mbYesNo = [mbYes, mbNo];
  mbYesNoCancel = [mbYes, mbNo, mbCancel];
  mbYesAllNoAllCancel = [mbYes, mbYesToAll, mbNo, mbNoToAll, mbCancel];
  mbOKCancel = [mbOK, mbCancel];
  mbAbortRetryIgnore = [mbAbort, mbRetry, mbIgnore];
  mbAbortIgnore = [mbAbort, mbIgnore];

  mrNone = 0;
  mrOk = 1;
  mrCancel = 2;
  mrAbort = 3;
  mrRetry = 4;
  mrIgnore = 5;
  mrYes = 6;
  mrNo = 7;
  mrClose = 8;
{$ifndef NO_MRHELP}
  mrHelp = 9;
{$endif}
  mrTryAgain = 10;
  mrContinue = 11;
  mrAll = 12;
  mrNoToAll = 13;
  mrYesToAll = 14;

function MessageDlg(const Msg: string; DlgType: TMsgDlgType; Buttons: TMsgDlgButtons;
  HelpCtx: Longint): Integer; overload;
{$ifndef NO_DEFAULT_BUTTON}
function MessageDlg(const Msg: string; DlgType: TMsgDlgType; Buttons: TMsgDlgButtons;
  HelpCtx: Longint; DefaultButton: TMsgDlgBtn): Integer; overload;
{$endif}

implementation

{ Hex keeps every byte visible, NUL and other control characters included. }
procedure WriteHex(const Bytes: RawByteString);
const
  Digits: array[0..15] of AnsiChar = '0123456789abcdef';
var
  I: Integer;
begin
  for I := 1 to Length(Bytes) do
    Write(Digits[Ord(Bytes[I]) shr 4], Digits[Ord(Bytes[I]) and 15]);
end;

{ DefaultButton is the ordinal of the default button, or -1 for none. }
function RecordCall(const Msg: string; DlgType: TMsgDlgType; Buttons: TMsgDlgButtons;
  HelpCtx: Longint; DefaultButton: Integer): Integer;
var
  Button: TMsgDlgBtn;
  ErrorPos: Integer;
begin
  Write('message ');
  WriteHex(UTF8Encode(Msg));
  WriteLn;
  WriteLn('type ', Ord(DlgType));
  Write('buttons');
  for Button := Low(TMsgDlgBtn) to High(TMsgDlgBtn) do
    if Button in Buttons then
      Write(' ', Ord(Button));
  WriteLn;
  WriteLn('help ', HelpCtx);
  WriteLn('default ', DefaultButton);

  Result := mrNone;
  if ParamCount >= 1 then
  begin
    Val(ParamStr(1), Result, ErrorPos);
    if ErrorPos <> 0 then
      Halt(2);
  end;
end;

function MessageDlg(const Msg: string; DlgType: TMsgDlgType; Buttons: TMsgDlgButtons;
  HelpCtx: Longint): Integer;
begin
  Result := RecordCall(Msg, DlgType, Buttons, HelpCtx, -1);
end;

{$ifndef NO_DEFAULT_BUTTON}
function MessageDlg(const Msg: string; DlgType: TMsgDlgType; Buttons: TMsgDlgButtons;
  HelpCtx: Longint; DefaultButton: TMsgDlgBtn): Integer;
begin
  Result := RecordCall(Msg, DlgType, Buttons, HelpCtx, Ord(DefaultButton));
end;
{$endif}

end.
