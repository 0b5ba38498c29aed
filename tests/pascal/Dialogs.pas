{ A stand-in for the VCL's Dialogs unit: MessageDlg writes what it was given to standard output
  and returns the modal result named by the program's first argument, so a test can see both
  the call and the branch that the result leads to. Compiled with NO_MRHELP or NO_DEFAULT_BUTTON
  it declares only what older libraries declare; with CUSTOM_CAPTIONS it declares the VCL's
  MessageDlg of 10.4 with its button captions, and with QUESTION_DLG the LCL's QuestionDlg. }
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
{$ifdef CUSTOM_CAPTIONS}
function MessageDlg(const Msg: string; DlgType: TMsgDlgType; Buttons: TMsgDlgButtons;
  HelpCtx: Longint; DefaultButton: TMsgDlgBtn; CustomButtonCaptions: array of string): Integer;
  overload;
{$endif}
{$ifdef QUESTION_DLG}
function QuestionDlg(const aCaption, aMsg: string; DlgType: TMsgDlgType;
  Buttons: array of const; HelpCtx: Longint): Integer;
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

procedure RecordCaption(Button: Integer; const Caption: string);
begin
  Write('caption ', Button, ' ');
  WriteHex(UTF8Encode(Caption));
  WriteLn;
end;

{$ifdef CUSTOM_CAPTIONS}
{ The captions go to the buttons of the set in the order of TMsgDlgBtn, one each. }
function MessageDlg(const Msg: string; DlgType: TMsgDlgType; Buttons: TMsgDlgButtons;
  HelpCtx: Longint; DefaultButton: TMsgDlgBtn; CustomButtonCaptions: array of string): Integer;
var
  Button: TMsgDlgBtn;
  Index: Integer;
begin
  Index := 0;
  for Button := Low(TMsgDlgBtn) to High(TMsgDlgBtn) do
    if Button in Buttons then
    begin
      if Index <= High(CustomButtonCaptions) then
        RecordCaption(Ord(Button), CustomButtonCaptions[Index]);
      Inc(Index);
    end;
  WriteLn('captions ', Length(CustomButtonCaptions));
  Result := RecordCall(Msg, DlgType, Buttons, HelpCtx, Ord(DefaultButton));
end;
{$endif}

{$ifdef QUESTION_DLG}
function ButtonOfResult(ModalResult: Integer): Integer;
begin
  case ModalResult of
    mrYes: Result := Ord(mbYes);
    mrNo: Result := Ord(mbNo);
    mrOk: Result := Ord(mbOK);
    mrCancel: Result := Ord(mbCancel);
    mrAbort: Result := Ord(mbAbort);
    mrRetry: Result := Ord(mbRetry);
    mrIgnore: Result := Ord(mbIgnore);
    mrAll: Result := Ord(mbAll);
    mrNoToAll: Result := Ord(mbNoToAll);
    mrYesToAll: Result := Ord(mbYesToAll);
  else
    Result := -1;
  end;
end;

{ Reads the buttons as the LCL's QuestionDlg does: a result, then its caption and options. Only the
  kinds of string the LCL reads are strings here; any other element stops the program, as the
  LCL raises an exception for it, and so do an empty caption, a second caption of one button and
  "IsDefault" after another button had it. A result given twice is said, since the LCL shows two
  buttons then. }
function QuestionDlg(const aCaption, aMsg: string; DlgType: TMsgDlgType;
  Buttons: array of const; HelpCtx: Longint): Integer;
var
  I, Button, DefaultButton, ResultAt, DefaultAt: Integer;
  Captioned: Boolean;
  Chosen: TMsgDlgButtons;
  Text: string;
  Option: AnsiString;
  IsString: Boolean;
begin
  Write('title ');
  WriteHex(UTF8Encode(aCaption));
  WriteLn;
  Chosen := [];
  DefaultButton := -1;
  Button := -1;
  ResultAt := -1;
  DefaultAt := -1;
  Captioned := False;
  for I := 0 to High(Buttons) do
  begin
    IsString := True;
    case Buttons[I].VType of
      vtInteger:
        begin
          IsString := False;
          Button := ButtonOfResult(Buttons[I].VInteger);
          if Button < 0 then
            Halt(4);
          if TMsgDlgBtn(Button) in Chosen then
            WriteLn('twice ', Button);
          Include(Chosen, TMsgDlgBtn(Button));
          ResultAt := I;
          Captioned := False;
        end;
      vtString: Text := UTF8Decode(Buttons[I].VString^);
      vtAnsiString: Text := UTF8Decode(AnsiString(Buttons[I].VAnsiString));
      vtChar: Text := UTF8Decode(Buttons[I].VChar);
      vtPChar: Text := UTF8Decode(AnsiString(Buttons[I].VPChar));
      vtPWideChar: Text := WideString(Buttons[I].VPWideChar);
      vtWideChar: Text := Buttons[I].VWideChar;
      vtWideString: Text := WideString(Buttons[I].VWideString);
    else
      begin
        WriteLn('not a string the LCL reads: VType ', Buttons[I].VType);
        Halt(3);
      end;
    end;
    if not IsString then
      Continue;
    if Button < 0 then
      Halt(5);
    { In bytes: a UnicodeString's LowerCase would need a string manager. }
    Option := UTF8Encode(Text);
    if LowerCase(Option) = 'isdefault' then
    begin
      if (DefaultAt >= 0) and (DefaultAt <> ResultAt) then
        Halt(6);
      DefaultAt := ResultAt;
      DefaultButton := Button;
    end
    else if LowerCase(Option) = 'iscancel' then
      WriteLn('cancel ', Button)
    else
    begin
      if Captioned or (Text = '') then
        Halt(7);
      Captioned := True;
      RecordCaption(Button, Text);
    end;
  end;
  Result := RecordCall(aMsg, DlgType, Chosen, HelpCtx, DefaultButton);
end;
{$endif}

end.
