{ The stand-in Dialogs unit under the name Delphi gives it since XE2, for calls that name it. }
unit Vcl.Dialogs;

{$mode delphi}
{$H+}
{$modeswitch unicodestrings}

interface

uses Dialogs;

function MessageDlg(const Msg: string; DlgType: TMsgDlgType; Buttons: TMsgDlgButtons;
  HelpCtx: Longint): Integer;

implementation

function MessageDlg(const Msg: string; DlgType: TMsgDlgType; Buttons: TMsgDlgButtons;
  HelpCtx: Longint): Integer;
begin
  Result := Dialogs.MessageDlg(Msg, DlgType, Buttons, HelpCtx);
end;

end.
