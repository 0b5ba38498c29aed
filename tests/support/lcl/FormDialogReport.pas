// The LCL's own dialog forms (MessageDlgPos's, for one), which every widget set shows the same
// way: where their buttons stand on the screen and what each returns.
unit FormDialogReport;

{$mode objfpc}{$H+}

interface

uses Forms;

// The modal form on the screen not reported yet, marked as reported now; nil where none is.
function NextModalForm: TCustomForm;

// A "place" line per button of the form: the result it returns and its centre on the screen.
procedure ReportFormButtons(Form: TCustomForm);

implementation

uses Classes, Controls, StdCtrls, System.UITypes;

function NextModalForm: TCustomForm;
var
  I: Integer;
begin
  for I := 0 to Screen.CustomFormCount - 1 do
  begin
    Result := Screen.CustomForms[I];
    if (fsModal in Result.FormState) and Result.Showing and Result.HandleAllocated and
      (Result.Tag = 0) then
    begin
      Result.Tag := 1;
      Exit;
    end;
  end;
  Result := nil;
end;

procedure ReportButtonsOf(Parent: TWinControl);
var
  I: Integer;
  Centre: TPoint;
begin
  for I := 0 to Parent.ControlCount - 1 do
    if Parent.Controls[I] is TCustomButton then
      with TCustomButton(Parent.Controls[I]) do
      begin
        Centre := ClientToScreen(Point(Width div 2, Height div 2));
        WriteLn('place ', ModalResultStr[ModalResult], ' ', Centre.X, ' ', Centre.Y);
      end
    else if Parent.Controls[I] is TWinControl then
      ReportButtonsOf(TWinControl(Parent.Controls[I]));
end;

procedure ReportFormButtons(Form: TCustomForm);
begin
  ReportButtonsOf(Form);
end;

end.
