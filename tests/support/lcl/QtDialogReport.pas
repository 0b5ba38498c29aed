// Tells what the program's dialog shows, as Qt holds it, once it is on the screen and active: its
// window, title, size and buttons with the focus and the default. The LCL's Qt widget set runs the dialog in a loop of its own that
// calls the application's idle handler, so the report is written from there.
unit DialogReport;

{$mode objfpc}{$H+}

interface

// Reports the next modal dialog to standard output.
procedure ReportNextDialog;

implementation

uses Forms, qt5;

type
  TReporter = class
    Reported: Boolean;
    procedure Idle(Sender: TObject; var Done: Boolean);
  end;

var
  Reporter: TReporter;

procedure TReporter.Idle(Sender: TObject; var Done: Boolean);
var
  Box: QWidgetH;
  Buttons: TPtrIntArray;
  Button: QPushButtonH;
  Text: WideString;
  I: Integer;
begin
  Done := True;
  Box := QApplication_activeModalWidget();
  if Reported or (Box = nil) or not QWidget_isActiveWindow(Box) then
    Exit;
  Reported := True;
  WriteLn('window ', QWidget_winId(Box));
  QWidget_windowTitle(Box, @Text);
  WriteLn('title ', UTF8Encode(Text));
  WriteLn('size ', QWidget_width(Box), ' ', QWidget_height(Box));
  QMessageBox_buttons(QMessageBoxH(Box), @Buttons);
  for I := 0 to High(Buttons) do
  begin
    Button := QPushButtonH(Buttons[I]);
    QAbstractButton_text(Button, @Text);
    WriteLn('button ', QWidget_x(Button), ' ', Ord(QWidget_hasFocus(Button)), ' ',
      Ord(QPushButton_isDefault(Button)), ' ', UTF8Encode(Text));
  end;
  WriteLn('shown');
  Flush(Output);
end;

procedure ReportNextDialog;
begin
  Application.AddOnIdleHandler(@Reporter.Idle);
end;

initialization
  Reporter := TReporter.Create;
finalization
  Reporter.Free;
end.
