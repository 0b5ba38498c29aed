// Tells what the program's message dialog shows, as GTK2 holds it, once it is on the screen: its
// window, title, size, sign, where each row of the message stands, and its buttons with their
// places, captions, pictures, the focus and the default. The LCL runs the dialog in GTK's own
// loop, so the report is written from a GLib timer there.
unit GtkDialogReport;

{$mode objfpc}{$H+}

interface

// Reports the next message dialog to standard output.
procedure ReportNextDialog;

implementation

uses glib2, gdk2, gdk2x, gtk2, pango;

// The picture's stock name as GTK looks it up, or what else it is drawn from.
function PictureName(Image: PGtkWidget): string;
var
  Stock: Pgchar;
  Size: TGtkIconSize;
begin
  if (Image = nil) or not GTK_WIDGET_MAPPED(Image) then
    Exit('none');
  case gtk_image_get_storage_type(PGtkImage(Image)) of
    GTK_IMAGE_STOCK:
      begin
        gtk_image_get_stock(PGtkImage(Image), @Stock, @Size);
        Result := Stock;
      end;
    GTK_IMAGE_PIXBUF, GTK_IMAGE_PIXMAP:
      Result := 'picture';
  else
    Result := 'other';
  end;
end;

// The label a button shows, with its mnemonic marked as GTK has it.
function ButtonLabel(Widget: PGtkWidget): PGtkWidget;
var
  Children, Child: PGList;
begin
  Result := nil;
  if GTK_IS_LABEL(Widget) then
    Exit(Widget);
  if not GTK_IS_CONTAINER(Widget) then
    Exit;
  Children := gtk_container_get_children(PGtkContainer(Widget));
  Child := Children;
  while (Child <> nil) and (Result = nil) do
  begin
    Result := ButtonLabel(PGtkWidget(Child^.data));
    Child := Child^.next;
  end;
  g_list_free(Children);
end;

// Each row of the message: its left and right edge in the dialog.
procedure ReportRows(Message: PGtkLabel);
var
  Rows: PPangoLayoutIter;
  Row: TPangoRectangle;
  X, Y: gint;
begin
  gtk_label_get_layout_offsets(Message, @X, @Y);
  Rows := pango_layout_get_iter(gtk_label_get_layout(Message));
  repeat
    pango_layout_iter_get_line_extents(Rows, nil, @Row);
    WriteLn('row ', X + PANGO_PIXELS(Row.x), ' ', X + PANGO_PIXELS(Row.x + Row.width));
  until not pango_layout_iter_next_line(Rows);
  pango_layout_iter_free(Rows);
end;

procedure Report(Dialog: PGtkMessageDialog);
var
  Window: PGtkWidget;
  Buttons, Item: PGList;
  Button: PGtkWidget;
  Caption, Sign: PGtkWidget;
begin
  Window := PGtkWidget(Dialog);
  WriteLn('window ', gdk_x11_drawable_get_xid(Window^.window));
  WriteLn('title ', gtk_window_get_title(PGtkWindow(Dialog)));
  WriteLn('size ', Window^.allocation.width, ' ', Window^.allocation.height);
  // The picture stands centred across its place, at its top.
  Sign := Dialog^.image;
  WriteLn('sign ', PictureName(Sign), ' ',
    Sign^.allocation.x + (Sign^.allocation.width - Sign^.requisition.width) div 2, ' ',
    Sign^.allocation.y, ' ', Sign^.requisition.width, ' ', Sign^.requisition.height);
  ReportRows(PGtkLabel(Dialog^._label));
  Buttons := gtk_container_get_children(PGtkContainer(PGtkDialog(Dialog)^.action_area));
  Item := Buttons;
  while Item <> nil do
  begin
    Button := PGtkWidget(Item^.data);
    Caption := ButtonLabel(Button);
    if GTK_IS_BUTTON(Button) and GTK_WIDGET_MAPPED(Button) and (Caption <> nil) then
      WriteLn('button ', Button^.allocation.x, ' ', Button^.allocation.y, ' ',
        Button^.allocation.width, ' ', Button^.allocation.height, ' ',
        Ord(gtk_window_get_focus(PGtkWindow(Dialog)) = Button), ' ',
        Ord(GTK_WIDGET_HAS_DEFAULT(Button)), ' ',
        PictureName(gtk_button_get_image(PGtkButton(Button))), ' ',
        Caption^.allocation.x, ' ', Caption^.allocation.x + Caption^.allocation.width, ' ',
        gtk_label_get_label(PGtkLabel(Caption)));
    Item := Item^.next;
  end;
  g_list_free(Buttons);
  WriteLn('shown');
  Flush(Output);
end;

// Looks for a message dialog on the screen; once one is there, reports it and stops looking.
function LookForDialog(Data: gpointer): gboolean; cdecl;
var
  Windows, Item: PGList;
  Found: PGtkWidget;
begin
  Found := nil;
  Windows := gtk_window_list_toplevels;
  Item := Windows;
  while Item <> nil do
  begin
    if GTK_IS_MESSAGE_DIALOG(Item^.data) and GTK_WIDGET_MAPPED(Item^.data) then
      Found := PGtkWidget(Item^.data);
    Item := Item^.next;
  end;
  g_list_free(Windows);
  if Found <> nil then
    Report(PGtkMessageDialog(Found));
  Result := Found = nil;
end;

procedure ReportNextDialog;
begin
  g_timeout_add(20, @LookForDialog, nil);
end;

end.
