// Tells what the program's dialogs show, as Qt holds them, once each is on the screen and
// active: its window, title, size and buttons with the focus and the default, its message, and
// where each button stands and what it returns. The LCL's Qt widget set runs a dialog in a loop of
// its own that calls the application's idle handler, so the report is written from there.
unit QtDialogReport;

{$mode objfpc}{$H+}

interface

// Reports each modal dialog to standard output.
procedure ReportDialogs;

implementation

uses Forms, System.UITypes, qt5, FormDialogReport;

type
  TReporter = class
    procedure Idle(Sender: TObject; var Done: Boolean);
  end;

var
  Reporter: TReporter;

// What a button of the message box returns: a standard button's result, or the one the LCL
// gave a button of QuestionDlg's own.
function ResultOf(Box: QMessageBoxH; Button: QPushButtonH): string;
var
  Value: QVariantH;
begin
  case QMessageBox_standardButton(Box, Button) of
    QMessageBoxOk: Result := 'mrOK';
    QMessageBoxCancel: Result := 'mrCancel';
    QMessageBoxYes: Result := 'mrYes';
    QMessageBoxNo: Result := 'mrNo';
    QMessageBoxAbort: Result := 'mrAbort';
    QMessageBoxRetry: Result := 'mrRetry';
    QMessageBoxIgnore: Result := 'mrIgnore';
    QMessageBoxYesToAll: Result := 'mrYesToAll';
    QMessageBoxNoToAll: Result := 'mrNoToAll';
    QMessageBoxHelp: Result := 'mrHelp';
  else
    Value := QVariant_create();
    QObject_property(Button, Value, 'lclmsgboxbutton');
    Result := ModalResultStr[QVariant_toInt(Value)];
    QVariant_destroy(Value);
  end;
end;

// Marks the box as reported, so that the next box is reported even at the same address.
function Unreported(Box: QWidgetH): Boolean;
var
  Mark: QVariantH;
begin
  Mark := QVariant_create();
  QObject_property(Box, Mark, 'reported');
  Result := not QVariant_isValid(Mark);
  QVariant_destroy(Mark);
  if Result then
  begin
    Mark := QVariant_create(True);
    QObject_setProperty(Box, 'reported', Mark);
    QVariant_destroy(Mark);
  end;
end;

procedure ReportMessageBox(Box: QWidgetH);
var
  Buttons: TPtrIntArray;
  Button: QPushButtonH;
  Text: WideString;
  Origin, Centre: TQtPoint;
  I: Integer;
begin
  QWidget_windowTitle(Box, @Text);
  WriteLn('title ', UTF8Encode(Text));
  WriteLn('size ', QWidget_width(Box), ' ', QWidget_height(Box));
  QMessageBox_text(QMessageBoxH(Box), @Text);
  WriteLn('message ', UTF8Encode(Text));
  QMessageBox_buttons(QMessageBoxH(Box), @Buttons);
  for I := 0 to High(Buttons) do
  begin
    Button := QPushButtonH(Buttons[I]);
    QAbstractButton_text(Button, @Text);
    WriteLn('button ', QWidget_x(Button), ' ', Ord(QWidget_hasFocus(Button)), ' ',
      Ord(QPushButton_isDefault(Button)), ' ', UTF8Encode(Text));
    Origin.X := QWidget_width(Button) div 2;
    Origin.Y := QWidget_height(Button) div 2;
    QWidget_mapToGlobal(Button, @Centre, @Origin);
    WriteLn('place ', ResultOf(QMessageBoxH(Box), Button), ' ', Centre.X, ' ', Centre.Y);
  end;
end;

procedure TReporter.Idle(Sender: TObject; var Done: Boolean);
var
  Box: QWidgetH;
  Form: TCustomForm;
begin
  Done := True;
  Box := QApplication_activeModalWidget();
  if (Box = nil) or not QWidget_isActiveWindow(Box) or not Unreported(Box) then
    Exit;
  WriteLn('window ', QWidget_winId(Box));
  if QObject_inherits(Box, 'QMessageBox') then
    ReportMessageBox(Box)
  else
  begin
    Form := NextModalForm;
    if Form <> nil then
      ReportFormButtons(Form);
  end;
  WriteLn('shown');
  Flush(Output);
end;

procedure ReportDialogs;
begin
  Application.AddOnIdleHandler(@Reporter.Idle);
end;

initialization
  Reporter := TReporter.Create;
finalization
  Reporter.Free;
end.
