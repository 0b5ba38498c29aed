// Tells what the program's dialogs show under GTK2 once each is on the screen: its X window, its
// message, and where each button stands and what it returns. The LCL runs GTK's message dialog in
// gtk_dialog_run, which calls none of the application's idle handlers, so a GLib timer looks
// for it, in whichever loop runs.
unit Gtk2DialogReport;

{$mode objfpc}{$H+}

interface

// Reports each modal dialog to standard output.
procedure ReportDialogs;

implementation

uses SysUtils, Forms, glib2, gdk2, gdk2x, gtk2, FormDialogReport;

const
  // The LCL's own responses for the buttons GTK has none for.
  ResponseRetry = -12;
  ResponseIgnore = -13;
  ResponseNoToAll = -14;

function gtk_dialog_get_response_for_widget(Dialog: PGtkDialog; Widget: PGtkWidget): gint;
  cdecl; external gtklib;

function ResultOf(Response: gint): string;
begin
  case Response of
    GTK_RESPONSE_OK: Result := 'mrOK';
    GTK_RESPONSE_CANCEL: Result := 'mrCancel';
    GTK_RESPONSE_YES: Result := 'mrYes';
    GTK_RESPONSE_NO: Result := 'mrNo';
    GTK_RESPONSE_REJECT: Result := 'mrAbort';
    ResponseRetry: Result := 'mrRetry';
    ResponseIgnore: Result := 'mrIgnore';
    GTK_RESPONSE_APPLY: Result := 'mrAll';
    ResponseNoToAll: Result := 'mrNoToAll';
    GTK_RESPONSE_ACCEPT: Result := 'mrYesToAll';
    GTK_RESPONSE_HELP: Result := 'mrHelp';
  else
    Result := 'response' + IntToStr(Response);
  end;
end;

procedure ReportMessageDialog(Dialog: PGtkWidget);
var
  Children, Child: PGList;
  Button: PGtkWidget;
  X, Y: gint;
begin
  WriteLn('message ', gtk_label_get_text(PGtkLabel(PGtkMessageDialog(Dialog)^._label)));
  gdk_window_get_origin(Dialog^.window, @X, @Y);
  Children := gtk_container_get_children(PGtkContainer(PGtkDialog(Dialog)^.action_area));
  Child := Children;
  while Child <> nil do
  begin
    Button := PGtkWidget(Child^.data);
    if GTK_IS_BUTTON(Button) then
      WriteLn('place ', ResultOf(gtk_dialog_get_response_for_widget(PGtkDialog(Dialog), Button)),
        ' ', X + Button^.allocation.x + Button^.allocation.width div 2,
        ' ', Y + Button^.allocation.y + Button^.allocation.height div 2);
    Child := g_list_next(Child);
  end;
  g_list_free(Children);
end;

// GTK's message dialog on the screen not reported yet, marked as reported now.
function NextMessageDialog: PGtkWidget;
var
  Windows, Window: PGList;
begin
  Result := nil;
  Windows := gtk_window_list_toplevels;
  Window := Windows;
  while (Window <> nil) and (Result = nil) do
  begin
    if GTK_IS_MESSAGE_DIALOG(Window^.data) and GTK_WIDGET_MAPPED(PGtkWidget(Window^.data)) and
      (g_object_get_data(PGObject(Window^.data), 'reported') = nil) then
    begin
      Result := PGtkWidget(Window^.data);
      g_object_set_data(PGObject(Result), 'reported', Result);
    end;
    Window := g_list_next(Window);
  end;
  g_list_free(Windows);
end;

function Look(Data: gpointer): gboolean; cdecl;
var
  Form: TCustomForm;
  Dialog: PGtkWidget;
begin
  Result := True;
  Form := NextModalForm;
  if Form <> nil then
  begin
    WriteLn('window ', gdk_x11_drawable_get_xid(PGtkWidget(Form.Handle)^.window));
    ReportFormButtons(Form);
  end
  else
  begin
    Dialog := NextMessageDialog;
    if Dialog = nil then
      Exit;
    WriteLn('window ', gdk_x11_drawable_get_xid(Dialog^.window));
    ReportMessageDialog(Dialog);
  end;
  WriteLn('shown');
  Flush(Output);
end;

procedure ReportDialogs;
begin
  g_timeout_add(20, @Look, nil);
end;

end.
