unit Overwrite;

interface

uses Dialogs;

procedure SaveOver (const Name: string);

implementation

procedure WriteTheFile (const Name: string);
begin
end;

procedure SaveOver (const Name: string);
begin
  if MessageDlg ('Overwrite?', mtWarning, [mbYes, mbNo], 0) = mrNo then
    Exit;
  WriteTheFile (Name);
end;

end.
