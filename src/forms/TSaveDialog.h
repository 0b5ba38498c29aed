#pragma once

#include <QFileDialog>

// The save dialog. A name that is a link makes it ask about the file the save would really
// write, the link's target, and ask before a link that points at nothing makes that file.
class TSaveDialog : public QFileDialog
{
    Q_OBJECT

public:
    explicit TSaveDialog(QWidget* parent);

public slots:
    void accept() override;
};
